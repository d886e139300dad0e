// MainMenuViewController: the buttons and logo, their slides, the file set-up behind the loading cover,
// and Play, Settings and Resume.
#include "menus/MainMenuViewController.h"

#include "game/GameScene.h"
#include "kit/LoadingView.h"
#include "kit/NavigationController.h"
#include "kit/SharpText.h"
#include "menus/MenuDestinations.h"
#include "menus/PackListViewController.h"
#include "menus/PuzzleListViewController.h"
#include "menus/SettingsViewController.h"
#include "services/AddManager.h"
#include "services/SceneNavigator.h"
#include "storage/FileReader.h"
#include "storage/LevelDataSource.h"
#include "storage/Threading.h"
#include "themes/ColorTheme.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/SpriteFrameCache.h"

#include <utility>

using engine::Size;
using engine::Vec2;

namespace {
const char* const kIconTag = "icon";
const int kLoadingZOrder = 100;
} // namespace

MainMenuViewController* MainMenuViewController::createWith(LevelDataSource* dataSource, ColorTheme* theme) {
    auto* controller = new MainMenuViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(dataSource, theme));
}

MainMenuViewController::~MainMenuViewController() = default;

bool MainMenuViewController::initWith(LevelDataSource* dataSource, ColorTheme* theme) {
    if (theme == nullptr || !init())
        return false;
    _dataSource = dataSource;
    _theme = theme;
    return true;
}

MenuButton* MainMenuViewController::addButtonWithTitle(const std::string& title,
                                                       const std::string& imageName) {
    MenuButton* button = MenuButton::create("square2.png");
    if (button == nullptr)
        return nullptr;
    getView()->addChild(button);
    button->setScale9Enabled(true);
    button->setZoomScale(0.0f);
    button->setText(title);
    button->setFontName(_theme->getFontName());
    button->setFontSize(kButtonFontSize);
    button->setTextColorNormal(engine::Color3B::WHITE);
    button->setTextColorPressed(_theme->getNormalSettingsButtonColor());
    if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(imageName)) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(imageName);
        icon->setName(kIconTag);
        icon->setAnchorPoint(Vec2(0.0f, 0.5f));
        button->addChild(icon);
    } else {
        engine::log("\nmenu button \"%s\": no icon \"%s\"", title.c_str(), imageName.c_str());
    }
    placeButton(button);
    return button;
}

void MainMenuViewController::placeButton(MenuButton* button) {
    const Size size = getView()->getContentSize();
    button->setContentSize(Size(size.width, size.height / 7.0f));
    const Size own = button->getContentSize();
    auto* icon = button->getChildByName<engine::Sprite*>(kIconTag);
    if (icon == nullptr || icon->getContentSize().height <= 0.0f)
        return;
    const float s = (own.height / 2.8f) / icon->getContentSize().height;
    icon->setScale(s);
    icon->setPosition(Vec2(own.width * 0.32f, own.height * 0.5f));
    button->getLabel()->setPosition(
        Vec2(icon->getPositionX() + s * icon->getContentSize().width + 20.0f, own.height * 0.5f));
}

void MainMenuViewController::viewDidLoad() {
    _playButton = addButtonWithTitle("Play", "play.png");
    _playButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType kind) { onPlayButton(sender, kind); });
    _playButton->setColorNormal(_theme->getNormalPlayButtonColor());
    _playButton->setColorPressed(_theme->getPressedPlayButtonColor());

    _logo = LogoTitle::createWith(_theme);
    getView()->addChild(_logo);

    _settingsButton = addButtonWithTitle("Settings", "settings_btn.png");
    _settingsButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType kind) { onSettingsButton(sender, kind); });
    _settingsButton->setColorNormal(_theme->getNormalSettingsButtonColor());
    _settingsButton->setColorPressed(_theme->getPressedSettingsButtonColor());

    _resumeButton = addButtonWithTitle("Resume", "resume.png");
    _resumeButton->loadTextureNormal("");
    // Without its bar the text stands on the background: it takes the titles' colour, which follows
    // night mode.
    applyResumeColors();
    _dayNight.listen([this] { applyResumeColors(); });
    _resumeButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType kind) { onResumeButton(sender, kind); });
    _buttons.push_back(_resumeButton.get());
    showResumeButton(false);
    _buttons.push_back(_playButton);
    _buttons.push_back(_settingsButton);
    layoutView();

    engine::RefPtr<MainMenuViewController> self(this);
    FileReader::setupFiles([self] {
        self->_loadingView = LoadingView::createWith(self->_theme);
        if (self->_loadingView == nullptr)
            return;
        self->getView()->addChild(self->_loadingView, kLoadingZOrder);
        self->_loadingView->setContentSize(self->getView()->getContentSize());
        self->_loadingView->runAnimation();
        if (self->_dataSource == nullptr) {
            self->_loadingView->stopAnimation();
            self->_loadingView = nullptr;
            return;
        }
        self->_dataSource->getAllPacks([self](const std::vector<PuzzlePack>&) {
            if (self->_loadingView != nullptr)
                self->_loadingView->stopAnimation();
            self->_loadingView = nullptr;
            engine::log("\nfinished loading");
        });
    });
}

