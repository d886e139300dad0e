// ListViewController: a title screen with a vertically scrolling list under its title bar whose taps
// select a cell.
#pragma once

#include "kit/DayNightObserver.h"
#include "kit/ListViewInsets.h"
#include "kit/TitleViewController.h"

#include <cstdint>

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class Touch;
} // namespace engine

// The list fills the width from 20 points above the bottom to 20 points under the title bar, and its
// clipping lets items scroll up to the bar's bottom edge. A touch is taken when it begins on a cell; it
// selects the cell under the lifting point when it moved less than kTapTolerance (squared distance) and
// lifts inside the cropped area; a longer move is a scroll. The tap listener runs while the screen is on
// top: on from viewDidAppear and from entering the stage, off from viewWillDissapear. The keyboard moves
// over the cells and then the back button; pressing a cell selects it as a tap would (and, like a tap,
// only while taps are on), and the list scrolls to the focused cell.
class ListViewController : public TitleViewController {
public:
    static constexpr double kTapTolerance = 1000.0;
    static constexpr float kListMargin = 20.0f;

    static ListViewController* createWith(ColorTheme* theme);
    ~ListViewController() override;

    void viewDidLoad() override;
    void layoutView() override;
    void viewDidAppear() override;
    void viewWillDissapear() override;
    void onEnter() override;

    virtual engine::Widget* cellForPosition(engine::ListView* list, const engine::Vec2& location);
    // Plays "drop.wav"; screens call it first so that every selection clicks.
    virtual void onSelectCell(engine::Widget* cell);

    std::vector<FocusItem> focusItems() override;
    // Scrolls the list the least that shows all of `node` (a cell or a part of one).
    void revealInList(engine::Node* node);
    // For screens whose text stands on the background itself (settings, licences): by day a backdrop of
    // the theme's light background colour, nearly opaque, lies under the list, so the text keeps its
    // contrast where the background's gradient darkens towards the bottom. At night the background is
    // one flat colour and the backdrop is not shown. It follows the night-mode switch.
    void setReadingBackdrop(bool on);
    engine::LayerColor* getReadingBackdrop() const { return _backdrop; }
    static constexpr std::uint8_t kBackdropOpacity = 235;

    ListViewInsets* getList() const { return _list; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }
    void setTapsEnabled(bool enabled);
    bool areTapsEnabled() const;

protected:
    ListViewController() = default;
    // Gives every item of the list this size and lays the list out again.
    void resizeItems(const engine::Size& size);
    // The focus items of the list's cells, each selected through onSelectCell, then the back button.
    std::vector<FocusItem> cellFocusItems(const std::vector<engine::Widget*>& cells);

    ListViewInsets* _list = nullptr;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    void styleBackdrop();

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    engine::LayerColor* _backdrop = nullptr;
    DayNightObserver _dayNight;
};
