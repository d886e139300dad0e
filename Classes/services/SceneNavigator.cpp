// The scene stack with its 0.2-second fades.
#include "services/SceneNavigator.h"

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
    _scenes.emplace(_scenes.begin(), scene);
}

void SceneNavigator::pushScene(engine::Scene* scene) {
    _scenes.emplace_back(scene);
    engine::Director::getInstance()->replaceSceneWithFade(scene, fadeDuration);
}

void SceneNavigator::popScene() {
    if (_scenes.size() < 2) {
        return;
    }
    // Held until the fade to the scene below has taken it over.
    const engine::RefPtr<engine::Scene> removed = _scenes.back();
    _scenes.pop_back();
    engine::Director::getInstance()->replaceSceneWithFade(_scenes.back().get(), fadeDuration);
}

std::vector<engine::Scene*> SceneNavigator::getScenes() const {
    std::vector<engine::Scene*> scenes;
    scenes.reserve(_scenes.size());
    for (const engine::RefPtr<engine::Scene>& scene : _scenes)
        scenes.push_back(scene.get());
    return scenes;
}
