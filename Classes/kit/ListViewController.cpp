// ListViewController: the list under the title bar, its layout and the tap selection.
#include "kit/ListViewController.h"

#include "model/Utility.h"
#include "services/SoundManager.h"
#include "themes/ColorTheme.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

#include <algorithm>

using engine::Size;
using engine::Vec2;

namespace {

bool isInside(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent())
        if (n == ancestor)
            return true;
    return false;
}

} // namespace

ListViewController* ListViewController::createWith(ColorTheme* theme) {
    auto* controller = new ListViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(theme));
}

ListViewController::~ListViewController() {
    if (_touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
}

void ListViewController::viewDidLoad() {
    TitleViewController::viewDidLoad();
    _list = ListViewInsets::create();
    _list->setAnchorPoint(Vec2::ZERO);
    _list->setPosition(Vec2(0.0f, kListMargin));
    _list->setBounceEnabled(true);
    _list->setInertiaScrollEnabled(true);
    _list->setItemsMargin(kListMargin);
    _list->setClippingEnabled(false);
    _list->setScrollBarEnabled(false);
    _list->setTopInset(kListMargin);
    _list->setGravity(engine::ListView::Gravity::CENTER_HORIZONTAL);
    getView()->addChild(_list, _titleBar->getLocalZOrder() - 1);

    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    _touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), _titleBar);
    ListViewController::layoutView();
}

void ListViewController::layoutView() {
    TitleViewController::layoutView();
    if (_list == nullptr)
        return;
    const Size size = getView()->getContentSize();
    const float barBottom = _titleBar->getPositionY() - _titleBar->getContentSize().height;
    _list->setContentSize(Size(size.width, barBottom - 2.0f * kListMargin));
    if (_backdrop != nullptr)
        _backdrop->setContentSize(Size(size.width, std::max(0.0f, barBottom)));
}

void ListViewController::setReadingBackdrop(bool on) {
    getView();
    if (!on) {
        if (_backdrop != nullptr)
            _backdrop->removeFromParent();
        _backdrop = nullptr;
        _dayNight.stop();
        return;
    }
    if (_backdrop != nullptr)
        return;
    _backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (_backdrop == nullptr)
        return;
    _backdrop->setAnchorPoint(Vec2::ZERO);
    _backdrop->setPosition(Vec2::ZERO);
    getView()->addChild(_backdrop, _list->getLocalZOrder() - 1);
    _dayNight.listen([this] { styleBackdrop(); });
    styleBackdrop();
    layoutView();
}

void ListViewController::styleBackdrop() {
    if (_backdrop == nullptr || _theme == nullptr)
        return;
    const engine::Color4B light = _theme->getBackgroundGradientEnd();
    _backdrop->setColor(engine::Color3B(light));
    _backdrop->setOpacity(_theme->nightMode ? 0 : kBackdropOpacity);
    _backdrop->setVisible(!_theme->nightMode);
}

void ListViewController::resizeItems(const Size& size) {
    if (_list == nullptr)
        return;
    for (engine::Widget* item : _list->getItems())
        item->setContentSize(size);
    _list->doLayout();
}

void ListViewController::setTapsEnabled(bool enabled) {
    if (_touchListener)
        _touchListener->setEnabled(enabled);
}

bool ListViewController::areTapsEnabled() const {
    return _touchListener && _touchListener->isEnabled();
}

std::vector<FocusItem> ListViewController::focusItems() {
    if (_list == nullptr)
        return TitleViewController::focusItems();
    return cellFocusItems(_list->getItems());
}

std::vector<FocusItem> ListViewController::cellFocusItems(const std::vector<engine::Widget*>& cells) {
    getKeyboardFocus().setReveal([this](engine::Node* node) { revealInList(node); });
    std::vector<FocusItem> items;
    items.reserve(cells.size() + 1);
    for (engine::Widget* cell : cells) {
        items.emplace_back(cell, [this, cell] {
            if (areTapsEnabled())
                onSelectCell(cell);
        });
    }
    for (FocusItem& back : TitleViewController::focusItems())
        items.push_back(std::move(back));
    return items;
}

void ListViewController::revealInList(engine::Node* node) {
    if (_list == nullptr || node == nullptr || !isInside(node, _list))
        return;
    const engine::Rect box = node->getWorldBoundingBox();
    const engine::Rect shown = _list->getWorldBoundingBox();
    float dy = 0.0f;
    if (box.getMaxY() > shown.getMaxY())
        dy = shown.getMaxY() - box.getMaxY();
    else if (box.getMinY() < shown.getMinY())
        dy = shown.getMinY() - box.getMinY();
    if (dy == 0.0f)
        return;
    const float lowest =
        std::min(0.0f, _list->getContentSize().height - _list->getInnerContainerSize().height);
    Vec2 position = _list->getInnerContainerPosition();
    position.y = std::max(lowest, std::min(0.0f, position.y + dy));
    _list->setInnerContainerPosition(position);
}

void ListViewController::viewDidAppear() {
    TitleViewController::viewDidAppear();
    setTapsEnabled(true);
}

void ListViewController::viewWillDissapear() {
    TitleViewController::viewWillDissapear();
    setTapsEnabled(false);
}

void ListViewController::onEnter() {
    TitleViewController::onEnter();
    setTapsEnabled(true);
}

bool ListViewController::onTouchBegan(engine::Touch* touch) {
    return _list != nullptr && cellForPosition(_list, touch->getLocation()) != nullptr;
}

void ListViewController::onTouchEnded(engine::Touch* touch) {
    const Vec2 start = touch->getStartLocation();
    const Vec2 end = touch->getLocation();
    if (Utility::squaredDistance(start, end) >= kTapTolerance)
        return;
    if (!_list->containedInCroppedArea(end))
        return;
    if (engine::Widget* cell = cellForPosition(_list, end))
        onSelectCell(cell);
}

engine::Widget* ListViewController::cellForPosition(engine::ListView* list, const Vec2& location) {
    if (list == nullptr)
        return nullptr;
    const Vec2 point = list->convertToNodeSpace(location);
    const Vec2 offset = list->getInnerContainerPosition();
    for (engine::Widget* item : list->getItems()) {
        engine::Rect box = item->getBoundingBox();
        box.origin.x += offset.x;
        box.origin.y += offset.y;
        if (box.containsPoint(point))
            return item;
    }
    return nullptr;
}

void ListViewController::onSelectCell(engine::Widget*) {
    SoundManager::playEffect("drop.wav");
}
