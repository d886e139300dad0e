// TitleViewController: the title bar and the placeholder logo, placed from the view's size.
#include "kit/TitleViewController.h"

#include "services/AddManager.h"

#include <cmath>

using engine::Size;
using engine::Vec2;

TitleViewController* TitleViewController::createWith(ColorTheme* theme) {
    auto* controller = new TitleViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(theme));
}

bool TitleViewController::initWith(ColorTheme* theme) {
    if (theme == nullptr || !init())
        return false;
    _theme = theme;
    return true;
}

void TitleViewController::viewDidLoad() {
    _titleBar = ListTitleBar::createWith(_theme);
    _titleBar->delegate = this;
    _titleBar->setAnchorPoint(Vec2(0.0f, 1.0f));
    getView()->addChild(_titleBar);
    _placeholder = AddPlaceholder::createWith(_theme);
    _placeholder->setAnchorPoint(Vec2(0.5f, 1.0f));
    getView()->addChild(_placeholder);
    TitleViewController::layoutView();
}

void TitleViewController::layoutView() {
    if (_titleBar == nullptr)
        return;
    const Size size = getView()->getContentSize();
    const float w = size.width;
    const float h = size.height;
    const float b = std::trunc(AddManager::bannerSize().height);
    _titleBar->setPosition(Vec2(w * 0.05f, h - b));
    _titleBar->setContentSize(Size(w * 0.9f, w * 0.133f));
    const float barHeight = _titleBar->getContentSize().height;
    _placeholder->setPosition(Vec2(w * 0.5f, h - 10.0f));
    _placeholder->setContentSize(Size(3.5f * barHeight, barHeight));
}

void TitleViewController::onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) {
    ViewController::onBackButton(sender, kind);
}

std::vector<FocusItem> TitleViewController::focusItems() {
    if (_titleBar == nullptr || _titleBar->getBackButton() == nullptr)
        return {};
    engine::Widget* back = _titleBar->getBackButton();
    return {{back, [this, back] { onBackButton(back, engine::Widget::TouchEventType::ENDED); }}};
}
