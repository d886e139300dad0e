// Per-target action lists and their frame update.
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::Element* ActionManager::find(const Node* target) {
    for (Element& e : _elements)
        if (e.target == target)
            return &e;
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const Element& e : _elements)
        if (e.target == target)
            return &e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    if (action->getTarget()) {
        logWarning("ActionManager: an action can run on one target at a time; clone it to run it again");
        return;
    }
    Element* element = find(target);
    if (!element) {
        _elements.push_back({target, {}, paused});
        element = &_elements.back();
    }
    action->retain();
    action->_addedInFrame = _frame;
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, std::size_t index) {
    Action* action = element.actions[index];
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
    action->release();
}

void ActionManager::dropIfEmpty(const Node* target) {
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                   [&](const Element& e) { return e.target == target && e.actions.empty(); }),
                    _elements.end());
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (Element& e : _elements) {
        auto it = std::find(e.actions.begin(), e.actions.end(), action);
        if (it != e.actions.end()) {
            const Node* target = e.target;
            removeAt(e, static_cast<std::size_t>(it - e.actions.begin()));
            dropIfEmpty(target);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e)
        return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]->getTag() == tag) {
            removeAt(*e, i);
            break;
        }
    }
    dropIfEmpty(target);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (Element* e = find(target); e;) {
        auto it =
            std::find_if(e->actions.begin(), e->actions.end(), [&](Action* a) { return a->getTag() == tag; });
        if (it == e->actions.end())
            break;
        removeAt(*e, static_cast<std::size_t>(it - e->actions.begin()));
        e = find(target);
    }
    dropIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    // Stopping an action may run code that adds actions; loop until the list stays empty.
    for (Element* e = find(target); e && !e->actions.empty(); e = find(target))
        removeAt(*e, e->actions.size() - 1);
    dropIfEmpty(target);
}

void ActionManager::removeAllActions() {
    while (!_elements.empty())
        removeAllActionsFromTarget(_elements.front().target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e)
        return nullptr;
    for (Action* a : e->actions)
        if (a->getTag() == tag)
            return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    return e ? e->actions.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const Element& e : _elements)
        n += e.actions.size();
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target))
        e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target))
        e->paused = false;
}

void ActionManager::update(float dt) {
    std::vector<Node*> targets;
    for (const Element& e : _elements)
        if (!e.paused)
            targets.push_back(e.target);
    for (Node* rawTarget : targets) {
        Element* e = find(rawTarget);
        if (!e || e->paused)
            continue;
        RefPtr<Node> target(rawTarget);
        std::vector<RefPtr<Action>> actions(e->actions.begin(), e->actions.end());
        for (auto& action : actions) {
            e = find(rawTarget);
            if (!e || e->paused)
                break;
            if (std::find(e->actions.begin(), e->actions.end(), action.get()) == e->actions.end())
                continue;
            if (action->_addedInFrame == _frame && _frame != 0)
                continue;
            action->step(dt);
            e = find(rawTarget);
            if (!e)
                break;
            auto it = std::find(e->actions.begin(), e->actions.end(), action.get());
            if (it != e->actions.end() && action->isDone())
                removeAt(*e, static_cast<std::size_t>(it - e->actions.begin()));
        }
        dropIfEmpty(rawTarget);
    }
}

} // namespace engine
