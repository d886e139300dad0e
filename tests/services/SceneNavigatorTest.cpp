// The scene stack: root insertion, push and pop with fades, and the references it holds.
#include "services/SceneNavigator.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

void runFrames(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
        engine::Director::getInstance()->step(1.0f / 60);
    }
}

} // namespace

TEST(SceneNavigator, PushThenPopShowsThePreviousSceneAndDropsTheReference) {
    auto* director = engine::Director::getInstance();
    auto* navigator = SceneNavigator::getInstance();
    ASSERT_TRUE(navigator->getScenes().empty());

    engine::Scene* root = engine::Scene::create();
    navigator->setRootScene(root);
    director->runWithScene(root);
    runFrames(0.1f);

    // Popping the root alone changes nothing and keeps its reference.
    const unsigned rootReferences = root->getReferenceCount();
    navigator->popScene();
    runFrames(0.5f);
    EXPECT_EQ(director->getRunningScene(), root);
    EXPECT_EQ(root->getReferenceCount(), rootReferences);

    engine::Scene* game = engine::Scene::create();
    game->retain(); // the test's own hold, to look at the scene after the navigator lets go
    navigator->pushScene(game);
    runFrames(0.5f);
    EXPECT_EQ(director->getRunningScene(), game);
    ASSERT_EQ(navigator->getScenes().size(), 2u);

    navigator->popScene();
    runFrames(0.5f);
    EXPECT_EQ(director->getRunningScene(), root);
    EXPECT_EQ(navigator->getScenes().size(), 1u);
    EXPECT_EQ(game->getReferenceCount(), 1u);
    game->release();
}

TEST(SceneNavigator, RootGoesUnderScenesAlreadyHeld) {
    auto* navigator = SceneNavigator::getInstance();
    engine::Scene* other = engine::Scene::create();
    navigator->setRootScene(other);
    EXPECT_EQ(navigator->getScenes().front(), other);
}
