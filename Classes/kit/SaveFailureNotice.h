// SaveFailureNotice: the strip that tells the player their progress is not being saved.
#pragma once

#include "engine/scene/LayerColor.h"

#include <string>

namespace engine {
class Label;
class Scene;
} // namespace engine

// A dark red strip along the top of the visible area reading "Progress can't be saved: REASON". It
// takes no touches: play goes on below it. `watch()` keeps one notice on whichever scene is running
// while the saves fail and removes it once a write works again.
class SaveFailureNotice : public engine::LayerColor {
public:
    static constexpr int kZOrder = 100000;
    static constexpr float kHeight = 56.0f;

    static SaveFailureNotice* create();
    bool init() override;

    // "Progress can't be saved: " followed by `reason`.
    static std::string textFor(const std::string& reason);
    void setReason(const std::string& reason);
    const std::string& getText() const;
    // Spans the top of the visible area of its parent scene.
    void layoutOnScreen();

    // Starts the per-frame check of the saves (once; later calls change nothing).
    static void watch();
    // One check: the notice shown on `scene`, moved there or removed as the saves' state says.
    static void update(engine::Scene* scene);
    // The notice now on screen, or nullptr.
    static SaveFailureNotice* current();

protected:
    SaveFailureNotice() = default;

private:
    engine::Label* _label = nullptr;
};
