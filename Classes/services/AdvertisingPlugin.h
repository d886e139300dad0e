// The advertising back end of this game: named placements shown and hidden, drawing nothing.
#pragma once

#include <set>
#include <string>

// It fetches nothing and draws nothing; each call is written to the log and reported to the listener as
// the action it stands for, so the game's advertising flow can be followed in a run's output.
class AdvertisingPlugin {
public:
    enum class AdAction { SHOWN, CLOSED };

    // The plug-in's listener for advertisement and reward actions; both do nothing by default.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onAdAction(const std::string& /*placement*/, AdAction /*action*/) {}
        virtual void onRewardAction(const std::string& /*placement*/, const std::string& /*currency*/,
                                    float /*amount*/, bool /*succeeded*/) {}
    };

    static void init();
    static bool isInitialised();
    // Not owned; nullptr for none.
    static void setListener(Listener* listener);
    static Listener* getListener();
    static void show(const std::string& placement);
    static void hide(const std::string& placement);
    // Whether `placement` was shown and not hidden since.
    static bool isShowing(const std::string& placement);
    static const char* actionName(AdAction action);
};
