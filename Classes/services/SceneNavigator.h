// The stack of full-screen scenes: the root first, the scene on screen last, each held by one reference.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <vector>

class SceneNavigator {
public:
    static SceneNavigator* getInstance();

    // Puts the scene under every scene already held; what is on screen does not change.
    void setRootScene(engine::Scene* scene);
    // Holds the scene on top and fades to it.
    void pushScene(engine::Scene* scene);
    // Drops the top scene and fades back to the one below; the root is never popped.
    void popScene();

    // The scenes held, the root first.
    std::vector<engine::Scene*> getScenes() const;

private:
    SceneNavigator() = default;

    std::vector<engine::RefPtr<engine::Scene>> _scenes;
};
