// The interface of the game's advertising back end and of the delegate it reports failures to.
#pragma once

class AdsPlugin {
public:
    // Told when the back end can show nothing any more.
    class AdsPluginDelegate {
    public:
        virtual ~AdsPluginDelegate() = default;
        virtual void failedToLoad() {}
    };

    AdsPlugin() = default;
    AdsPlugin(const AdsPlugin&) = delete;
    AdsPlugin& operator=(const AdsPlugin&) = delete;
    virtual ~AdsPlugin() = default;

    virtual bool bannerLoaded() = 0;
    virtual bool interstitialLoaded() = 0;
    virtual void showInterstitial() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    // Not owned; nullptr for none.
    void setDelegate(AdsPluginDelegate* newDelegate) { _delegate = newDelegate; }
    AdsPluginDelegate* getDelegate() const { return _delegate; }

protected:
    AdsPluginDelegate* _delegate = nullptr;
};
