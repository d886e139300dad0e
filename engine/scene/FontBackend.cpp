// The installed font back end.
#include "engine/scene/FontBackend.h"

namespace engine {

namespace {
FontBackend* g_backend = nullptr;
}

FontBackend* FontBackend::getInstance() {
    return g_backend;
}

void FontBackend::setInstance(FontBackend* backend) {
    g_backend = backend;
}

} // namespace engine
