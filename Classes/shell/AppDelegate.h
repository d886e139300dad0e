// AppDelegate: the game's entry into the engine: start-up with the menus' root scene, the lifecycle
// reactions and the puzzle the command line opens.
#pragma once

#include "engine/core/Application.h"

#include <string>
#include <vector>

class NavigationScene;

class AppDelegate : public engine::Application {
public:
    // Bits of the drawing surface the game asks for.
    struct SurfaceAttributes {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
        int depthBits = 24, stencilBits = 8;
    };

    // The windowed view of desktop builds.
    static constexpr const char* kWindowTitle = "Tavlin";
    static constexpr float kWindowWidth = 640.0f;
    static constexpr float kWindowHeight = 960.0f;
    static constexpr float kFrameZoomFactor = 1.0f;
    // The design resolution: its width is kept on tall screens, its height on wide ones.
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;
    static constexpr double kFrameInterval = 1.0 / 60.0;
    // The exit status of a run asked to open a puzzle that no installed pack holds.
    static constexpr int kExitUnknownPuzzle = 2;
    // The exit status of a run whose menus could not be built.
    static constexpr int kExitStartFailed = 1;
    // The exit status of a run asked to play a puzzle file that cannot be played.
    static constexpr int kExitBadPuzzleFile = 2;

    // What a run opens over the main menu at start-up.
    enum class StartMode {
        MainMenu,
        Puzzle,       // the installed puzzle set with setStartPuzzle
        Creator,      // the puzzle creator
        FileImporter, // the file importer on a file of the writable folder
        JsonImporter, // the JSON puzzle importer
        OpenFile,     // a puzzle file played in the game scene, kept in the "Opened puzzles" pack
    };
    // The exit status of a run whose data folder another running game holds.
    static constexpr int kExitDataFolderInUse = 3;
    // The exit status of a run whose resource folder lacks the game's resources.
    static constexpr int kExitMissingResources = 2;

    // The game's resources that the folder the engine reads from lacks, by name: the pack index, the font,
    // and the sprite sheet when no resolution folder holds one; empty when all are there. Call once the
    // search paths are set.
    static std::vector<std::string> missingResources(const std::string& resolutionFolder);

    // The resolution folder for a drawing surface of this height in pixels.
    static std::string resolutionFolderForFrameHeight(float height);
    // Pixels per point of a resolution folder ("resources-2x" is 1).
    static float pixelsPerPointOfFolder(const std::string& folder);

    // Opens the puzzle with this identifier at start-up over the main menu; 0 for none.
    void setStartPuzzle(int puzzleIdentifier) {
        _startPuzzle = puzzleIdentifier;
        _startMode = puzzleIdentifier == 0 ? StartMode::MainMenu : StartMode::Puzzle;
    }
    // A developer screen or a puzzle file to open; `argument` is the file name or path where one is needed.
    void setStartMode(StartMode mode, const std::string& argument = "") {
        _startMode = mode;
        _startArgument = argument;
    }
    StartMode getStartMode() const { return _startMode; }
    int getStartPuzzle() const { return _startPuzzle; }
    // 0 unless the run must end with a failure status (an unknown start puzzle).
    int getExitCode() const { return _exitCode; }
    const SurfaceAttributes& getSurfaceAttributes() const { return _surface; }

    // Whether the run has no window (a message meant for the player then goes to the standard error only).
    virtual bool isHeadless() const { return false; }

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // A frame whose height crosses into another resolution folder switches to it: the search order, the
    // content scale and the sprite sheet, so that what is built from then on is sharp on the new screen
    // (pictures already on screen keep theirs).
    void applicationFrameSizeChanged() override;

    // Steps 2 to 8 of the start-up: design resolution, frame interval, search paths, resolution folder,
    // plug-ins and sprite sheet.
    void configureEngine();
    // Looks the start puzzle up among the installed packs and pushes its scene over the root scene, with
    // its pack's lists put behind it; an unknown identifier ends the run with kExitUnknownPuzzle.
    void openStartPuzzle(NavigationScene* root);
    // Pushes the creator, the file importer or the JSON importer over the root scene.
    void openCreatorScreen();
    // Reads and checks the start file, keeps it in the "Opened puzzles" pack and pushes its game scene
    // with the pack's lists behind it. A file that cannot be played leaves the data folder as it was,
    // shows why over the main menu and makes the run end with kExitBadPuzzleFile.
    void openStartFile(NavigationScene* root);
    // Locks the data folder for this run and removes the temporary files that killed saves left there.
    // False (said on the standard error, and on screen by the caller) when another game holds it.
    bool takeDataFolder();

    const std::string& getResolutionFolder() const { return _resolutionFolder; }

private:
    // Points the search order, the content scale and the sprite frames at `folder`.
    void useResolutionFolder(const std::string& folder);

    SurfaceAttributes _surface;
    std::string _resolutionFolder;
    int _startPuzzle = 0;
    StartMode _startMode = StartMode::MainMenu;
    std::string _startArgument;
    int _exitCode = 0;
};
