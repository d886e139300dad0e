// The tutorial gallery: the strip of pages, its drag, flick and snap.
#include "tutorials/StaticTutorialViewController.h"

#include "kit/InterstitialTutorialLayer.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"

#include <algorithm>
#include <cmath>

using engine::Size;
using engine::Vec2;

namespace {

const char* const kClockKey = "TutorialGalleryClock";
// The snap slide of a page, told apart from its fade-in.
constexpr int kSlideTag = 1041;

} // namespace

const std::vector<std::string>& StaticTutorialViewController::pagePictures() {
    static const std::vector<std::string> pictures{"startTut.png", "setTut.png",  "xTut.png",
                                                   "hintTut.png",  "zoomTut.png", "colorTut.png"};
    return pictures;
}

StaticTutorialViewController* StaticTutorialViewController::createWith(ColorTheme* theme) {
    auto* controller = new StaticTutorialViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(theme));
}

StaticTutorialViewController::~StaticTutorialViewController() {
    if (_listener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
}

bool StaticTutorialViewController::initWith(ColorTheme* theme) {
    if (!TitleViewController::initWith(theme))
        return false;
    for (const std::string& picture : pagePictures()) {
        InterstitialTutorialLayer* page = InterstitialTutorialLayer::createWith(picture);
        if (page == nullptr)
            return false;
        page->setDismissable(false);
        page->setIgnoreAnchorPointForPosition(false);
        page->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _pages.emplace_back(page);
    }
    _primary = _pages[kInitialPrimary].get();
    // Frame times make the clock of the flick speed.
    schedule([this](float dt) { _clock += static_cast<double>(dt); }, 0.0f, kClockKey);
    return true;
}

long long StaticTutorialViewController::clockMilliseconds() const {
    return static_cast<long long>(std::llround(_clock * 1000.0));
}

// Layout.

void StaticTutorialViewController::viewDidLoad() {
    TitleViewController::viewDidLoad();
    for (const auto& page : _pages)
        getView()->addChild(page.get());
    _layoutWidth = getView()->getContentSize().width;
    updatePageScale();
    placePages(_layoutWidth * 0.5f);

    _listener =
        engine::RefPtr<engine::EventListenerTouchOneByOne>(engine::EventListenerTouchOneByOne::create());
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // A new finger starts with no motion: a tap is never a flick left over from an earlier drag.
        _lastPreviousLocation = touch->getLocation();
        _lastMoveTime = clockMilliseconds();
        return true;
    };
    _listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { scrollToPrimary(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener.get(), this);
    getView()->setClippingEnabled(true);
}

float StaticTutorialViewController::roomUnderTitleBar() {
    const float h = getView()->getContentSize().height;
    ListTitleBar* bar = getTitleBar();
    return bar ? h - bar->getContentSize().height - (h - bar->getPositionY()) : h;
}

void StaticTutorialViewController::updatePageScale() {
    // Every page is a card of the screen's size, shown at the pages' scale.
    const Size size = getView()->getContentSize();
    for (const auto& page : _pages)
        if (page->getContentSize() != size)
            page->setContentSize(size);
    const float h = size.height;
    if (h > 0.0f)
        _pageScale = std::max(0.01f, (roomUnderTitleBar() - kVerticalMargin) / h);
}

float StaticTutorialViewController::pageStep() const {
    const float width = _pages.empty() ? 0.0f : _pages.front()->getContentSize().width;
    return width * _pageScale + kPageGap;
}

void StaticTutorialViewController::placePages(float firstX) {
    const float y = roomUnderTitleBar() * 0.5f;
    float x = firstX;
    for (const auto& page : _pages) {
        page->setPosition(Vec2(x, y));
        page->setScale(_pageScale);
        x += page->getContentSize().width * _pageScale + kPageGap;
    }
}

void StaticTutorialViewController::layoutView() {
    TitleViewController::layoutView();
    if (_pages.empty() || _pages.front()->getParent() == nullptr)
        return;
    // The strip keeps its offset from the centre, counted in pages; a slide under way starts again.
    const float oldStep = pageStep();
    const float offset =
        oldStep > 0.0f ? (_pages.front()->getPositionX() - _layoutWidth * 0.5f) / oldStep : 0.0f;
    const bool sliding = _pages.front()->getActionByTag(kSlideTag) != nullptr;
    for (const auto& page : _pages)
        page->stopActionByTag(kSlideTag);
    _layoutWidth = getView()->getContentSize().width;
    updatePageScale();
    placePages(_layoutWidth * 0.5f + offset * pageStep());
    if (sliding)
        scrollToPrimary();
}

// The strip.

void StaticTutorialViewController::moveTuts(float dx) {
    const float centre = _layoutWidth * 0.5f;
    for (const auto& page : _pages) {
        page->setPositionX(page->getPositionX() + dx);
        if (std::fabs(page->getPositionX() - centre) < page->getContentSize().width * _pageScale * 0.5f)
            _primary = page.get();
    }
}

void StaticTutorialViewController::scrollToPrimary() {
    if (_primary == nullptr)
        return;
    const float dx = _layoutWidth * 0.5f - _primary->getPositionX();
    for (const auto& page : _pages) {
        page->stopActionByTag(kSlideTag);
        engine::Action* slide = engine::MoveBy::create(kSnapDuration, Vec2(dx, 0.0f));
        slide->setTag(kSlideTag);
        page->runAction(slide);
    }
}

void StaticTutorialViewController::setPrimary(InterstitialTutorialLayer* page) {
    if (page != nullptr)
        _primary = page;
}

std::vector<FocusItem> StaticTutorialViewController::focusItems() {
    std::vector<FocusItem> items;
    if (_primary != nullptr) {
        // The pages take no press; the arrows page through them.
        items.emplace_back(_primary, nullptr, [this](int direction) -> engine::Node* {
            InterstitialTutorialLayer* next = direction < 0 ? getPreviousPrimary() : getNextPrimary();
            if (next == nullptr)
                return nullptr;
            setPrimary(next);
            scrollToPrimary();
            return next;
        });
    }
    for (FocusItem& back : TitleViewController::focusItems())
        items.push_back(std::move(back));
    return items;
}

InterstitialTutorialLayer* StaticTutorialViewController::getPreviousPrimary() const {
    for (std::size_t i = 1; i < _pages.size(); ++i)
        if (_pages[i].get() == _primary)
            return _pages[i - 1].get();
    return nullptr;
}

InterstitialTutorialLayer* StaticTutorialViewController::getNextPrimary() const {
    for (std::size_t i = 0; i + 1 < _pages.size(); ++i)
        if (_pages[i].get() == _primary)
            return _pages[i + 1].get();
    return nullptr;
}

// Touches.

void StaticTutorialViewController::onTouchMoved(engine::Touch* touch) {
    moveTuts(touch->getLocation().x - touch->getPreviousLocation().x);
    _lastMoveTime = clockMilliseconds();
    _lastPreviousLocation = touch->getPreviousLocation();
}

void StaticTutorialViewController::onTouchEnded(engine::Touch* touch) {
    const float x = touch->getLocation().x;
    const float d = std::fabs(_lastPreviousLocation.x - x);
    const long long dt = clockMilliseconds() - _lastMoveTime;
    bool pageChange = false;
    if (dt > 0) {
        const double speed = static_cast<double>(d) * 1000.0 / static_cast<double>(dt);
        engine::log("\n swipe speed %f", speed);
        pageChange = speed > static_cast<double>(kFlickSpeed);
    } else if (d > kInstantFlickDistance) {
        pageChange = true;
    } else {
        engine::log("\nFailed swipe %f", static_cast<double>(d));
    }
    if (pageChange)
        setPrimary(touch->getStartLocation().x > x ? getNextPrimary() : getPreviousPrimary());
    scrollToPrimary();
}

void StaticTutorialViewController::onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) {
    // The pop may let go of this screen.
    engine::RefPtr<StaticTutorialViewController> keep(this);
    TitleViewController::onBackButton(sender, kind);
    if (kind != engine::Widget::TouchEventType::ENDED)
        return;
    for (const auto& page : _pages)
        if (page.get() != _primary)
            page->setVisible(false);
}
