// NavigationController: a stack of view controllers whose screens slide in and out as they are pushed
// and popped, under an optional navigation bar.
#pragma once

#include "kit/NavigationBar.h"
#include "kit/ViewController.h"

#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
}

// The controllers on the stack are child nodes of the navigation controller; their views are sub-views
// of its own view, the covered ones taken out until they are uncovered again. Pushes and pops slide the
// screens sideways in 0.2 seconds; while a slide runs, every touch on the stage is taken and ignored, so
// a second tap cannot start a second transition. When the controller enters the stage (also when its
// scene comes back after a puzzle), the top screen hears viewWillAppear.
class NavigationController : public ViewController {
public:
    static constexpr float kBarHeight = 50.0f;
    static constexpr int kBarZOrder = 2;
    static constexpr int kTransitionActionTag = 0x4e56;

    static NavigationController* createWithRootController(ViewController* root);
    ~NavigationController() override;
    virtual bool initWithRootController(ViewController* root);

    void setNavigationBar(NavigationBar* bar);
    NavigationBar* getNavigationbar() const { return _navigationBar.get(); }

    void addViewController(ViewController* controller);
    void pushViewController(ViewController* controller);
    void pushViewController(ViewController* controller, bool animated);
    // Nothing (and no change) when the stack holds fewer than two controllers: the root stays.
    ViewController* popViewController();
    ViewController* secondToLastViewController() const;
    ViewController* topViewController() const;
    const std::vector<ViewController*>& getViewControllers() const { return _controllers; }
    void hideSecondToLastViewController(bool hide);
    void removeLastViewController();

    void addTransitionStarted();
    void addTransitionFinished();
    void removeTransitionStarted();
    void removeTransitionFinished();
    // Whether a push or pop slide is running.
    bool isTransitioning() const;

    void onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) override;
    // The top screen's focus takes the key; nothing while a slide runs (the key is then taken and
    // dropped, so it cannot act on a screen that is leaving).
    bool handleFocusKey(engine::KeyCode code, bool shift);

    bool isNavigationBarVisible() const;
    engine::Size getBarSize() const;
    void resizeChildControllers();
    void showNavigation(bool visible);
    void setNavigationBarVisible(bool visible);
    void setNavigationBarVisible(bool visible, bool animated);
    engine::FiniteTimeAction* showBarAnimation();
    engine::FiniteTimeAction* hideBarAnimation();

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;

protected:
    NavigationController() = default;

private:
    // The size every screen on the stack takes: the controller's, less the bar when it shows.
    engine::Size childSize() const;
    void placeBar();

    std::vector<ViewController*> _controllers;
    engine::RefPtr<NavigationBar> _navigationBar;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _transitionBlocker;
};
