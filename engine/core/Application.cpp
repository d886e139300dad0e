// The application instance and its lifecycle transitions.
#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
    if (currentApplication)
        logWarning("Application: a second application replaces the first");
    currentApplication = this;
}

Application::~Application() {
    if (currentApplication == this)
        currentApplication = nullptr;
}

Application* Application::getInstance() {
    return currentApplication;
}

bool Application::launch() {
    initSurfaceAttributes();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    if (_inBackground)
        return;
    _inBackground = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!_inBackground)
        return;
    _inBackground = false;
    applicationWillEnterForeground();
}

} // namespace engine
