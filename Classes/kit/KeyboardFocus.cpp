// KeyboardFocus: the keys, the moves among item boxes, keeping the focus across new items, the ring.
#include "kit/KeyboardFocus.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <limits>

namespace {

bool keyboardActive = false;

} // namespace

bool KeyboardFocus::moveForKey(engine::KeyCode code, bool shift, Move& move) {
    switch (code) {
    case engine::KeyCode::TAB:
        move = shift ? Move::Previous : Move::Next;
        return true;
    case engine::KeyCode::LEFT_ARROW:
        move = Move::Left;
        return true;
    case engine::KeyCode::RIGHT_ARROW:
        move = Move::Right;
        return true;
    case engine::KeyCode::UP_ARROW:
        move = Move::Up;
        return true;
    case engine::KeyCode::DOWN_ARROW:
        move = Move::Down;
        return true;
    default:
        return false;
    }
}

bool KeyboardFocus::isActivateKey(engine::KeyCode code) {
    return code == engine::KeyCode::ENTER || code == engine::KeyCode::SPACE;
}

int KeyboardFocus::step(const std::vector<engine::Rect>& boxes, int from, Move move) {
    const int count = static_cast<int>(boxes.size());
    if (count == 0)
        return 0;
    if (from < 0 || from >= count)
        return 0;
    if (move == Move::Next)
        return (from + 1) % count;
    if (move == Move::Previous)
        return (from + count - 1) % count;
    const engine::Vec2 here(boxes[static_cast<std::size_t>(from)].getMidX(),
                            boxes[static_cast<std::size_t>(from)].getMidY());
    int best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        if (i == from)
            continue;
        const engine::Rect& box = boxes[static_cast<std::size_t>(i)];
        const float dx = box.getMidX() - here.x;
        const float dy = box.getMidY() - here.y;
        float along = 0.0f;
        float across = 0.0f;
        switch (move) {
        case Move::Left:
            along = -dx;
            across = dy;
            break;
        case Move::Right:
            along = dx;
            across = dy;
            break;
        case Move::Up:
            along = dy;
            across = dx;
            break;
        default:
            along = -dy;
            across = dx;
            break;
        }
        if (along <= 0.5f)
            continue;
        const float score = along + 2.0f * std::fabs(across);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

bool KeyboardFocus::isKeyboardActive() {
    return keyboardActive;
}

void KeyboardFocus::setKeyboardActive(bool active) {
    keyboardActive = active;
}

void KeyboardFocus::attach(engine::Node* host, ColorTheme* theme) {
    _host = host;
    _theme = theme;
}

void KeyboardFocus::setItems(std::vector<FocusItem> items) {
    _items = std::move(items);
    int found = -1;
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (_focused && _items[i].node == _focused.get())
            found = static_cast<int>(i);
    const int count = static_cast<int>(_items.size());
    _index = found >= 0 ? found : std::max(0, std::min(_index, count - 1));
    _focused = count > 0 ? _items[static_cast<std::size_t>(_index)].node : nullptr;
    if (isShown())
        show();
}

void KeyboardFocus::moveTo(const engine::Node* node) {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].node != node)
            continue;
        _index = static_cast<int>(i);
        _focused = _items[i].node;
        if (isShown())
            show();
        return;
    }
}

engine::Node* KeyboardFocus::getFocusedNode() const {
    return _focused.get();
}

bool KeyboardFocus::handleKey(engine::KeyCode code, bool shift) {
    Move move = Move::Next;
    const bool moves = moveForKey(code, shift, move);
    if ((!moves && !isActivateKey(code)) || _items.empty())
        return false;
    setKeyboardActive(true);
    // Nothing is pressed or moved unseen: while the ring is hidden, any focus key first shows it.
    if (_host != nullptr && _theme != nullptr && !isShown()) {
        show();
        return true;
    }
    if (!moves) {
        // The item may take this screen away (and the focus with it): nothing here is touched after.
        std::function<void()> activate = _items[static_cast<std::size_t>(_index)].activate;
        if (activate)
            activate();
        return true;
    }
    FocusItem& here = _items[static_cast<std::size_t>(_index)];
    const int direction = move == Move::Left ? -1 : move == Move::Right ? 1 : 0;
    if (direction != 0 && here.steer) {
        if (engine::Node* now = here.steer(direction)) {
            here.node = now;
            focus(_index);
            return true;
        }
    }
    std::vector<engine::Rect> boxes;
    boxes.reserve(_items.size());
    for (const FocusItem& item : _items)
        boxes.push_back(item.node != nullptr ? item.node->getWorldBoundingBox() : engine::Rect());
    focus(step(boxes, _index, move));
    return true;
}

void KeyboardFocus::focus(int index) {
    _index = index;
    _focused = _items[static_cast<std::size_t>(index)].node;
    if (_reveal && _focused)
        _reveal(_focused.get());
    show();
}

void KeyboardFocus::show() {
    if (_items.empty() || _host == nullptr || _theme == nullptr)
        return;
    if (!_ring) {
        _ring = FocusRing::createWith(_theme);
        if (!_ring)
            return;
        _host->addChild(_ring.get(), kRingZOrder);
    }
    _ring->showOn(_focused.get());
}

void KeyboardFocus::hide() {
    if (_ring)
        _ring->hide();
}

std::function<void()> wholeTap(engine::Widget* button,
                               std::function<void(engine::Ref*, engine::Widget::TouchEventType)> handler) {
    return [button, handler = std::move(handler)] {
        handler(button, engine::Widget::TouchEventType::BEGAN);
        handler(button, engine::Widget::TouchEventType::ENDED);
    };
}

FocusKeyListener::~FocusKeyListener() {
    if (_listener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
}

void FocusKeyListener::listen(engine::Node* host, std::function<bool(engine::KeyCode, bool)> onKey) {
    if (_listener)
        return;
    _listener = engine::EventListenerKeyboard::create();
    _listener->onKeyPressed = [onKey = std::move(onKey)](engine::KeyCode code, engine::EventKeyboard* event) {
        if (onKey(code, event->isShiftDown()))
            event->stopPropagation();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener.get(), host);
}
