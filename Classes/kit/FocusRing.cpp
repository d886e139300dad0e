// FocusRing: its two frames, their colours by day and night, following the target and hiding on touch.
#include "kit/FocusRing.h"

#include "kit/KeyboardFocus.h"
#include "themes/ColorTheme.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

namespace {

// Before every other touch listener, so that a dialog or list that swallows the touch still hides it.
constexpr int kWatchPriority = -1000000;

} // namespace

FocusRing* FocusRing::createWith(ColorTheme* theme) {
    auto* ring = new FocusRing();
    return engine::autoreleaseOrDelete(ring, ring->initWith(theme));
}

bool FocusRing::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Node::init())
        return false;
    _theme = theme;
    for (auto* edges : {&_outer, &_inner}) {
        for (engine::LayerColor*& edge : *edges) {
            edge = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 0.0f, 0.0f);
            if (edge == nullptr)
                return false;
            addChild(edge);
        }
    }
    recolour();
    _dayNight.listen([this] { recolour(); });
    setVisible(false);
    return true;
}

FocusRing::~FocusRing() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (_touchWatch)
        dispatcher->removeEventListener(_touchWatch.get());
    if (_mouseWatch)
        dispatcher->removeEventListener(_mouseWatch.get());
}

engine::Color3B FocusRing::outerColor() const {
    return _theme->getLeafColor1();
}

engine::Color3B FocusRing::innerColor() const {
    const engine::Color4B title = _theme->getListTitleColor();
    return engine::Color3B(title.r, title.g, title.b);
}

void FocusRing::recolour() {
    for (engine::LayerColor* edge : _outer)
        edge->setColor(outerColor());
    for (engine::LayerColor* edge : _inner)
        edge->setColor(innerColor());
}

void FocusRing::showOn(engine::Node* target) {
    _target = target;
    if (target == nullptr) {
        hide();
        return;
    }
    _shown = true;
    follow();
}

void FocusRing::hide() {
    _shown = false;
    setVisible(false);
}

void FocusRing::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!_touchWatch) {
        _touchWatch = engine::EventListenerTouchOneByOne::create();
        _touchWatch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            KeyboardFocus::setKeyboardActive(false);
            hide();
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(_touchWatch.get(), kWatchPriority);
    }
    if (!_mouseWatch) {
        _mouseWatch = engine::EventListenerMouse::create();
        _mouseWatch->onMouseMove = [this](engine::EventMouse*) {
            KeyboardFocus::setKeyboardActive(false);
            hide();
        };
        dispatcher->addEventListenerWithFixedPriority(_mouseWatch.get(), kWatchPriority);
    }
}

void FocusRing::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void FocusRing::update(float) {
    if (_shown)
        follow();
}

void FocusRing::follow() {
    const bool onStage = _target && _target->isRunning() && _target->isVisible() && getParent() != nullptr;
    setVisible(onStage);
    if (!onStage)
        return;
    const engine::Rect world = _target->getWorldBoundingBox();
    const engine::Vec2 low = getParent()->convertToNodeSpace(engine::Vec2(world.getMinX(), world.getMinY()));
    const engine::Vec2 high = getParent()->convertToNodeSpace(engine::Vec2(world.getMaxX(), world.getMaxY()));
    setPosition(engine::Vec2::ZERO);
    // The whole ring, kept inside its parent (a button as wide as the screen gets its frame inside it).
    const float reach = kPadding + kInnerThickness + kOuterThickness;
    float left = low.x - reach;
    float bottom = low.y - reach;
    float right = high.x + reach;
    float top = high.y + reach;
    const engine::Size& bounds = getParent()->getContentSize();
    if (bounds.width > 0.0f && bounds.height > 0.0f) {
        left = std::max(left, 0.0f);
        bottom = std::max(bottom, 0.0f);
        right = std::min(right, bounds.width);
        top = std::min(top, bounds.height);
    }
    const auto inset = [&](float by) {
        return engine::Rect(left + by, bottom + by, std::max(0.0f, right - left - 2 * by),
                            std::max(0.0f, top - bottom - 2 * by));
    };
    frame(_outer, inset(kOuterThickness), kOuterThickness);
    frame(_inner, inset(kOuterThickness + kInnerThickness), kInnerThickness);
}

void FocusRing::frame(engine::LayerColor* const (&edges)[4], const engine::Rect& box, float t) {
    const float x = box.origin.x;
    const float y = box.origin.y;
    const float w = box.size.width;
    const float h = box.size.height;
    edges[0]->setPosition(engine::Vec2(x - t, y - t));
    edges[0]->setContentSize(engine::Size(w + 2 * t, t));
    edges[1]->setPosition(engine::Vec2(x - t, y + h));
    edges[1]->setContentSize(engine::Size(w + 2 * t, t));
    edges[2]->setPosition(engine::Vec2(x - t, y));
    edges[2]->setContentSize(engine::Size(t, h));
    edges[3]->setPosition(engine::Vec2(x + w, y));
    edges[3]->setContentSize(engine::Size(t, h));
}