void MainMenuViewController::layoutView() {
    if (_playButton == nullptr)
        return;
    const Size size = getView()->getContentSize();
    const float w = size.width;
    const float h = size.height;
    for (MenuButton* button : _buttons)
        placeButton(button);
    _logo->setPosition(Vec2(w * 0.05f, h * 0.729f));
    _logo->setContentSize(Size(w * 0.9f, w * 0.176f));
    const float b = _settingsButton->getContentSize().height;
    _settingsButton->setPosition(Vec2(w * 0.5f, b * 0.5f));
    _playButton->setPosition(Vec2(w * 0.5f, b * 1.5f));
    _resumeButton->setPosition(Vec2(w * 0.5f, b * 2.5f));
    if (_movedOff) {
        for (MenuButton* button : _buttons)
            button->setPositionY(button->getPositionY() - h * 0.5f);
        _logo->setPositionY(_logo->getPositionY() + h * 0.5f);
    }
    if (_loadingView != nullptr)
        _loadingView->setContentSize(size);
}

void MainMenuViewController::applyResumeColors() {
    const engine::Color4B title = _theme->getListTitleColor();
    const engine::Color3B color(title.r, title.g, title.b);
    _resumeButton->setTextColorNormal(color);
    if (auto* icon = _resumeButton->getChildByName<engine::Sprite*>(kIconTag))
        icon->setColor(color);
}

void MainMenuViewController::showResumeButton(bool show) {
    if (_resumeButton)
        _resumeButton->setVisible(show);
}

void MainMenuViewController::moveParts(float direction, const std::function<void()>& then) {
    const float h = getView()->getContentSize().height;
    for (MenuButton* button : _buttons)
        button->runAction(engine::MoveBy::create(kTransitionDuration, Vec2(0.0f, -direction * h * 0.5f)));
    _logo->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kTransitionDuration, Vec2(0.0f, direction * h * 0.5f)),
         engine::CallFunc::create([then] {
             if (then)
                 then();
         })}));
}

void MainMenuViewController::runPrePopAnimation(const std::function<void()>& then) {
    _movedOff = true;
    moveParts(1.0f, then);
}

void MainMenuViewController::runPostPushAnimation(const std::function<void()>& then) {
    _movedOff = false;
    moveParts(-1.0f, then);
}

std::vector<FocusItem> MainMenuViewController::focusItems() {
    std::vector<FocusItem> items;
    const auto press = [this](MenuButton* button, void (MainMenuViewController::*handler)(
                                                      engine::Ref*, engine::Widget::TouchEventType)) {
        return [this, button, handler] {
            if (_buttonsTakeTouches && !_movedOff && _loadingView == nullptr)
                (this->*handler)(button, engine::Widget::TouchEventType::ENDED);
        };
    };
    MenuButton* resume = _resumeButton.get();
    if (resume != nullptr && resume->isVisible() && resume->getParent() == getView())
        items.emplace_back(resume, press(resume, &MainMenuViewController::onResumeButton));
    if (_playButton != nullptr)
        items.emplace_back(_playButton, press(_playButton, &MainMenuViewController::onPlayButton));
    if (_settingsButton != nullptr)
        items.emplace_back(_settingsButton,
                           press(_settingsButton, &MainMenuViewController::onSettingsButton));
    return items;
}

