// AlertDialog: a titled message panel with buttons over a dimmed screen; reports the chosen button to
// its delegate and removes itself.
#pragma once

#include "kit/BlockerLayer.h"
#include "kit/Buttons.h"
#include "kit/KeyboardFocus.h"

#include "engine/ui/Widget.h"

#include <string>
#include <vector>

class AlertDialog;
class ColorTheme;
class SharpText;

namespace engine {
class Scale9Sprite;
} // namespace engine

// Told about a dialog's life; every operation does nothing by default. The dialog itself calls only the
// two dismissal operations; owners that show several dialogs tell them apart by the dialog's tag.
class AlertDialogDelegate {
public:
    virtual ~AlertDialogDelegate() = default;
    virtual void alertViewClickedButtonAt(AlertDialog*, int) {}
    virtual void alertViewWillDismissButtonAt(AlertDialog*, int) {}
    virtual void alertViewDidDismissButtonAt(AlertDialog*, int) {}
    virtual void willPresentAlertView(AlertDialog*) {}
    virtual void didPresentAlertView(AlertDialog*) {}
};

// The panel (a nine-sliced "level_cell_background.png") is centred on the dialog, 90 % of its width; its
// height follows the title, the message and the buttons, laid out each time the dialog enters the stage.
// Buttons are tagged with their index. A lifted finger on a button dismisses the dialog with that index;
// touches anywhere else reach nothing beneath the dialog. The keyboard moves over the buttons (from the
// first) and Enter or Space presses one; those keys reach nothing beneath it either.
class AlertDialog : public BlockerLayer {
public:
    static constexpr float kTitleFontSize = 36.0f;
    static constexpr float kButtonHeight = 100.0f;
    static constexpr float kMargin = 20.0f;

    static AlertDialog* create(const std::string& title, const std::string& message, ColorTheme* theme,
                               const std::vector<std::string>& buttonTitles);
    // The layer's own init stays reachable beside this one.
    using BlockerLayer::init;
    virtual bool init(const std::string& title, const std::string& message, ColorTheme* theme,
                      const std::vector<std::string>& buttonTitles);

    // A dialog button in the theme's pictures with `title` on it, not yet part of any dialog.
    DialogButton* buttonWithTitle(const std::string& title);
    void addButtonWithTitle(const std::string& title);
    // "" when `index` is out of range.
    std::string buttonTitleAt(int index) const;
    const std::vector<DialogButton*>& getButtons() const { return _buttons; }

    // Adds the dialog to the running scene (nothing when no scene runs).
    void show();
    void onButton(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Tells the delegate it will go, leaves its parent, then tells the delegate it went; the dialog is
    // alive through both calls and released after them.
    void dismissWithClickedButtonIndex(int index);
    void layoutElements();

    const std::string& getTitle() const { return _title; }
    const std::string& getMessage() const { return _message; }
    engine::Scale9Sprite* getPanel() const { return _panel; }
    SharpText* getTitleLabel() const { return _titleLabel; }
    SharpText* getMessageLabel() const { return _messageLabel; }

    // Not owned.
    AlertDialogDelegate* delegate = nullptr;

    // The panel sits in the middle of the portrait column of the visible area.
    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onVisibleAreaChanged() override;

    // Tab, the arrows, Enter and Space; true when the dialog took the key.
    bool onFocusKey(engine::KeyCode code, bool shift);
    KeyboardFocus& getKeyboardFocus() { return _focus; }

protected:
    AlertDialog() = default;

    // Panel, labels, the blocker's set-up, then the light dimming.
    bool initBasic();

private:
    ColorTheme* _theme = nullptr;
    std::string _title;
    std::string _message;
    engine::Scale9Sprite* _panel = nullptr;
    SharpText* _titleLabel = nullptr;
    SharpText* _messageLabel = nullptr;
    std::vector<DialogButton*> _buttons;
    KeyboardFocus _focus;
    FocusKeyListener _keys;

    void refreshFocus();
};
