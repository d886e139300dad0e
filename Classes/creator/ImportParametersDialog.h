// ImportParametersDialog: asks the JSON puzzle importer for a board width and a string of cell digits.
#pragma once

#include "kit/KeyboardFocus.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/EditBox.h"

#include <string>

class ColorTheme;
class ImportParametersDialog;

namespace engine {
class Button;
class Label;
} // namespace engine

class ImportParametersDialogDelegate {
public:
    virtual ~ImportParametersDialogDelegate() = default;
    // "Done" was pressed with this width text and cell text (as typed, line feeds removed).
    virtual void importParametersDialogDone(ImportParametersDialog*, const std::string& /*width*/,
                                            const std::string& /*cells*/) {}
    virtual void importParametersDialogCancelled(ImportParametersDialog*) {}
};

// A nearly opaque white layer with a caption, a width box (digits only), a cells box (digits only) and
// the "Done" and "Cancel" buttons. The return key in the width box moves to the cells box; in the cells
// box it is "Done". Tab, Shift+Tab and the arrows move a focus ring over the two boxes and the buttons
// (a box it reaches takes the typing; Enter or Space presses a button it is on). It swallows the touches
// it gets, so the board under it stays untouched.
class ImportParametersDialog : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    static constexpr float kFontSize = 26.0f;
    static constexpr float kRowHeight = 50.0f;

    // The focus ring takes the theme's colours; without a theme the keys still move the focus.
    static ImportParametersDialog* create(ColorTheme* theme);
    bool init() override;

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void editBoxReturn(engine::EditBox* box) override;
    void editBoxEditingDidBegin(engine::EditBox* box) override;

    void done();
    void cancel();
    // Shown under the caption, for example why the cells were refused.
    void setMessage(const std::string& text);

    engine::Label* getCaption() const { return _caption; }
    engine::Label* getMessage() const { return _message; }
    engine::EditBox* getWidthBox() const { return _widthBox; }
    engine::EditBox* getCellsBox() const { return _cellsBox; }
    engine::Button* getDoneButton() const { return _doneButton; }
    engine::Button* getCancelButton() const { return _cancelButton; }
    KeyboardFocus& getKeyboardFocus() { return _focus; }

    // Not owned.
    ImportParametersDialogDelegate* delegate = nullptr;

protected:
    ImportParametersDialog() = default;

private:
    void refreshFocus();
    bool onFocusKey(engine::KeyCode code, bool shift);

    engine::Label* _caption = nullptr;
    engine::Label* _message = nullptr;
    engine::Label* _widthCaption = nullptr;
    engine::Label* _cellsCaption = nullptr;
    engine::EditBox* _widthBox = nullptr;
    engine::EditBox* _cellsBox = nullptr;
    engine::Button* _doneButton = nullptr;
    engine::Button* _cancelButton = nullptr;
    ColorTheme* _theme = nullptr;
    KeyboardFocus _focus;
    FocusKeyListener _keys;
};
