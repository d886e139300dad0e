// NavigationController: the stack, the animated and immediate pushes, the pop, the appearance steps and
// the navigation bar.
#include "kit/NavigationController.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/ui/Button.h"

#include <algorithm>

using engine::Size;
using engine::Vec2;

namespace {
// Before every scene-graph listener, so taps during a slide reach no screen.
constexpr int kBlockerPriority = -100;
} // namespace

NavigationController* NavigationController::createWithRootController(ViewController* root) {
    auto* controller = new NavigationController();
    return engine::autoreleaseOrDelete(controller, controller->initWithRootController(root));
}

NavigationController::~NavigationController() {
    if (_transitionBlocker)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_transitionBlocker.get());
}

bool NavigationController::initWithRootController(ViewController* root) {
    if (!init())
        return false;
    addChild(getView());
    setNavigationBar(NavigationBar::create());

    _transitionBlocker = engine::EventListenerTouchOneByOne::create();
    _transitionBlocker->setSwallowTouches(true);
    _transitionBlocker->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        return isRunning() && isTransitioning();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _transitionBlocker.get(), kBlockerPriority);

    if (root != nullptr)
        addViewController(root);
    return true;
}

void NavigationController::setNavigationBar(NavigationBar* bar) {
    if (_navigationBar)
        _navigationBar->removeFromParent();
    _navigationBar = bar;
    if (bar == nullptr)
        return;
    getView()->addChild(bar, kBarZOrder);
    bar->setColor(engine::Color3B(200, 200, 200));
    placeBar();
    bar->getBackButton()->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType kind) { onBackButton(sender, kind); });
    bar->setVisible(true);
    setNavigationBarVisible(false, false);
}

void NavigationController::placeBar() {
    if (!_navigationBar)
        return;
    const Size size = getContentSize();
    _navigationBar->setContentSize(Size(size.width, kBarHeight));
    const float y = size.height - (isNavigationBarVisible() ? kBarHeight : 0.0f);
    _navigationBar->setPosition(Vec2(0.0f, y));
}

void NavigationController::addViewController(ViewController* controller) {
    if (controller == nullptr)
        return;
    _controllers.push_back(controller);
    controller->setNavigationController(this);
    getView()->addSubview(controller->getView());
    controller->setContentSize(childSize());
    addChild(controller);
}

void NavigationController::pushViewController(ViewController* controller) {
    pushViewController(controller, true);
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (controller == nullptr)
        return;
    addViewController(controller);
    if (!animated) {
        ViewController* old = secondToLastViewController();
        controller->viewWillAppear();
        if (old != nullptr)
            old->viewWillDissapear();
        controller->viewDidAppear();
        controller->getView()->setPosition(Vec2::ZERO);
        if (old != nullptr) {
            old->viewDidDissapear();
            old->getView()->setPosition(Vec2(-getContentSize().width, 0.0f));
        }
        hideSecondToLastViewController(true);
        return;
    }
    // The screen beneath starts first, so it has arrived by the time the new one's sequence detaches it.
    if (ViewController* old = secondToLastViewController())
        old->getView()->runAction(controller->pushOldAnimation());
    auto* sequence = engine::Sequence::create(
        {engine::CallFunc::create([this] { addTransitionStarted(); }), controller->pushNewAnimation(),
         engine::CallFunc::create([this] { addTransitionFinished(); })});
    sequence->setTag(kTransitionActionTag);
    controller->getView()->runAction(sequence);
}

ViewController* NavigationController::popViewController() {
    if (_controllers.size() < 2)
        return nullptr;
    ViewController* top = _controllers.back();
    auto* sequence = engine::Sequence::create(
        {engine::CallFunc::create([this] { removeTransitionStarted(); }), top->popNewAnimation(),
         engine::CallFunc::create([this] { removeTransitionFinished(); })});
    sequence->setTag(kTransitionActionTag);
    if (ViewController* beneath = secondToLastViewController())
        beneath->getView()->runAction(top->popOldAnimation());
    top->getView()->runAction(sequence);
    return top;
}

ViewController* NavigationController::secondToLastViewController() const {
    return _controllers.size() < 2 ? nullptr : _controllers[_controllers.size() - 2];
}

ViewController* NavigationController::topViewController() const {
    return _controllers.empty() ? nullptr : _controllers.back();
}

void NavigationController::hideSecondToLastViewController(bool hide) {
    ViewController* controller = secondToLastViewController();
    if (controller == nullptr)
        return;
    View* view = controller->getView();
    if (hide) {
        // Taken out without clean-up: the covered screen's timers (a list's scrolling) must go on once
        // it is shown again.
        if (view->getParent() == getView())
            getView()->removeChild(view, false);
        view->setVisible(false);
    } else {
        if (view->getParent() == nullptr)
            getView()->addSubview(view);
        view->setVisible(true);
    }
}

