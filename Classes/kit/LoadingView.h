// LoadingView: an opaque cover with four pulsing leaves, shown while the puzzle files are prepared.
#pragma once

#include "kit/BlockerLayer.h"

#include <array>

class ColorTheme;

namespace engine {
class FiniteTimeAction;
class Sprite;
} // namespace engine

// The cover is slate (65, 74, 85) and takes every touch. The four "leafright.png" leaves stand around the
// view's centre with 10-point gaps, coloured in the theme's two leaf colours crosswise. runAnimation
// starts each leaf pulsing, one after another; stopAnimation fades the cover and the leaves out over
// 0.2 seconds and then takes the view away (or, with fadeOnStop off, just stops the pulsing).
class LoadingView : public BlockerLayer {
public:
    static constexpr float kFadeDuration = 0.2f;
    static constexpr float kPulseStepDuration = 0.2f;
    static constexpr float kPulseAmplitude = 0.05f;
    static constexpr float kLeafGap = 5.0f;

    enum Leaf { UPPER_LEFT, UPPER_RIGHT, LOWER_LEFT, LOWER_RIGHT };

    static LoadingView* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);
    virtual void runAnimation();
    virtual void stopAnimation();
    // Fades every leaf and the view out; the view runs `then` (may be nullptr) once its fade is over.
    virtual void fadeOut(engine::FiniteTimeAction* then);

    void arrangeLeafsAroundMidpoint(const engine::Vec2& midpoint);
    // Sets the leaf's scale to `scale` + 0.05 now and, after `delay` seconds, starts it pulsing between
    // `scale` − 0.05 and `scale` + 0.05.
    void animate(engine::Sprite* leaf, float delay, float scale);

    engine::Sprite* getLeaf(Leaf leaf) const { return _leaves[leaf]; }

    bool fadeOnStop = true;

    void setContentSize(const engine::Size& size) override;

protected:
    LoadingView() = default;

private:
    void stopLeaves();

    std::array<engine::Sprite*, 4> _leaves{};
};
