// The game's entry into the engine: start-up sequence, lifecycle reactions, and the start screen.
#pragma once

#include "engine/core/Application.h"

#include <string>

class TavlinApplication : public engine::Application {
public:
    // The resolution folder for a drawing surface of this height in pixels.
    static std::string resolutionFolderForFrameHeight(float height);
    // Pixels per point of a resolution folder ("resources-2x" is 1).
    static float pixelsPerPointOfFolder(const std::string& folder);

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
