// The first-use picture card: fade in, swallow touches and key presses, fade out and remove itself after
// a tap or Space, Enter or Escape.
#include "kit/InterstitialTutorialLayer.h"

#include "kit/ScreenArea.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {
const Color4B kCardColor(200, 200, 200, 255);
}

InterstitialTutorialLayer* InterstitialTutorialLayer::createWith(const std::string& pictureFile) {
    auto* layer = new InterstitialTutorialLayer();
    return autoreleaseOrDelete(layer, layer->initWithPicture(pictureFile));
}

bool InterstitialTutorialLayer::initWithPicture(const std::string& pictureFile) {
    _dismissable = true;
    _picture = Sprite::create(pictureFile);
    if (!_picture)
        return false;
    addChild(_picture);
    _fadeNodes.push_back(_picture);

    const Size win = Director::getInstance()->getVisibleSize();
    if (!initWithColor(kCardColor, win.width, win.height))
        return false;
    ScreenArea::cover(this);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) { return _dismissable; };
    listener->onTouchEnded = [this](Touch*, Event*) { hide(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // In front of the scene's own keys: the card takes every key press while it is up, so Escape closes
    // the card and not the game. Releases go on, so a key held when the card came is let go below it.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, EventKeyboard* event) {
        if (!_dismissable)
            return;
        if (closesCard(code))
            hide();
        if (event != nullptr)
            event->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    setOpacity(0);
    show();
    return true;
}

bool InterstitialTutorialLayer::closesCard(KeyCode code) {
    return code == KeyCode::SPACE || code == KeyCode::ENTER || code == KeyCode::ESCAPE ||
           code == KeyCode::BACK;
}

void InterstitialTutorialLayer::show() {
    runAction(FadeTo::create(kFadeDuration, 255));
}

void InterstitialTutorialLayer::hide() {
    // A second tap while the card fades out changes nothing.
    if (_hiding)
        return;
    _hiding = true;
    stopAllActions();
    runAction(Sequence::create(FadeTo::create(kFadeDuration, 0), RemoveSelf::create(), nullptr));
    for (Node* node : _fadeNodes)
        node->runAction(FadeOut::create(kFadeDuration));
}

void InterstitialTutorialLayer::onEnter() {
    ScreenArea::cover(this);
    LayerColor::onEnter();
}

void InterstitialTutorialLayer::onVisibleAreaChanged() {
    ScreenArea::cover(this);
    LayerColor::onVisibleAreaChanged();
}

void InterstitialTutorialLayer::setContentSize(const Size& size) {
    LayerColor::setContentSize(size);
    layoutPicture();
}

void InterstitialTutorialLayer::layoutPicture() {
    if (!_picture)
        return;
    _picture->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    const Size own = _picture->getContentSize();
    // A picture that could not be read has no size; the card then shows its grey alone. The picture
    // fits the portrait column of the card, whole.
    if (own.width > 0.0f && own.height > 0.0f) {
        const engine::Rect column = ScreenArea::portraitColumn(_contentSize);
        _picture->setScale(std::min(column.size.width / own.width, column.size.height / own.height));
    }
}
