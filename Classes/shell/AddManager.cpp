// Forwarding to the advertising back end, and detaching it when it fails to load.
#include "shell/AddManager.h"

#include "engine/base/Log.h"
#include "shell/NetworkAdsPlugin.h"

AddManager* AddManager::getInstance() {
    static AddManager* instance = new AddManager();
    return instance;
}

AddManager::~AddManager() {
    if (plugin)
        plugin->setDelegate(nullptr);
}

void AddManager::init() {
    if (plugin) {
        engine::log("\nAddManager: already has an advertising back end");
        return;
    }
    useBackEnd(std::make_unique<NetworkAdsPlugin>());
}

void AddManager::useBackEnd(std::unique_ptr<AdsPlugin> backEnd) {
    if (plugin) {
        plugin->setDelegate(nullptr);
        detached.push_back(std::move(plugin));
    }
    plugin = std::move(backEnd);
    if (plugin)
        plugin->setDelegate(this);
}

void AddManager::showBanner() {
    if (plugin)
        plugin->showBanner();
}

void AddManager::hideBanner() {
    if (plugin)
        plugin->hideBanner();
}

void AddManager::showInterstitial() {
    if (plugin)
        plugin->showInterstitial();
}

void AddManager::failedToLoad() {
    if (!plugin)
        return;
    engine::log("\nAddManager: the advertising back end failed to load; no more advertisements");
    plugin->setDelegate(nullptr);
    detached.push_back(std::move(plugin));
}
