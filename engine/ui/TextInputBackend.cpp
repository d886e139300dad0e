// The process-wide text entry back end.
#include "engine/ui/TextInputBackend.h"

namespace engine {

namespace {
TextInputBackend* s_backend = nullptr;
} // namespace

TextInputBackend* TextInputBackend::getInstance() {
    return s_backend;
}

void TextInputBackend::setInstance(TextInputBackend* backend) {
    s_backend = backend;
}

} // namespace engine
