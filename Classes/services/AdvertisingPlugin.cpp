// The placements on screen, the log lines and the listener reports of the advertising back end.
#include "services/AdvertisingPlugin.h"

#include "engine/base/Log.h"

namespace {
bool initialised = false;
AdvertisingPlugin::Listener* listener = nullptr;
std::set<std::string> showing;
} // namespace

void AdvertisingPlugin::init() {
    if (initialised)
        return;
    initialised = true;
    engine::log("ads: ready (nothing is fetched or drawn)");
}

bool AdvertisingPlugin::isInitialised() {
    return initialised;
}

void AdvertisingPlugin::setListener(Listener* newListener) {
    listener = newListener;
}

AdvertisingPlugin::Listener* AdvertisingPlugin::getListener() {
    return listener;
}

void AdvertisingPlugin::show(const std::string& placement) {
    engine::log("ads: show \"%s\"", placement.c_str());
    showing.insert(placement);
    if (listener)
        listener->onAdAction(placement, AdAction::SHOWN);
}

void AdvertisingPlugin::hide(const std::string& placement) {
    engine::log("ads: hide \"%s\"", placement.c_str());
    showing.erase(placement);
    if (listener)
        listener->onAdAction(placement, AdAction::CLOSED);
}

bool AdvertisingPlugin::isShowing(const std::string& placement) {
    return showing.count(placement) > 0;
}

const char* AdvertisingPlugin::actionName(AdAction action) {
    switch (action) {
    case AdAction::SHOWN:
        return "shown";
    case AdAction::CLOSED:
        return "closed";
    }
    return "unknown";
}
