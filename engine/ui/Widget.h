// The base of the touchable widgets: touch phases to listeners, enabled and bright looks, hit tests.
#pragma once

#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Event;

// Where a widget takes its pictures from: picture files, or frames of the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

// A widget with touches enabled claims a touch that begins inside its content rectangle while it and all
// its parents are visible and every widget among them is enabled, and while no clipping parent cuts the
// point off. It is highlighted while the finger stays inside. Lifting the finger inside fires ENDED (and
// the click listener); lifting it outside, or the touch being cancelled, fires CANCELLED. Its touch
// listener sits at the widget's scene-graph priority and swallows claimed touches unless told otherwise;
// pausing the node (Node::pause) pauses it. Opacity cascades to the children; colour does not (a widget
// that tints its own pictures, like the button, does so itself, and children keep their own colours).
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELLED };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // The look a widget shows: normal, pressed (highlighted) or disabled (`setBright(false)`).
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Listeners; a later call replaces the earlier listener of its kind.
    void addTouchEventListener(const TouchEventCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

    // A disabled widget takes no touches and shows its disabled look; enabling it shows the normal look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Registers or removes the touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // The bright look: bright shows normal or pressed, not bright shows disabled.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    // Highlighted shows the pressed look; each change of look calls one onPressStateChangedTo… hook.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlight; }

    // Swallowing (the default) hides a claimed touch from the listeners after this one.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // Whether the phases of claimed touches are also offered to the parent widgets (a scroll view under
    // a button scrolls when the finger drags across the button). On by default.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // Whether the world point falls inside the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping parent (a scroll view with clipping on) does not contain the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Whether this widget and every parent node are visible, and every parent widget enabled.
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;
    // The nearest parent that is a widget, or nullptr.
    Widget* getWidgetParent() const;

    // Touch phases (called by the listener; subclasses extend them and call the base).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A child widget reports a phase of a touch it claimed; containers (scroll views) react to it.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // A container took the current touch over (it scrolls): the widget loses its pressed look and does
    // not take it back until the next touch; lifting the finger then fires CANCELLED.
    void losePressToParent();

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Clipping of the children (widgets that clip: scroll views).
    virtual bool isClippingEnabled() const { return false; }

    void onExit() override;

protected:
    Widget() = default;

    // The look hooks. Subclasses override them to change their pictures and call the base. Each runs once
    // per change of look, never twice in a row: onPressStateChangedToNormal is the "returned to its normal
    // look" notification (the finger lifted, was cancelled or slid off, or the widget was enabled again).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // Fire the listeners.
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _hitted = false;
    bool _pressLostToParent = false;
    bool _propagateTouchEvents = true;
    bool _swallowTouches = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    TouchEventCallback _touchEventCallback;
    ClickCallback _clickCallback;
};

} // namespace engine
