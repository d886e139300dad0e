// A fixture for the game scene on windows of every shape: a root scene under it, one scene pushed and
// popped again, and the views' rectangles in world space.
#pragma once

#include "gameplay/LevelTestFixture.h"

#include "game/GameScene.h"
#include "services/SceneNavigator.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenerects {

// The node's own rectangle (0, 0, width, height) in world space.
inline engine::Rect worldRect(const engine::Node* node) {
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b =
        node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

constexpr float kSlack = 0.5f;

inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

inline std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ", " +
           std::to_string(r.size.width) + " x " + std::to_string(r.size.height) + ")";
}

} // namespace scenerects

class GameSceneFixture : public LevelTest {
protected:
    void SetUp() override {
        if (SceneNavigator::getInstance()->getScenes().empty())
            SceneNavigator::getInstance()->setRootScene(engine::Scene::create());
        LevelTest::SetUp();
    }
    void TearDown() override {
        closeScene();
        LevelTest::TearDown();
    }

    // Pushes `scene` (null is passed through) and lets it settle.
    template <typename S> S* push(S* scene) {
        _pushed = scene;
        if (scene != nullptr) {
            SceneNavigator::getInstance()->pushScene(scene);
            steps(20);
        }
        return scene;
    }
    void closeScene() {
        if (_pushed != nullptr) {
            SceneNavigator::getInstance()->popScene();
            steps(20);
        }
        _pushed = nullptr;
    }

private:
    GameScene* _pushed = nullptr;
};
