// SDLWebPage: the calls into the page script (web/tavlin-pre.js) and the data folder's lock across tabs.
#include "engine/platform/sdl/SDLWebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cerrno>
#include <cmath>

namespace engine {

void SDLWebPage::canvasSize(int& wide, int& high) {
    double cssWide = 0.0, cssHigh = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWide, &cssHigh);
    wide = cssWide >= 1.0 ? static_cast<int>(std::lround(cssWide)) : 1;
    high = cssHigh >= 1.0 ? static_cast<int>(std::lround(cssHigh)) : 1;
}

void SDLWebPage::frameDone(double milliseconds) {
    EM_ASM(
        {
            if (Module["tavlinFrameDone"])
                Module["tavlinFrameDone"]($0);
        },
        milliseconds);
}

void SDLWebPage::gameEnded() {
    EM_ASM({
        if (Module["tavlinEnded"])
            Module["tavlinEnded"]();
    });
}

bool SDLWebPage::holdsDataFolder() {
    return MAIN_THREAD_EM_ASM_INT({ return Module["tavlinHoldsDataFolder"] ? 1 : 0; }) != 0;
}

} // namespace engine

// The C library's flock pretends to lock; the browser build links every call of it here instead (the
// linker's --wrap=flock): the folder is taken when this tab holds the page's lock, so that a second tab
// finds it in use exactly as a second program does.
extern "C" int __wrap_flock(int fd, int operation) {
    static_cast<void>(fd);
    static_cast<void>(operation);
    if (engine::SDLWebPage::holdsDataFolder())
        return 0;
    errno = EWOULDBLOCK;
    return -1;
}

#endif
