// The single-line edit box: a framed text field typed into through the platform's text input.
#pragma once

#include "engine/ui/TextInputBackend.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class ClippingRectangleNode;
class EditBox;
class Label;
class LayerColor;
class Scale9Sprite;

// Told what happens in an edit box; every operation does nothing by default.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    // After every change of the text while editing; `text` is the new text.
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // The return key in a box whose input mode is not ANY (editing then ends).
    virtual void editBoxReturn(EditBox*) {}
};

// The text shows on one line (line feeds as spaces), clipped to the box, left-aligned, with the
// placeholder in its own colour while the text is empty. A tap on the box (a touch that ends inside)
// or openKeyboard starts editing: the platform's text input opens for it and the delegate hears
// editBoxEditingDidBegin; typed text goes through the input mode's filter, the input flag's letter case
// and the maximum length, and every change is told with editBoxTextChanged. In input mode ANY the return
// key types a line feed (owners that want a one-line answer look for it); in every other mode it calls
// editBoxReturn and ends editing. Editing ends with closeKeyboard, when another box starts editing, when
// the box leaves the stage and when the platform closes the input; the delegate hears
// editBoxEditingDidEnd. setText tells no one. The input flag is SENSITIVE at first: letters stay as typed
// (so do they with PASSWORD, which shows the text as stars).
class EditBox : public Widget, public TextInputClient {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS,
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    // Space between the frame and the text, in points.
    static constexpr float kTextPadding = 8.0f;

    // `normalImage` is the frame picture, stretched nine-sliced to `size`; "" draws no frame.
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);
    virtual bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                                 TextureResType texType);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return _placeholder; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    float getFontSize() const { return _fontSize; }
    const std::string& getFontName() const { return _fontName; }
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return _fontColor; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontName(const std::string& fontName);
    void setPlaceholderFontSize(float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);

    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    // In characters; 0 or less means no limit.
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    int getMaxLength() const { return _maxLength; }
    // A hint for on-screen keyboards.
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }

    // Not owned.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    Scale9Sprite* getBackgroundSprite() const { return _background; }

    // TextInputClient
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void returnPressed() override;
    void textInputDismissed() override;

    void setContentSize(const Size& size) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    EditBox() = default;

    void updateDisplay();
    void endEditing(bool stopBackend);
    void textChanged();
    // The code point as the input mode and the input flag let it in after `before`; 0 when refused.
    std::uint32_t filterCodePoint(std::uint32_t cp, const std::string& before) const;

    std::string _text;
    std::string _placeholder;
    std::string _fontName;
    float _fontSize = 20.0f;
    Color4B _fontColor = Color4B::WHITE;
    std::string _placeholderFontName;
    float _placeholderFontSize = 20.0f;
    Color4B _placeholderColor = Color4B(166, 166, 166, 255);
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::SENSITIVE;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    int _maxLength = 0;
    EditBoxDelegate* _delegate = nullptr;
    bool _editing = false;

    Scale9Sprite* _background = nullptr;
    ClippingRectangleNode* _clip = nullptr;
    Label* _textLabel = nullptr;
    Label* _placeholderLabel = nullptr;
    LayerColor* _caret = nullptr;
};

} // namespace engine
