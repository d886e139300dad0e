// PostponedTutorial: when the four first-use cards (hints, zooming, several colours, crossing out) may
// appear, and which of them have been shown.
#pragma once

namespace engine {
class Scene;
}

extern const char* const UserDefaultsTutorialHint;
extern const char* const UserDefaultsTutorialZoom;
extern const char* const UserDefaultsTutorialMultiColor;
extern const char* const UserDefaultsTutorialX;

// Each card is shown once: showing it stores its key and puts the card on top of the running scene.
// While a finger is down the card waits until every finger is up, so the stroke or tap that was under
// way ends as it would have without the card.
// While `allowTutorial` is false (a tutorial puzzle is on screen) no card is shown and no key is stored,
// so the card can still come later.
class PostponedTutorial {
public:
    static bool allowTutorial;

    static bool hasShownHintTutorial();
    static bool hasShownZoomTutorial();
    static bool hasShownMultiocolorTutorial();
    static bool hasShownXTutorial();

    static void showHintTutorial();
    static void showZoomTutorial();
    static void showMulticolorTutorial();
    static void showXTutorial();
    // Whether a card waits for the fingers to lift.
    static bool isWaiting();

private:
    static void showCard(const char* key, const char* pictureFile);
    static void waitForFingers(const char* key, const char* pictureFile, engine::Scene* scene);
};
