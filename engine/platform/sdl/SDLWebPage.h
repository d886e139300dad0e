// The browser page around the game: the canvas's size, frame timings, the end of the game, and whether
// this tab holds the data folder (the page's own lock across tabs); empty outside the browser build.
#pragma once

#ifdef __EMSCRIPTEN__

namespace engine {

class SDLWebPage {
public:
    // The canvas's size in CSS pixels (at least 1 × 1).
    static void canvasSize(int& wide, int& high);
    // Hands the page the time one frame of the loop took, in milliseconds.
    static void frameDone(double milliseconds);
    // Tells the page that the game has quit and its loop has stopped.
    static void gameEnded();
    // False when another tab of the same site holds the data folder.
    static bool holdsDataFolder();
};

} // namespace engine

#endif
