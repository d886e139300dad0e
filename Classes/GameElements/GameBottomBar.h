// GameBottomBar: the bar under the board with the undo and redo buttons, the hint button and its count,
// and the colour picker.
#pragma once

#include "GameElements/ColorPicker.h"
#include "kit/DayNightObserver.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

class ColorTheme;
class SharpText;

namespace engine {
class Button;
class Scale9Sprite;
} // namespace engine

class GameBottomBarDelegate : public ColorPickerDelegate {
public:
    void colorPickerSelectedColor(ColorPicker*, const engine::Color3B&, int) override {}
    virtual void onHintButton() {}
    virtual void onUndoButton() {}
    virtual void onRedoButton() {}
};

// Laid out from its size: square buttons of side (width − 50) ÷ 6 at the left, 10 apart (undo, redo
// when it is shown, hint when it is shown), the picker right of them. Re-tints its separator when night mode
// switches.
class GameBottomBar : public engine::Node {
public:
    static GameBottomBar* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    void onUndoButton(engine::Ref* sender, engine::Widget::TouchEventType event);
    void onRedoButton(engine::Ref* sender, engine::Widget::TouchEventType event);
    void onHintButton(engine::Ref* sender, engine::Widget::TouchEventType event);

    void setHintCount(int count);
    int getHintCount() const { return _hintCount; }
    // Shows the armed hint picture while a hint waits for its cell.
    void markHintButton(bool armed);
    void setHideHintButton(bool hide);
    bool isHideHintButton() const { return _hideHintButton; }
    // The redo button (the undo picture turned around) stands beside undo only while shown.
    void setShowsRedoButton(bool shows);
    bool showsRedoButton() const { return _showsRedoButton; }

    void setContentSize(const engine::Size& size) override;

    engine::Button* getUndoButton() const { return _undoButton; }
    engine::Button* getRedoButton() const { return _redoButton; }
    engine::Button* getHintButton() const { return _hintButton; }
    SharpText* getHintCountText() const { return _hintCountText; }
    ColorPicker* getColorPicker() const { return _colorPicker; }
    engine::Scale9Sprite* getSeparator() const { return _separator; }

    // Not owned.
    GameBottomBarDelegate* delegate = nullptr;

protected:
    GameBottomBar() = default;
    void applyTheme();

private:
    ColorTheme* _theme = nullptr;
    engine::Button* _undoButton = nullptr;
    engine::Button* _redoButton = nullptr;
    engine::Button* _hintButton = nullptr;
    SharpText* _hintCountText = nullptr;
    ColorPicker* _colorPicker = nullptr;
    engine::Scale9Sprite* _separator = nullptr;
    int _hintCount = 0;
    bool _hideHintButton = false;
    bool _showsRedoButton = false;
    DayNightObserver _dayNight;
};
