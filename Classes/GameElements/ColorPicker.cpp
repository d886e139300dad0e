// ColorPicker: building the buttons from the colour map, their sizes, the list's clipping and the choice.
#include "GameElements/ColorPicker.h"

#include "GameElements/ColorPickerButton.h"
#include "GameElements/ColourSymbols.h"
#include "model/CellValue.h"
#include "model/Defaults.h"
#include "services/SoundManager.h"

#include "engine/ui/ListView.h"

#include <algorithm>

namespace {
constexpr float kItemsMargin = 10.0f;
} // namespace

ColorPicker* ColorPicker::create() {
    auto* picker = new ColorPicker();
    return engine::autoreleaseOrDelete(picker, picker->init());
}

bool ColorPicker::init() {
    if (!engine::Node::init())
        return false;
    _list = engine::ListView::create();
    if (_list == nullptr)
        return false;
    _list->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    _list->setItemsMargin(kItemsMargin);
    _list->setBounceEnabled(true);
    _list->setScrollBarEnabled(false);
    _list->setContentSize(engine::Size::ZERO);
    addChild(_list);
    return true;
}

void ColorPicker::setColorMap(const ColorMap& map) {
    _colorMap = map;
    setupButtons();
    updateButtonsSize();
}

void ColorPicker::setupButtons() {
    if (_crossButton != nullptr) {
        removeChild(_crossButton, true);
        _crossButton = nullptr;
    }
    _list->removeAllItems();
    _buttons.clear();

    addButtons(static_cast<int>(_colorMap.size()));
    std::size_t index = 0;
    for (const auto& [key, color] : _colorMap) {
        ColorPickerButton* button = _buttons[index++];
        button->setTag(key);
        button->setColor(color);
        button->setSymbol(ColourSymbols::symbolIndex(_colorMap, key));
    }
    if (ColorPickerButton* empty = findButtonWithTag(CellValue::Empty))
        removeButton(empty);

    if (ColorPickerButton* cross = findButtonWithTag(CellValue::Cross)) {
        engine::RefPtr<ColorPickerButton> keep(cross);
        cross->setNormalBackground("x_normal.png");
        cross->setSelectedBackground("x_pressed.png");
        cross->setNormalBadge("");
        cross->setSelectedBadge("");
        removeButton(cross);
        cross->setAnchorPoint(engine::Vec2(0, 0));
        addChild(cross);
        _buttons.push_back(cross);
        _crossButton = cross;
    }

    for (ColorPickerButton* button : _buttons)
        button->setStateSelected(false);

    auto first = std::find_if(_buttons.begin(), _buttons.end(),
                              [](ColorPickerButton* b) { return b->getTag() != CellValue::Cross; });
    if (first == _buttons.end())
        return;
    _selectedColorTag = (*first)->getTag();
    if (delegate != nullptr)
        delegate->colorPickerSelectedColor(this, (*first)->getColor(), _selectedColorTag);
}

void ColorPicker::updateButtonsSize() {
    float h = _contentSize.height;
    for (ColorPickerButton* button : _buttons)
        button->setContentSize(engine::Size(h, h));

    // The row as drawn: the cross button, then the list's buttons with a margin between them.
    float listX = _crossButton != nullptr ? _crossButton->getContentSize().width + kItemsMargin : 0.0f;
    float total = listX;
    std::size_t listed = 0;
    for (ColorPickerButton* button : _buttons) {
        if (button == _crossButton)
            continue;
        total += button->getContentSize().width + (listed > 0 ? kItemsMargin : 0.0f);
        ++listed;
    }
    float rowHeight = _buttons.empty() ? 0.0f : _buttons.front()->getContentSize().height;

    if (total <= _contentSize.width) {
        _list->setContentSize(engine::Size(0.0f, rowHeight));
        _list->setClippingEnabled(false);
    } else {
        // The scrolling window ends at the picker's right edge, so the last colour can be scrolled into
        // view.
        _list->setContentSize(engine::Size(std::max(0.0f, _contentSize.width - listX), rowHeight));
        _list->setClippingEnabled(true);
    }
    _list->doLayout();
    if (_crossButton != nullptr) {
        _list->setPosition(listX, 0.0f);
        _crossButton->setPosition(kItemsMargin, 0.0f);
    }
}

