// TitleViewController: a menu screen with the list title bar across its top, under the advertising
// banner, and the small logo that holds the banner's place.
#pragma once

#include "kit/AddPlaceholder.h"
#include "kit/ListTitleBar.h"
#include "kit/ViewController.h"

class ColorTheme;

// Layout, from the view's size (w × h) and the banner's height b: the bar hangs from (w × 0.05, h − b),
// w × 0.9 wide and w × 0.133 high; the placeholder logo is centred 10 points under the top edge, 3.5
// bars wide and one bar high. Back pops the screen.
class TitleViewController : public ViewController, public ListTitleBarDelegate {
public:
    static TitleViewController* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    void viewDidLoad() override;
    void layoutView() override;
    void onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) override;
    // The title bar's back button.
    std::vector<FocusItem> focusItems() override;
    ColorTheme* focusTheme() const override { return _theme; }

    ColorTheme* getTheme() const { return _theme; }
    ListTitleBar* getTitleBar() const { return _titleBar; }
    AddPlaceholder* getPlaceholder() const { return _placeholder; }

protected:
    TitleViewController() = default;

    ColorTheme* _theme = nullptr;
    ListTitleBar* _titleBar = nullptr;
    AddPlaceholder* _placeholder = nullptr;
};
