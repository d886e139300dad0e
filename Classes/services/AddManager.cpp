// Forwarding to the advertising back end, and detaching it when it fails to load.
#include "services/AddManager.h"

#include "engine/base/Log.h"
#include "services/NetworkAdsPlugin.h"

AddManager* AddManager::getInstance() {
    static AddManager* instance = new AddManager();
    return instance;
}

AddManager::~AddManager() {
    if (_plugin)
        _plugin->setDelegate(nullptr);
}

void AddManager::init() {
    if (_plugin) {
        engine::log("\nAddManager: already has an advertising back end");
        return;
    }
    useBackEnd(std::make_unique<NetworkAdsPlugin>());
}

void AddManager::useBackEnd(std::unique_ptr<AdsPlugin> backEnd) {
    if (_plugin) {
        _plugin->setDelegate(nullptr);
        _detached.push_back(std::move(_plugin));
    }
    _plugin = std::move(backEnd);
    if (_plugin)
        _plugin->setDelegate(this);
}

void AddManager::showBanner() {
    if (_plugin)
        _plugin->showBanner();
}

void AddManager::hideBanner() {
    if (_plugin)
        _plugin->hideBanner();
}

void AddManager::showInterstitial() {
    if (_plugin)
        _plugin->showInterstitial();
}

void AddManager::failedToLoad() {
    if (!_plugin)
        return;
    engine::log("\nAddManager: the advertising back end failed to load; no more advertisements");
    _plugin->setDelegate(nullptr);
    _detached.push_back(std::move(_plugin));
}