void MainMenuViewController::onPlayButton(engine::Ref*, engine::Widget::TouchEventType kind) {
    if (kind != engine::Widget::TouchEventType::ENDED || getNavigationController() == nullptr)
        return;
    engine::RefPtr<MainMenuViewController> self(this);
    runPrePopAnimation([self] {
        PackListViewController* packs = PackListViewController::createWith(self->_theme);
        if (packs == nullptr)
            return;
        packs->setDataSource(self->_dataSource);
        self->getNavigationController()->pushViewController(packs);
    });
}

void MainMenuViewController::onSettingsButton(engine::Ref*, engine::Widget::TouchEventType kind) {
    if (kind != engine::Widget::TouchEventType::ENDED || getNavigationController() == nullptr)
        return;
    engine::RefPtr<MainMenuViewController> self(this);
    runPrePopAnimation([self] {
        if (SettingsViewController* settings = SettingsViewController::createWith(self->_theme))
            self->getNavigationController()->pushViewController(settings);
    });
}

void MainMenuViewController::onResumeButton(engine::Ref*, engine::Widget::TouchEventType kind) {
    if (kind != engine::Widget::TouchEventType::ENDED || !_resumeButton || !_resumeButton->isVisible() ||
        _resumeButton->getParent() != getView())
        return;
    const LevelParameters puzzle = _ongoing;
    GameScene* scene = MenuDestinations::createSceneForPuzzle(_dataSource, puzzle, _theme);
    if (scene == nullptr) {
        engine::log("\nthe scene of puzzle %d could not be built", puzzle.puzzleIdentifier);
        return;
    }
    SceneNavigator::getInstance()->pushScene(scene);
    engine::RefPtr<MainMenuViewController> self(this);
    Threading::getInstance()->dispatchAfter(kResumeDelaySeconds,
                                            [self, puzzle] { self->rebuildStackUnder(puzzle); });
}

void MainMenuViewController::rebuildStackUnder(const LevelParameters& puzzle) {
    NavigationController* navigation = getNavigationController();
    // Only over the menu itself: a stack the player has built meanwhile stays as it is.
    if (navigation == nullptr || navigation->topViewController() != this)
        return;
    PackListViewController* packs = PackListViewController::createWith(_theme);
    PuzzleListViewController* puzzles = PuzzleListViewController::create(puzzle.packId, _theme);
    if (packs == nullptr || puzzles == nullptr)
        return;
    packs->setDataSource(_dataSource);
    navigation->pushViewController(packs, false);
    puzzles->setDataSource(_dataSource);
    navigation->pushViewController(puzzles, false);
    runPrePopAnimation(nullptr);
}

void MainMenuViewController::viewWillAppear() {
    AddManager::getInstance()->hideBanner();
    if (_dataSource == nullptr)
        return;
    engine::RefPtr<MainMenuViewController> self(this);
    _dataSource->getOngoingLevel([self](LevelParameters puzzle, bool found) {
        if (found)
            self->_ongoing = std::move(puzzle);
        self->showResumeButton(found);
    });
}

void MainMenuViewController::viewDidAppear() {
    if (!_movedOff) {
        setButtonsTakeTouches(true);
        return;
    }
    // Coming back on stage resumed the buttons' listeners; they wait until the buttons are back.
    setButtonsTakeTouches(false);
    engine::RefPtr<MainMenuViewController> self(this);
    runPostPushAnimation([self] {
        self->layoutView();
        self->setButtonsTakeTouches(true);
    });
}

void MainMenuViewController::viewWillDissapear() {
    AddManager::getInstance()->showBanner();
    setButtonsTakeTouches(false);
}

void MainMenuViewController::setButtonsTakeTouches(bool take) {
    _buttonsTakeTouches = take;
    // Only the listeners: the buttons' slides must go on.
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (MenuButton* button : _buttons) {
        if (take)
            dispatcher->resumeEventListenersForTarget(button);
        else
            dispatcher->pauseEventListenersForTarget(button);
    }
}
