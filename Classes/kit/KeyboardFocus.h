// KeyboardFocus: which button or row of a menu screen or dialog the keyboard is on, how Tab, Shift+Tab
// and the arrows move it, and Enter or Space pressing it.
#pragma once

#include "kit/FocusRing.h"

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <vector>

class ColorTheme;

namespace engine {
class Node;
}

// One thing the keyboard can be on: the node the ring frames, what pressing it does and, for an item
// that pages through its own content (the tutorial gallery), what Left (-1) or Right (+1) does inside
// it: the node it then stands for, or null when it did not take the move.
struct FocusItem {
    using Steer = std::function<engine::Node*(int direction)>;
    FocusItem(engine::Node* focusNode, std::function<void()> press, Steer steerInside = {})
        : node(focusNode), activate(std::move(press)), steer(std::move(steerInside)) {}

    engine::Node* node = nullptr;
    std::function<void()> activate;
    Steer steer;
};

// The items come from their screen, in Tab order, fresh before every key (lists are rebuilt); the focus
// keeps its node when the node is still there, else its place in the order, so it survives a screen
// going and coming back. It starts on the first item. Tab and Shift+Tab go round the order; an arrow
// goes to the nearest item whose centre lies that way (unless the focused item steers it), or stays;
// Enter and Space press the focused item.
// While the ring is hidden (at first, and after a touch or a mouse move), the first of these keys only
// shows it where the focus is, so nothing is pressed unseen.
// What pressing a focused button does: a whole tap on it, began then ended, so its handler behaves as for a
// finger.
std::function<void()> wholeTap(engine::Widget* button,
                               std::function<void(engine::Ref*, engine::Widget::TouchEventType)> handler);

// The keys a modal layer (a dialog, the pause menu, the victory bar) takes for its own focus while it is on
// stage: `onKey` answers whether it took the key, and a taken key goes no further. The listener leaves the
// dispatcher with this object.
class FocusKeyListener {
public:
    FocusKeyListener() = default;
    FocusKeyListener(const FocusKeyListener&) = delete;
    FocusKeyListener& operator=(const FocusKeyListener&) = delete;
    ~FocusKeyListener();
    // Listens once, at the scene-graph priority of `host`; later calls change nothing.
    void listen(engine::Node* host, std::function<bool(engine::KeyCode code, bool shift)> onKey);

private:
    engine::RefPtr<engine::EventListenerKeyboard> _listener;
};

class KeyboardFocus {
public:
    static constexpr int kRingZOrder = 1000;

    enum class Move { Next, Previous, Left, Right, Up, Down };

    // The move a key asks for; false for every other key.
    static bool moveForKey(engine::KeyCode code, bool shift, Move& move);
    static bool isActivateKey(engine::KeyCode code);
    // The index an arrow reaches from `from` among item boxes (world space): of the boxes whose centre
    // lies beyond `from`'s centre that way, the one with the least distance along the move plus twice
    // the distance across it; `from` itself when there is none. Next and Previous wrap around.
    static int step(const std::vector<engine::Rect>& boxes, int from, Move move);

    // Whether the player is using the keyboard: set by every key a focus takes, cleared by a touch or a
    // mouse move. A screen that arrives while it is set shows its focus at once.
    static bool isKeyboardActive();
    static void setKeyboardActive(bool active);

    KeyboardFocus() = default;
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // The ring is made on first use as a child of `host`, in the theme's colours; without a host or a
    // theme there is no ring and every moving key moves the focus.
    void attach(engine::Node* host, ColorTheme* theme);
    // Called with the newly focused node after every move (a list scrolls it into view).
    void setReveal(std::function<void(engine::Node*)> reveal) { _reveal = std::move(reveal); }

    void setItems(std::vector<FocusItem> items);
    const std::vector<FocusItem>& getItems() const { return _items; }
    // True when the key was one of the focus keys and there was an item to take it.
    bool handleKey(engine::KeyCode code, bool shift);
    // Shows the ring on the focused item; hides it.
    void show();
    void hide();
    bool isShown() const { return _ring && _ring->isShown(); }

    // Puts the focus on `node` when it is one of the items (the player went there another way, as by the
    // return key of a text box); the ring follows if it is shown. Nothing is pressed or revealed.
    void moveTo(const engine::Node* node);

    int getIndex() const { return _index; }
    engine::Node* getFocusedNode() const;
    FocusRing* getRing() const { return _ring.get(); }

private:
    void focus(int index);

    engine::Node* _host = nullptr;
    ColorTheme* _theme = nullptr;
    engine::RefPtr<FocusRing> _ring;
    std::vector<FocusItem> _items;
    engine::RefPtr<engine::Node> _focused;
    int _index = 0;
    std::function<void(engine::Node*)> _reveal;
};
