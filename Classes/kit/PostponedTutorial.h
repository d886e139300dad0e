// PostponedTutorial: when the four first-use cards (hints, zooming, several colours, crossing out) may
// appear, and which of them have been shown.
#pragma once

extern const char* const UserDefaultsTutorialHint;
extern const char* const UserDefaultsTutorialZoom;
extern const char* const UserDefaultsTutorialMultiColor;
extern const char* const UserDefaultsTutorialX;

// Each card is shown once: showing it stores its key and puts the card on top of the running scene.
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

private:
    static void showCard(const char* key, const char* pictureFile);
};
