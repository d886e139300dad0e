// ViewController: the view made on first use, the navigation-bar pass-through and the default slides.
#include "kit/ViewController.h"

#include "kit/NavigationController.h"

#include "engine/action/ActionInterval.h"

using engine::Vec2;

ViewController* ViewController::create() {
    auto* controller = new ViewController();
    return engine::autoreleaseOrDelete(controller, controller->init());
}

ViewController::~ViewController() {
    // A controller that goes takes its view off whatever holds it.
    if (_view && _view->getParent() != nullptr)
        _view->removeFromParent();
}

View* ViewController::loadView() {
    return View::create();
}

View* ViewController::getView() {
    if (!_view) {
        _view = loadView();
        engine::Node::setContentSize(_view->getContentSize());
        viewDidLoad();
    }
    return _view.get();
}

void ViewController::addSubview(View* view) {
    getView()->addSubview(view);
}

void ViewController::setNavigationBarVisible(bool visible) {
    if (_navigationController != nullptr)
        _navigationController->setNavigationBarVisible(visible);
}

void ViewController::setNavigationBarVisible(bool visible, bool animated) {
    if (_navigationController != nullptr)
        _navigationController->setNavigationBarVisible(visible, animated);
}

void ViewController::onBackButton(engine::Ref*, engine::Widget::TouchEventType kind) {
    if (kind == engine::Widget::TouchEventType::ENDED && _navigationController != nullptr)
        _navigationController->popViewController();
}

engine::FiniteTimeAction* ViewController::pushNewAnimation() {
    View* view = getView();
    view->setPosition(Vec2(view->getContentSize().width, 0.0f));
    return engine::MoveTo::create(kTransitionDuration, Vec2::ZERO);
}

engine::FiniteTimeAction* ViewController::pushOldAnimation() {
    return engine::MoveTo::create(kTransitionDuration, Vec2(-getView()->getContentSize().width, 0.0f));
}

engine::FiniteTimeAction* ViewController::popNewAnimation() {
    return engine::MoveTo::create(kTransitionDuration, Vec2(getView()->getContentSize().width, 0.0f));
}

engine::FiniteTimeAction* ViewController::popOldAnimation() {
    return engine::MoveTo::create(kTransitionDuration, Vec2::ZERO);
}

void ViewController::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    getView()->setContentSize(size);
    layoutView();
}

void ViewController::refreshFocus() {
    _focus.attach(getView(), focusTheme());
    _focus.setItems(focusItems());
}

bool ViewController::handleFocusKey(engine::KeyCode code, bool shift) {
    refreshFocus();
    return _focus.handleKey(code, shift);
}

void ViewController::showFocus() {
    refreshFocus();
    _focus.show();
}
