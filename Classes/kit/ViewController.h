// ViewController: owns one view of the screen kit, made on first use, and hears when its screen loads,
// comes into view and leaves it.
#pragma once

#include "kit/KeyboardFocus.h"
#include "kit/View.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
class FiniteTimeAction;
}

class ColorTheme;
class NavigationController;

// A plain node that draws nothing. Its view is made at the first getView (which then runs viewDidLoad
// once) and is held by the controller; a navigation stack puts it into its own view. The size of the
// controller is the size of its view; setting it resizes the view and then runs layoutView, where a
// screen places its parts as fractions of that size.
class ViewController : public engine::Node {
public:
    static constexpr float kTransitionDuration = 0.2f;

    static ViewController* create();
    ~ViewController() override;

    View* loadView();
    View* getView();
    bool isViewLoaded() const { return _view.get() != nullptr; }
    void addSubview(View* view);

    void setNavigationController(NavigationController* navigationController) {
        _navigationController = navigationController;
    }
    NavigationController* getNavigationController() const { return _navigationController; }
    void setNavigationBarVisible(bool visible);
    void setNavigationBarVisible(bool visible, bool animated);

    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDissapear() {}
    virtual void viewDidDissapear() {}
    // On ENDED, pops this screen off its navigation stack.
    virtual void onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind);
    // The slides of a push and a pop; the controller being pushed or popped supplies both, its own and
    // the one run on the screen beneath.
    virtual engine::FiniteTimeAction* pushNewAnimation();
    virtual engine::FiniteTimeAction* pushOldAnimation();
    virtual engine::FiniteTimeAction* popNewAnimation();
    virtual engine::FiniteTimeAction* popOldAnimation();
    // Places the screen's parts for the view's current size; runs whenever the size is set on a loaded
    // view. The default does nothing.
    virtual void layoutView() {}

    // The buttons and rows the keyboard moves over, in Tab order, and the theme its ring is drawn in;
    // none by default.
    virtual std::vector<FocusItem> focusItems() { return {}; }
    virtual ColorTheme* focusTheme() const { return nullptr; }
    // Hands a key to the screen's focus with fresh items; true when the focus took it.
    bool handleFocusKey(engine::KeyCode code, bool shift);
    // Shows the focus where it is (for a screen that arrives while the keyboard is in use).
    void showFocus();
    KeyboardFocus& getKeyboardFocus() { return _focus; }

    void setContentSize(const engine::Size& size) override;

protected:
    ViewController() = default;

private:
    engine::RefPtr<View> _view;
    NavigationController* _navigationController = nullptr;
    KeyboardFocus _focus;

    void refreshFocus();
};
