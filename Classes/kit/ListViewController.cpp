// ListViewController: the list under the title bar, its layout and the tap selection.
#include "kit/ListViewController.h"

#include "model/Utility.h"
#include "services/SoundManager.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"

using engine::Size;
using engine::Vec2;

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
