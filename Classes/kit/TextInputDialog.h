// TextInputDialog: a one-line text entry with a caption, for the puzzle-making tool.
#pragma once

#include "engine/scene/LayerColor.h"
#include "engine/ui/EditBox.h"

class TextInputDialog;

namespace engine {
class Label;
}

// Told about typing in the dialog; the owner reads the text from the edit box.
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual void textInputChangedText(TextInputDialog*) {}
    // A change that ends in a line feed: the return key was typed.
    virtual void textInputFinsihedTyping(TextInputDialog*) {}
};

// A nearly opaque white layer with a blue caption standing on the line two thirds up, and the edit box
// ("rounded.png", half the width, 50 high) hanging below it. Entering the stage opens the keyboard for
// the box as if it had been tapped.
class TextInputDialog : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    static constexpr float kFontSize = 30.0f;
    static constexpr float kRowHeight = 50.0f;

    static TextInputDialog* create();
    bool init() override;

    engine::Label* getCaption() const { return _caption; }
    engine::EditBox* getEditBox() const { return _editBox; }

    // Not owned.
    TextInputDelegate* delegate = nullptr;

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

protected:
    TextInputDialog() = default;

private:
    engine::Label* _caption = nullptr;
    engine::EditBox* _editBox = nullptr;
};
