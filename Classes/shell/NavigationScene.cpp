// NavigationScene: the main menu on the navigation stack, the background, night mode and the back key.
#include "shell/NavigationScene.h"

#include "kit/AlertDialog.h"
#include "kit/DynamicBackground.h"
#include "kit/KeyboardFocus.h"
#include "menus/MainMenuViewController.h"
#include "storage/Threading.h"
#include "themes/ColorTheme.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"

NavigationScene* NavigationScene::createWithTheme(LevelDataSource* dataSource, ColorTheme* theme) {
    auto* scene = new NavigationScene();
    return engine::autoreleaseOrDelete(scene, scene->initWithTheme(dataSource, theme));
}

NavigationScene::~NavigationScene() {
    if (_keyListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_keyListener.get());
}

bool NavigationScene::initWithTheme(LevelDataSource* dataSource, ColorTheme* theme) {
    if (theme == nullptr || !engine::Scene::init())
        return false;
    _theme = theme;
    _mainMenu = MainMenuViewController::createWith(dataSource, theme);
    if (_mainMenu == nullptr)
        return false;
    _navigation = NavigationController::createWithRootController(_mainMenu);
    _background = DynamicBackground::create();
    if (_navigation == nullptr || _background == nullptr)
        return false;
    _background->setGradientStart(theme->getBackgroundGradientStart());
    _background->setGradientEnd(theme->getBackgroundGradientEnd());
    _background->squareColor1 = theme->getLeafColor1();
    _background->squareColor2 = theme->getLeafColor2();
    _background->setSquareNum(kSquareCount);
    View* root = _navigation->getView();
    root->addSubview(_background);
    // Beneath every screen on the stack.
    root->reorderChild(_background, -1);
    _background->setContentSize(root->getContentSize());
    addChild(_navigation);
    setContentSize(getContentSize());

    _dayNight.listen([this] {
        _background->setGradientStart(_theme->getBackgroundGradientStart());
        _background->setGradientEnd(_theme->getBackgroundGradientEnd());
    });
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](engine::KeyCode code, engine::EventKeyboard* event) {
        onKeyPressed(code, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _keyListener.get(), this);
    return true;
}

void NavigationScene::setContentSize(const engine::Size& size) {
    engine::Scene::setContentSize(size);
    if (_navigation == nullptr)
        return;
    _navigation->setContentSize(size);
    _navigation->resizeChildControllers();
    _background->setContentSize(size);
}

void NavigationScene::onKeyPressed(engine::KeyCode code, engine::EventKeyboard* event) {
    // A dialog over the menus takes its focus keys itself, before this scene hears them.
    if (_navigation->handleFocusKey(code, event != nullptr && event->isShiftDown()))
        return;
    if (code != engine::KeyCode::ESCAPE && code != engine::KeyCode::BACK)
        return;
    KeyboardFocus::setKeyboardActive(true);
    if (_navigation->isTransitioning())
        return;
    // A dialog over the menus goes first, as its last button would take it.
    for (engine::Node* child : getChildren()) {
        if (auto* dialog = dynamic_cast<AlertDialog*>(child)) {
            dialog->dismissWithClickedButtonIndex(static_cast<int>(dialog->getButtons().size()) - 1);
            return;
        }
    }
    if (_navigation->getViewControllers().size() > 1) {
        _navigation->onBackButton(this, engine::Widget::TouchEventType::ENDED);
        return;
    }
    Threading::getInstance()->waitForPendingWork();
    engine::Director::getInstance()->end();
}