void NavigationController::removeLastViewController() {
    if (_controllers.size() < 2)
        return;
    // Held until the end of this call: the stack's child reference may be the last one.
    engine::RefPtr<ViewController> top(_controllers.back());
    _controllers.pop_back();
    getView()->removeSubview(top->getView());
    removeChild(top.get(), true);
    top->setNavigationController(nullptr);
}

void NavigationController::addTransitionStarted() {
    ViewController* top = topViewController();
    if (top != nullptr)
        top->viewWillAppear();
    if (ViewController* old = secondToLastViewController())
        old->viewWillDissapear();
}

void NavigationController::addTransitionFinished() {
    ViewController* top = topViewController();
    if (top != nullptr)
        top->viewDidAppear();
    if (ViewController* old = secondToLastViewController())
        old->viewDidDissapear();
    hideSecondToLastViewController(true);
    if (top != nullptr && KeyboardFocus::isKeyboardActive())
        top->showFocus();
}

bool NavigationController::handleFocusKey(engine::KeyCode code, bool shift) {
    ViewController* top = topViewController();
    if (top == nullptr)
        return false;
    KeyboardFocus::Move move = KeyboardFocus::Move::Next;
    if (isTransitioning())
        return KeyboardFocus::moveForKey(code, shift, move) || KeyboardFocus::isActivateKey(code);
    return top->handleFocusKey(code, shift);
}

void NavigationController::removeTransitionStarted() {
    ViewController* top = topViewController();
    if (top != nullptr)
        top->viewWillDissapear();
    if (ViewController* beneath = secondToLastViewController())
        beneath->viewWillAppear();
    hideSecondToLastViewController(false);
}

void NavigationController::removeTransitionFinished() {
    ViewController* top = topViewController();
    if (top != nullptr)
        top->viewDidDissapear();
    ViewController* beneath = secondToLastViewController();
    if (beneath != nullptr)
        beneath->viewDidAppear();
    removeLastViewController();
    // The screen that comes back shows where its focus was.
    if (beneath != nullptr && KeyboardFocus::isKeyboardActive())
        beneath->showFocus();
}

void NavigationController::onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) {
    if (kind == engine::Widget::TouchEventType::ENDED && !_controllers.empty())
        _controllers.back()->onBackButton(sender, kind);
}

bool NavigationController::isTransitioning() const {
    // A slide that was cut short (its screen taken away) leaves no action behind, so it blocks nothing.
    for (ViewController* controller : _controllers)
        if (controller->isViewLoaded() &&
            controller->getView()->getActionByTag(kTransitionActionTag) != nullptr)
            return true;
    return false;
}

bool NavigationController::isNavigationBarVisible() const {
    return _navigationBar && _navigationBar->isVisible();
}

Size NavigationController::getBarSize() const {
    return isNavigationBarVisible() ? _navigationBar->getContentSize() : Size(0.0f, 0.0f);
}

Size NavigationController::childSize() const {
    const Size size = getContentSize();
    return Size(size.width, size.height - getBarSize().height);
}

void NavigationController::resizeChildControllers() {
    const Size size = childSize();
    for (ViewController* controller : _controllers)
        controller->setContentSize(size);
}

void NavigationController::showNavigation(bool visible) {
    if (_navigationBar)
        _navigationBar->setVisible(visible);
    resizeChildControllers();
}

void NavigationController::setNavigationBarVisible(bool visible) {
    setNavigationBarVisible(visible, false);
}

void NavigationController::setNavigationBarVisible(bool visible, bool animated) {
    if (!_navigationBar || visible == isNavigationBarVisible())
        return;
    if (animated) {
        _navigationBar->runAction(visible ? showBarAnimation() : hideBarAnimation());
        return;
    }
    const float height = _navigationBar->getContentSize().height;
    const float y = _navigationBar->getPositionY() + (visible ? -height : height);
    _navigationBar->setPosition(Vec2(0.0f, y));
    showNavigation(visible);
}

engine::FiniteTimeAction* NavigationController::showBarAnimation() {
    showNavigation(true);
    const float height = getView()->getContentSize().height;
    return engine::MoveTo::create(kTransitionDuration,
                                  Vec2(0.0f, height - _navigationBar->getContentSize().height));
}

engine::FiniteTimeAction* NavigationController::hideBarAnimation() {
    resizeChildControllers();
    const float height = getView()->getContentSize().height;
    return engine::Sequence::create({engine::MoveTo::create(kTransitionDuration, Vec2(0.0f, height)),
                                     engine::CallFunc::create([this] { showNavigation(false); })});
}

void NavigationController::setContentSize(const Size& size) {
    ViewController::setContentSize(size);
    placeBar();
}

void NavigationController::onEnter() {
    ViewController::onEnter();
    if (ViewController* top = topViewController())
        top->viewWillAppear();
}
