// The first-use cards: their settings keys, pictures and the rule that shows each one once.
#include "kit/PostponedTutorial.h"

#include "kit/InterstitialTutorialLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"

#include <string>

const char* const UserDefaultsTutorialHint = "UserDefaultsTutorialHint";
const char* const UserDefaultsTutorialZoom = "UserDefaultsTutorialZoom";
const char* const UserDefaultsTutorialMultiColor = "UserDefaultsTutorialMultiColor";
const char* const UserDefaultsTutorialX = "UserDefaultsTutorialX";

bool PostponedTutorial::allowTutorial = true;

namespace {
const char* const kWaitKeyPrefix = "PostponedTutorialWait";
int waitTarget = 0;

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
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene)
        return;
    if (director->getEventDispatcher()->getActiveTouchCount() > 0) {
        waitForFingers(key, pictureFile, scene);
        return;
    }
    engine::UserDefault::getInstance()->setBoolForKey(key, true);
    if (InterstitialTutorialLayer* card = InterstitialTutorialLayer::createWith(pictureFile))
        scene->addChild(card);
}

void PostponedTutorial::waitForFingers(const char* key, const char* pictureFile, engine::Scene* scene) {
    // A stroke under a finger is finished first and keeps every cell it took; the card comes once every
    // finger is up. The scene is only compared, never used: one that is gone no longer runs.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const std::string waitKey = std::string(kWaitKeyPrefix) + key;
    if (scheduler->isScheduled(waitKey, &waitTarget))
        return;
    scheduler->schedule(
        [key, pictureFile, scene, waitKey](float) {
            engine::Director* director = engine::Director::getInstance();
            if (director->getRunningScene() == scene &&
                director->getEventDispatcher()->getActiveTouchCount() > 0)
                return;
            director->getScheduler()->unschedule(waitKey, &waitTarget);
            // Left for another screen meanwhile: the card comes another time.
            if (director->getRunningScene() == scene)
                showCard(key, pictureFile);
        },
        &waitTarget, 0.0f, false, waitKey);
}

bool PostponedTutorial::isWaiting() {
    const engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (const char* key : {UserDefaultsTutorialHint, UserDefaultsTutorialZoom,
                            UserDefaultsTutorialMultiColor, UserDefaultsTutorialX})
        if (scheduler->isScheduled(std::string(kWaitKeyPrefix) + key, &waitTarget))
            return true;
    return false;
}