void ColorPicker::setSelectedColorTag(int tag) {
    if (ColorPickerButton* old = findButtonWithTag(_selectedColorTag))
        old->setStateSelected(false);
    _selectedColorTag = tag;
    if (ColorPickerButton* chosen = findButtonWithTag(tag)) {
        chosen->setStateSelected(true);
        revealButton(chosen);
    }
}

void ColorPicker::revealButton(const ColorPickerButton* button) {
    // Only a list that clips has anything to scroll; a list of buttons that all fit keeps them in place.
    if (button == nullptr || _list == nullptr || button->getParent() != _list->getInnerContainer() ||
        !_list->isClippingEnabled() || _list->getInnerContainerSize().width <= _list->getContentSize().width)
        return;
    // Centred in the strip; the list clamps to its scroll range.
    const engine::Rect box = button->getBoundingBox();
    const engine::Vec2 inner = _list->getInnerContainerPosition();
    _list->setInnerContainerPosition(
        engine::Vec2(_list->getContentSize().width * 0.5f - box.getMidX(), inner.y));
}

engine::Color3B ColorPicker::getSelectedColor() const {
    if (ColorPickerButton* button = findButtonWithTag(_selectedColorTag))
        return button->getColor();
    return Defaults::clearColor3B;
}

ColorPickerButton* ColorPicker::findButtonWithTag(int tag) const {
    auto it = std::find_if(_buttons.begin(), _buttons.end(),
                           [tag](ColorPickerButton* b) { return b->getTag() == tag; });
    return it == _buttons.end() ? nullptr : *it;
}

int ColorPicker::buttonIndexForValue(int value) const {
    if (value == CellValue::Cross)
        return -1;
    auto it = std::find_if(_buttons.begin(), _buttons.end(),
                           [value](ColorPickerButton* b) { return b->getTag() == value; });
    return it == _buttons.end() ? -1 : static_cast<int>(it - _buttons.begin());
}

void ColorPicker::addButtons(int count) {
    for (int i = 0; i < count; ++i) {
        ColorPickerButton* button = ColorPickerButton::create();
        if (button == nullptr)
            continue;
        button->setSelectedBadge("selected_color.png");
        button->setSelectedBackground("leaf_left_shadowed_top.png");
        button->setNormalBackground("leaf_left_shadowed_bottom.png");
        button->setScale9Enabled(true);
        button->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType event) {
            onColorButton(sender, event);
        });
        _buttons.push_back(button);
        _list->pushBackCustomItem(button);
    }
}

void ColorPicker::removeButtons(int count) {
    for (int i = 0; i < count && !_list->getItems().empty(); ++i) {
        auto* last = static_cast<ColorPickerButton*>(_list->getItems().back());
        removeButton(last);
    }
}

void ColorPicker::removeButton(ColorPickerButton* button) {
    if (button == nullptr)
        return;
    auto it = std::find(_buttons.begin(), _buttons.end(), button);
    if (it != _buttons.end())
        _buttons.erase(it);
    long index = _list->getIndex(button);
    if (index >= 0)
        _list->removeItem(static_cast<std::size_t>(index));
    else if (button == _crossButton) {
        _crossButton = nullptr;
        removeChild(button, true);
    }
}

void ColorPicker::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    if (_list != nullptr)
        updateButtonsSize();
}

void ColorPicker::onEnter() {
    engine::Node::onEnter();
    if (ColorPickerButton* chosen = findButtonWithTag(_selectedColorTag))
        chosen->setStateSelected(true);
}

void ColorPicker::onColorButton(engine::Ref* sender, engine::Widget::TouchEventType event) {
    if (event != engine::Widget::TouchEventType::ENDED)
        return;
    auto* button = static_cast<ColorPickerButton*>(sender);
    engine::RefPtr<ColorPicker> keep(this);
    SoundManager::playEffect("drop.wav");
    setSelectedColorTag(button->getTag());
    if (delegate != nullptr)
        delegate->colorPickerSelectedColor(this, button->getColor(), button->getTag());
}
