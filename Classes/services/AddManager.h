// The game's entry to advertising: the banner and interstitials through the current back end.
#pragma once

#include "engine/base/Geometry.h"
#include "services/AdsPlugin.h"

#include <memory>
#include <vector>

// Without a back end (before init, or after it failed to load) every show and hide does nothing. The
// game uses the process-wide instance; tests may make their own.
class AddManager : public AdsPlugin::AdsPluginDelegate {
public:
    static AddManager* getInstance();
    AddManager() = default;
    AddManager(const AddManager&) = delete;
    AddManager& operator=(const AddManager&) = delete;
    ~AddManager() override;

    // Makes a NetworkAdsPlugin the back end, unless there is one already.
    void init();
    // Makes `backEnd` the back end in place of the current one (a different advertising service).
    void useBackEnd(std::unique_ptr<AdsPlugin> backEnd);
    AdsPlugin* getBackEnd() const { return _plugin.get(); }

    void showBanner();
    void hideBanner();
    void showInterstitial();
    // The room, in design points, that screens keep free for the banner.
    static engine::Size bannerSize() { return engine::Size(640.0f, 100.0f); }

    // The back end can show nothing: it is detached, and later calls do nothing.
    void failedToLoad() override;

private:
    std::unique_ptr<AdsPlugin> _plugin;
    // Back ends detached while possibly still running (a failure reported from inside one of their own
    // calls); they are kept until the manager goes.
    std::vector<std::unique_ptr<AdsPlugin>> _detached;
};
