// The scene-graph node: children, z-order, transform, colour and opacity, hooks, scheduling and actions.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

// Position is where the anchor point sits in the parent's space; scale and rotation (degrees, clockwise
// positive) turn about the anchor point. A parent retains its children; removing a child releases it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // `visit` flag: the parent's transform changed since the last frame.
    static constexpr std::uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // Children. A child added with the same local z-order as a sibling is drawn after it.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // `cleanup` stops the child's actions and timers (recursively) as it leaves.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    Node* getParent() const { return _parent; }
    // The scene this node is in (walking up the parents), nullptr when not in one.
    Scene* getScene() const;
    void reorderChild(Node* child, int localZOrder);
    // Sorts the children by local z-order (then order of addition) if something changed.
    void sortAllChildren();

    // Z-order: the local one orders siblings; the global one orders the whole frame's draw commands.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Normalised within the content size: (0, 0) bottom-left, (1, 1) top-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When set, the position places the bottom-left corner rather than the anchor (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful when both scales are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Colour and opacity. The displayed values are the node's own, multiplied by the parent's displayed
    // ones when the parent cascades them.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _realOpacity; }
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Identification and data.
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Not owned.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained until replaced or the node goes.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // Lifecycle. Overrides call the base first (onExit…: the base last is fine too).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its descendants.
    virtual void cleanup();
    // The window size or the visible area (Director) changed: nodes that lay themselves out from them
    // do it again. The base passes the call on to the children.
    virtual void onVisibleAreaChanged();
    bool isRunning() const { return _running; }

    // Transforms and space conversions.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle's bounding box in the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle's bounding box in world space.
    Rect getWorldBoundingBox() const;
    // Whether the world point falls inside the content rectangle (exact under rotation).
    bool hitTest(const Vec2& worldPoint) const;

    // Drawing. `visit` draws the children with negative z, then the node, then the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags);
    virtual void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags);
    // The rectangle (own coordinates) that `draw` stays inside; false when not known. A visit skips `draw`
    // when the renderer culls that rectangle.
    virtual bool getDrawBounds(Rect& bounds) const;
    // Set when this node and all its descendants draw only inside its content rectangle: a visit then
    // skips the whole subtree when the renderer culls that rectangle.
    void setSubtreeInsideContent(bool inside) { _subtreeInsideContent = inside; }
    bool isSubtreeInsideContent() const { return _subtreeInsideContent; }
    // Appends this node and its descendants in draw order (the order `visit` walks them).
    virtual void collectDrawOrder(std::vector<Node*>& order);
    // Changes whenever any node gains, loses or reorders a child, or is destroyed, so a draw order
    // collected earlier can be known to be still valid.
    static unsigned long getSceneGraphVersion();

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling, for this node as target. A node that is not running keeps its timers paused.
    void schedule(const SchedulerFunc& func, const std::string& key);
    void schedule(const SchedulerFunc& func, float interval, const std::string& key);
    void schedule(const SchedulerFunc& func, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& func, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls `update` every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses timers, actions and scene-graph listeners of this node (not its children).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();
    // A hook for drawables when the displayed colour or opacity changes.
    virtual void updateColor() {}
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _reorderChildDirty = false;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    unsigned long _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;
    bool _subtreeInsideContent = false;

    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    std::uint8_t _realOpacity = 255;
    std::uint8_t _displayedOpacity = 255;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    bool _running = false;
    bool _paused = true;
    bool _transitionFinished = false;

private:
    void updateCascadeOpacity();
    void updateCascadeColor();
    static unsigned long nextOrderOfArrival();
};

} // namespace engine
