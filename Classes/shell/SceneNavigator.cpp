// The scene stack with its 0.2-second fades.
#include "shell/SceneNavigator.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {
constexpr float fadeDuration = 0.2f;
}

SceneNavigator* SceneNavigator::getInstance() {
    static SceneNavigator* instance = new SceneNavigator();
    return instance;
}

void SceneNavigator::setRootScene(engine::Scene* scene) {
    scene->retain();
    scenes.insert(scenes.begin(), scene);
}

void SceneNavigator::pushScene(engine::Scene* scene) {
    scene->retain();
    scenes.push_back(scene);
    engine::Director::getInstance()->replaceSceneWithFade(scene, fadeDuration);
}

void SceneNavigator::popScene() {
    if (scenes.size() < 2) {
        return;
    }
    engine::Scene* removed = scenes.back();
    scenes.pop_back();
    engine::Director::getInstance()->replaceSceneWithFade(scenes.back(), fadeDuration);
    removed->release();
}
