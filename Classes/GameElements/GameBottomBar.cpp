// GameBottomBar: its parts, the layout from the bar's size, the hint count and the night-mode restyle.
#include "GameElements/GameBottomBar.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

GameBottomBar* GameBottomBar::createWith(ColorTheme* theme) {
    auto* bar = new GameBottomBar();
    return engine::autoreleaseOrDelete(bar, bar->initWith(theme));
}

bool GameBottomBar::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Node::init())
        return false;
    _theme = theme;

    _undoButton = engine::Button::create("undo_normal.png", "undo_pressed.png");
    _redoButton = engine::Button::create("undo_normal.png", "undo_pressed.png");
    _hintButton = engine::Button::create("hint_normal.png", "hint_active.png");
    _colorPicker = ColorPicker::create();
    if (_undoButton == nullptr || _redoButton == nullptr || _hintButton == nullptr || _colorPicker == nullptr)
        return false;
    _undoButton->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    _redoButton->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The undo arrow turned around points forward.
    for (engine::Scale9Sprite* picture : {_redoButton->getRendererNormal(), _redoButton->getRendererClicked(),
                                          _redoButton->getRendererDisabled()})
        if (picture != nullptr)
            picture->setFlippedX(true);
    _redoButton->setVisible(false);
    _hintButton->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    _colorPicker->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    _undoButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType event) { onUndoButton(sender, event); });
    _redoButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType event) { onRedoButton(sender, event); });
    _hintButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType event) { onHintButton(sender, event); });

    _hintCountText = SharpText::create("0", theme->getFontName(), 48);
    _hintCountText->setTextColor(engine::Color4B(99, 109, 121, 255));
    _hintCountText->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    _hintButton->addChild(_hintCountText);

    _separator = SpriteUtility::scale9WithFrame("square.png");
    _separator->setAnchorPoint(engine::Vec2(0.5f, 1.0f));

    addChild(_separator);
    addChild(_undoButton);
    addChild(_redoButton);
    addChild(_hintButton);
    addChild(_colorPicker);
    applyTheme();
    _dayNight.listen([this] { applyTheme(); });
    return true;
}

void GameBottomBar::applyTheme() {
    _separator->setColor(_theme->getLogoLineColor());
}

void GameBottomBar::onUndoButton(engine::Ref*, engine::Widget::TouchEventType event) {
    if (event == engine::Widget::TouchEventType::ENDED && delegate != nullptr)
        delegate->onUndoButton();
}

void GameBottomBar::onRedoButton(engine::Ref*, engine::Widget::TouchEventType event) {
    if (event == engine::Widget::TouchEventType::ENDED && delegate != nullptr)
        delegate->onRedoButton();
}

void GameBottomBar::onHintButton(engine::Ref*, engine::Widget::TouchEventType event) {
    if (event == engine::Widget::TouchEventType::ENDED && delegate != nullptr)
        delegate->onHintButton();
}

void GameBottomBar::setHintCount(int count) {
    _hintCount = count;
    _hintCountText->setString(std::to_string(count));
}

void GameBottomBar::markHintButton(bool armed) {
    _hintButton->loadTextureNormal(armed ? "hint_active.png" : "hint_normal.png");
}

void GameBottomBar::setHideHintButton(bool hide) {
    _hideHintButton = hide;
    setContentSize(_contentSize);
}

void GameBottomBar::setShowsRedoButton(bool shows) {
    _showsRedoButton = shows;
    setContentSize(_contentSize);
}

void GameBottomBar::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    if (_undoButton == nullptr)
        return;
    float w = size.width;
    float h = size.height;
    float side = (w - 50.0f) / 6.0f;

    // The buttons keep their pictures' size and are scaled to the side, so the hint count scales with
    // its button.
    float pictureWidth = _undoButton->getNormalTextureSize().width;
    float scale = pictureWidth > 0.0f ? side / pictureWidth : 1.0f;
    if (pictureWidth <= 0.0f) {
        _undoButton->setContentSize(engine::Size(side, side));
        _redoButton->setContentSize(engine::Size(side, side));
        _hintButton->setContentSize(engine::Size(side, side));
    }
    int slots = 0;
    for (engine::Button* button : {_undoButton, _redoButton, _hintButton}) {
        const bool shown =
            button == _undoButton || (button == _redoButton ? _showsRedoButton : !_hideHintButton);
        button->setVisible(shown);
        button->setScale(scale);
        if (!shown)
            continue;
        button->setPosition(static_cast<float>(slots) * (side + 10.0f), h * 0.5f);
        ++slots;
    }

    // The picker takes the rest of the bar, so that its list never reaches past the bar's right edge.
    const float pickerX = static_cast<float>(slots) * side + 10.0f * static_cast<float>(slots - 1);
    _colorPicker->setContentSize(engine::Size(std::max(0.0f, w - pickerX), side));
    _colorPicker->setPosition(pickerX, h * 0.5f);

    _separator->setPosition(w * 0.5f, h);
    _separator->setContentSize(engine::Size(w, 0.06f * h));

    const engine::Size& button = _hintButton->getContentSize();
    _hintCountText->setPosition(0.9f * button.width, 0.1f * button.height);
}
