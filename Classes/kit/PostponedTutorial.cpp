// The first-use cards: their settings keys, pictures and the rule that shows each one once.
#include "kit/PostponedTutorial.h"

#include "kit/InterstitialTutorialLayer.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"

const char* const UserDefaultsTutorialHint = "UserDefaultsTutorialHint";
const char* const UserDefaultsTutorialZoom = "UserDefaultsTutorialZoom";
const char* const UserDefaultsTutorialMultiColor = "UserDefaultsTutorialMultiColor";
const char* const UserDefaultsTutorialX = "UserDefaultsTutorialX";

bool PostponedTutorial::allowTutorial = true;

namespace {
bool stored(const char* key) {
    return engine::UserDefault::getInstance()->getBoolForKey(key, false);
}
} // namespace

bool PostponedTutorial::hasShownHintTutorial() {
    return stored(UserDefaultsTutorialHint);
}
bool PostponedTutorial::hasShownZoomTutorial() {
    return stored(UserDefaultsTutorialZoom);
}
bool PostponedTutorial::hasShownMultiocolorTutorial() {
    return stored(UserDefaultsTutorialMultiColor);
}
bool PostponedTutorial::hasShownXTutorial() {
    return stored(UserDefaultsTutorialX);
}

void PostponedTutorial::showHintTutorial() {
    showCard(UserDefaultsTutorialHint, "hintTut.png");
}
void PostponedTutorial::showZoomTutorial() {
    showCard(UserDefaultsTutorialZoom, "zoomTut.png");
}
void PostponedTutorial::showMulticolorTutorial() {
    showCard(UserDefaultsTutorialMultiColor, "colorTut.png");
}
void PostponedTutorial::showXTutorial() {
    showCard(UserDefaultsTutorialX, "xTut.png");
}

void PostponedTutorial::showCard(const char* key, const char* pictureFile) {
    if (!allowTutorial)
        return;
    engine::UserDefault::getInstance()->setBoolForKey(key, true);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    if (InterstitialTutorialLayer* card = InterstitialTutorialLayer::createWith(pictureFile)) {
        // A stroke under a finger ends first, painting nothing: the card covers the board.
        engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        scene->addChild(card);
    }
}
