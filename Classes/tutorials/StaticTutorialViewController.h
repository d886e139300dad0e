// StaticTutorialViewController: the tutorial gallery reached from the settings, six tutorial pictures
// side by side, paged through with horizontal swipes.
#pragma once

#include "kit/TitleViewController.h"

#include "engine/base/Ref.h"

#include <string>
#include <vector>

class InterstitialTutorialLayer;

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

// The pages are tutorial cards that take no touches, scaled to fit under the title bar and lined up
// from the first one, centred, to the right with gaps of 20 points. A finger drags the strip; on release
// the strip slides in 0.2 s until the page under the screen's centre (the primary one) is centred, or,
// after a flick (faster than 300 points a second over the last move, or more than 30 points in a move
// released at once), the page after or before it. The primary page starts as the third. The times are
// those of the engine's frames.
class StaticTutorialViewController : public TitleViewController {
public:
    static constexpr float kInitialPageScale = 0.8f;
    static constexpr float kPageGap = 20.0f;
    static constexpr float kVerticalMargin = 80.0f;
    static constexpr float kFlickSpeed = 300.0f;
    static constexpr float kInstantFlickDistance = 30.0f;
    static constexpr float kSnapDuration = 0.2f;
    static constexpr int kInitialPrimary = 2;

    // The pictures of the pages, in order.
    static const std::vector<std::string>& pagePictures();

    static StaticTutorialViewController* createWith(ColorTheme* theme);
    ~StaticTutorialViewController() override;
    bool initWith(ColorTheme* theme) override;

    void viewDidLoad() override;
    // Keeps the strip where it was, counted in pages, for the new size.
    void layoutView() override;
    // Leaving, only the primary page stays visible while the screen slides away.
    void onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) override;
    // The primary page, which Left and Right page through, then the back button.
    std::vector<FocusItem> focusItems() override;

    // Moves every page by dx; the page then covering the screen's centre becomes primary.
    void moveTuts(float dx);
    void scrollToPrimary();
    // A null page changes nothing.
    void setPrimary(InterstitialTutorialLayer* page);
    InterstitialTutorialLayer* getPreviousPrimary() const;
    InterstitialTutorialLayer* getNextPrimary() const;

    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    const std::vector<engine::RefPtr<InterstitialTutorialLayer>>& getPages() const { return _pages; }
    InterstitialTutorialLayer* getPrimary() const { return _primary; }
    float getPageScale() const { return _pageScale; }
    // The engine's time seen by this screen, in milliseconds.
    long long clockMilliseconds() const;

protected:
    StaticTutorialViewController() = default;

private:
    // The distance from one page's centre to the next.
    float pageStep() const;
    // The room under the title bar sets the pages' scale.
    void updatePageScale();
    // The first page's centre at x, the others after it.
    void placePages(float firstX);
    float roomUnderTitleBar();

    std::vector<engine::RefPtr<InterstitialTutorialLayer>> _pages;
    InterstitialTutorialLayer* _primary = nullptr;
    float _pageScale = kInitialPageScale;
    long long _lastMoveTime = 0;
    engine::Vec2 _lastPreviousLocation;
    double _clock = 0.0;
    float _layoutWidth = 0.0f;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
};
