// LoadingView: the leaves around the centre, their staggered pulse, and the fade that ends the cover.
#include "kit/LoadingView.h"

#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

// The key of the one-time call that starts a leaf pulsing.
std::string pulseKey(std::size_t leafIndex) {
    return "LoadingLeafPulse" + std::to_string(leafIndex);
}

} // namespace

LoadingView* LoadingView::createWith(ColorTheme* theme) {
    auto* view = new LoadingView();
    view->fadeOnStop = true;
    return engine::autoreleaseOrDelete(view, view->initWith(theme));
}

bool LoadingView::initWith(ColorTheme* theme) {
    if (theme == nullptr)
        return false;
    for (engine::Sprite*& leaf : _leaves) {
        leaf = SpriteUtility::spriteWithFrame("leafright.png");
        addChild(leaf);
    }
    if (!BlockerLayer::init())
        return false;
    setColor(engine::Color3B(65, 74, 85));
    setOpacity(255);
    _leaves[UPPER_RIGHT]->setColor(theme->getLeafColor1());
    _leaves[LOWER_LEFT]->setColor(theme->getLeafColor1());
    _leaves[UPPER_LEFT]->setColor(theme->getLeafColor2());
    _leaves[LOWER_RIGHT]->setColor(theme->getLeafColor2());
    _leaves[UPPER_LEFT]->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    _leaves[UPPER_RIGHT]->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    _leaves[LOWER_LEFT]->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    _leaves[LOWER_RIGHT]->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    return true;
}

void LoadingView::setContentSize(const engine::Size& size) {
    BlockerLayer::setContentSize(size);
    if (_leaves[0] != nullptr)
        arrangeLeafsAroundMidpoint(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void LoadingView::arrangeLeafsAroundMidpoint(const engine::Vec2& m) {
    _leaves[UPPER_LEFT]->setPosition(m.x - kLeafGap, m.y + kLeafGap);
    _leaves[UPPER_RIGHT]->setPosition(m.x + kLeafGap, m.y + kLeafGap);
    _leaves[LOWER_LEFT]->setPosition(m.x - kLeafGap, m.y - kLeafGap);
    _leaves[LOWER_RIGHT]->setPosition(m.x + kLeafGap, m.y - kLeafGap);
}

void LoadingView::runAnimation() {
    animate(_leaves[UPPER_LEFT], 0.0f, 0.5f);
    animate(_leaves[UPPER_RIGHT], 0.1f, 0.4f);
    animate(_leaves[LOWER_RIGHT], 0.2f, 0.3f);
    animate(_leaves[LOWER_LEFT], 0.3f, 0.4f);
}

void LoadingView::animate(engine::Sprite* leaf, float delay, float scale) {
    leaf->setScale(scale + kPulseAmplitude);
    std::size_t index = 0;
    while (index < _leaves.size() && _leaves[index] != leaf)
        ++index;
    scheduleOnce(
        [leaf, scale](float) {
            leaf->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(kPulseStepDuration, scale - kPulseAmplitude),
                engine::DelayTime::create(kPulseStepDuration),
                engine::ScaleTo::create(kPulseStepDuration, scale + kPulseAmplitude), nullptr)));
        },
        delay, pulseKey(index));
}

void LoadingView::stopAnimation() {
    if (!fadeOnStop) {
        stopLeaves();
        return;
    }
    fadeOut(engine::CallFunc::create([this]() {
        stopLeaves();
        removeFromParent();
    }));
}

void LoadingView::fadeOut(engine::FiniteTimeAction* then) {
    engine::FadeOut* fade = engine::FadeOut::create(kFadeDuration);
    for (engine::Sprite* leaf : _leaves)
        leaf->runAction(fade->clone());
    if (then != nullptr)
        runAction(engine::Sequence::create(fade, then, nullptr));
    else
        runAction(fade);
}

void LoadingView::stopLeaves() {
    for (std::size_t i = 0; i < _leaves.size(); ++i) {
        unschedule(pulseKey(i));
        _leaves[i]->stopAllActions();
    }
}
