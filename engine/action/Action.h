// The base action classes: Action, FiniteTimeAction, ActionInterval and ActionInstant.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// An action changes its target over time. The ActionManager calls `step` with each frame's time; timed
// actions turn the elapsed time into a progress `t` from 0 to 1 and call `update(t)`.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy that can run on another target.
    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is removed; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    virtual void step(float dt) = 0;
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    friend class ActionManager;
    // The ActionManager frame in which the action was added; it is first stepped in the next one.
    unsigned long _addedInFrame = 0;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float _duration = 0.0f;
};

// Runs for `duration` seconds of summed frame time and is done the frame that time is reached.
class ActionInterval : public FiniteTimeAction {
public:
    // Slack for float sums of frame times (12 frames of 1/60 s reach 0.2 s).
    static constexpr double TIME_EPSILON = 1e-4;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    double _elapsed = 0.0;
};

// Acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

private:
    bool _done = false;
};

} // namespace engine
