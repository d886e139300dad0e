// Runs the actions of every target, frame by frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

// Actions are retained while they run and released when done or removed. Actions and targets may be
// added and removed from inside an action (a CallFunc, RemoveSelf) safely.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. A target's first action sets whether it is paused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Starts a frame: actions added from now on (by timers of this frame, say) wait for the next
    // update, so their time starts when they were added. Director::step calls it first.
    void beginFrame() { ++_frame; }
    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;
        bool paused;
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void removeAt(Element& element, std::size_t index);
    void dropIfEmpty(const Node* target);

    std::vector<Element> _elements;
    unsigned long _frame = 0;
};

} // namespace engine
