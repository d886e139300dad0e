// Start-up: the view, design resolution, frame interval, search paths, resolution folder, plug-ins and
// sprite sheet; the root scene of the menus; the lifecycle reactions; the puzzle the command line asks for.
#include "shell/AppDelegate.h"

#include "creator/CreateGameScene.h"
#include "creator/FileGameCrator.h"
#include "creator/JsonPuzzleImporter.h"
#include "game/GameScene.h"
#include "kit/SaveFailureNotice.h"
#include "menus/MainMenuViewController.h"
#include "menus/MenuDestinations.h"
#include "model/MatrixSize.h"
#include "services/AddManager.h"
#include "services/AnalyticsPlugin.h"
#include "services/PluginHost.h"
#include "services/SceneNavigator.h"
#include "services/SoundManager.h"
#include "shell/MainAssembly.h"
#include "shell/NavigationScene.h"
#include "storage/FileLevelDatasource.h"
#include "storage/FileReader.h"
#include "storage/PuzzlePackParser.h"
#include "storage/SaveProblems.h"
#include "themes/ColorTheme.h"
#include "tools/creator/OpenedPuzzles.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/io/FileIO.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

using namespace engine;

namespace {

const char* const kFontName = "Bariol_Bold.otf";
const char* const kPackIndexFile = "LevelPacks.plist";

const char* const kDataFolderInUse = "Tavlin is already running on this data folder";
// The log file in the data folder and the size past which it is moved aside (one older file is kept).
const char* const kLogFileName = "tavlin.log";
constexpr std::size_t kLogFileBytes = std::size_t{1024} * 1024;

// A plain message screen in the theme's colours, by day or at night.
void addMessageBackground(Scene* scene, const Size& size) {
    ColorTheme* theme = MainAssembly::getInstance()->getTheme();
    const Color4B back =
        theme->nightMode ? theme->getBackgroundGradientStart() : theme->getBackgroundGradientEnd();
    scene->addChild(LayerColor::create(Color4B(back.r, back.g, back.b, 255), size.width, size.height));
}

Color4B messageTextColor() {
    return MainAssembly::getInstance()->getTheme()->getListTitleColor();
}

// The screen of a run that found its data folder held by another game: what happened, and Escape quits.
Scene* makeDataFolderInUseScene(const std::string& folder) {
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getWinSize();
    addMessageBackground(scene, size);
    Label* message =
        Label::createWithTTF(std::string(kDataFolderInUse) + ".\n\n" + folder +
                                 "\n\nThis window closes without touching it.\nEscape quits.",
                             kFontName, 30.0f, Size(size.width - 80.0f, 0.0f), TextHAlignment::CENTER);
    message->setTextColor(messageTextColor());
    message->setPosition(Vec2(size.width * 0.5f, size.height * 0.55f));
    scene->addChild(message);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode code, EventKeyboard*) {
        if (code == KeyCode::ESCAPE || code == KeyCode::BACK)
            Director::getInstance()->end();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

// The puzzle with this identifier among the shipped packs; identifier 0 when none has it.
LevelParameters shippedPuzzle(int puzzleIdentifier) {
    for (const auto& entry : bundleValueMap(kPackIndexFile)) {
        if (!entry.second.isString())
            continue;
        PuzzlePack pack = PuzzlePackParser::createFromMap(bundleValueMap(entry.second.asString()));
        for (const LevelParameters& puzzle : pack.puzzles)
            if (puzzle.puzzleIdentifier == puzzleIdentifier)
                return puzzle;
    }
    return LevelParameters();
}

void pushGameScene(const LevelParameters& puzzle) {
    GameScene* scene = MenuDestinations::createSceneForPuzzle(FileLevelDatasource::getInstance(), puzzle,
                                                              MainAssembly::getInstance()->getTheme());
    if (scene == nullptr) {
        logError("\nthe game scene of puzzle %d could not be built", puzzle.puzzleIdentifier);
        return;
    }
    SceneNavigator::getInstance()->pushScene(scene);
}

// A plain screen that says why a file cannot be played; Escape (or a tap) goes back to the main menu.
Scene* makeMessageScene(const std::string& text) {
    Scene* scene = Scene::create();
    const Size size = Director::getInstance()->getWinSize();
    addMessageBackground(scene, size);
    Label* label =
        Label::createWithTTF(text, kFontName, 28.0f, Size(size.width - 120.0f, 0.0f), TextHAlignment::CENTER);
    label->setTextColor(messageTextColor());
    label->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    scene->addChild(label);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode code, EventKeyboard*) {
        if (code == KeyCode::ESCAPE || code == KeyCode::BACK)
            SceneNavigator::getInstance()->popScene();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

} // namespace

std::string AppDelegate::resolutionFolderForFrameHeight(float height) {
    if (height < 481.0f)
        return "resources-1x";
    if (height < 1137.0f)
        return "resources-2x";
    if (height < 2047.0f)
        return "resources-3x";
    return "resources-4x";
}

float AppDelegate::pixelsPerPointOfFolder(const std::string& folder) {
    if (folder == "resources-1x")
        return 0.5f;
    if (folder == "resources-3x")
        return 1.5f;
    if (folder == "resources-4x")
        return 2.0f;
    return 1.0f;
}

void AppDelegate::initSurfaceAttributes() {
    _surface = SurfaceAttributes{8, 8, 8, 8, 24, 8};
}

void AppDelegate::configureEngine() {
    Director* director = Director::getInstance();
    // The platform has opened the kWindowTitle view of kWindowWidth × kWindowHeight already.
    director->setDesignResolutionSize(Size(kDesignWidth, kDesignHeight));
    director->setAnimationInterval(kFrameInterval);
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath("res");
    files->addSearchPath("res/Sounds");
    files->addSearchPath("res/Licenses");
    const std::string folder = resolutionFolderForFrameHeight(director->getFrameSize().height);
    PluginHost::initWithBuildSettings();
    AnalyticsPlugin::init();
    useResolutionFolder(folder);
    Label::setDefaultFontName(kFontName);
}

void AppDelegate::useResolutionFolder(const std::string& folder) {
    FileUtils* files = FileUtils::getInstance();
    _resolutionFolder = folder;
    files->setSearchResolutionsOrder({folder});
    Director::getInstance()->setContentScaleFactor(pixelsPerPointOfFolder(folder));
    const std::string sheet = files->fullPathForFilename("SpriteSheet.plist");
    // The frames of another folder replace the old ones; sprites made from those keep them.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.empty() ? "SpriteSheet.plist" : sheet);
}

void AppDelegate::applicationFrameSizeChanged() {
    const std::string folder = resolutionFolderForFrameHeight(Director::getInstance()->getFrameSize().height);
    if (folder == _resolutionFolder)
        return;
    log("\nthe screen is now %g pixels high: pictures from %s",
        static_cast<double>(Director::getInstance()->getFrameSize().height), folder.c_str());
    useResolutionFolder(folder);
}

std::vector<std::string> AppDelegate::missingResources(const std::string& resolutionFolder) {
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> missing;
    if (files->fullPathForFilename(kPackIndexFile).empty())
        missing.emplace_back(kPackIndexFile);
    // Another resolution folder's sheet will do: the pictures come out larger or smaller, not blank.
    bool sheet = !files->fullPathForFilename("SpriteSheet.plist").empty();
    for (const char* folder : {"resources-1x", "resources-2x", "resources-3x", "resources-4x"})
        sheet = sheet || files->isFileExist(files->getResourceRoot() + folder + "/SpriteSheet.plist");
    if (!sheet)
        missing.push_back("SpriteSheet.plist (" + resolutionFolder + ")");
    if (Label::fullPathForFont(kFontName).empty())
        missing.emplace_back(kFontName);
    return missing;
}

bool AppDelegate::takeDataFolder() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->lockWritableFolder()) {
        std::fprintf(stderr, "tavlin: %s (%s); this run quits without touching it\n", kDataFolderInUse,
                     files->getWritablePath().c_str());
        return false;
    }
    const std::string problem = SaveProblems::folderProblem(files->getWritablePath());
    if (!problem.empty()) {
        // Said once, here; the log file cannot be kept there either.
        SaveProblems::noteUnusableFolder(files->getWritablePath(), problem);
        return true;
    }
    removeLeftoverTemporaryFiles(files->getWritablePath());
    if (!engine::setLogFile(files->getWritablePath() + kLogFileName, kLogFileBytes))
        engine::logWarning("the log file %s%s cannot be written; the log goes to the console alone",
                           files->getWritablePath().c_str(), kLogFileName);
    return true;
}

bool AppDelegate::applicationDidFinishLaunching() {
    configureEngine();
    // A wrong resource folder would show a blank screen: said, and the run ends before it touches the
    // player's files.
    const std::vector<std::string> missing = missingResources(_resolutionFolder);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "tavlin: the resource folder %s lacks the game's resources: %s\n",
                     FileUtils::getInstance()->getResourceRoot().c_str(), names.c_str());
        _exitCode = kExitMissingResources;
        Director::getInstance()->end();
        return true;
    }
    // Before anything reads or writes the player's files (the main menu sets them up as it is built): a
    // second game on the same folder would lose the first one's saves.
    const bool folderTaken = takeDataFolder();
    if (!folderTaken) {
        _exitCode = kExitDataFolderInUse;
        Scene* message = makeDataFolderInUseScene(FileUtils::getInstance()->getWritablePath());
        SceneNavigator::getInstance()->setRootScene(message);
        Director::getInstance()->runWithScene(message);
        if (isHeadless())
            Director::getInstance()->end();
        return true;
    }
    ColorTheme* theme = MainAssembly::getInstance()->getTheme();
    LevelDataSource* dataSource = FileLevelDatasource::getInstance();
    NavigationScene* root = NavigationScene::createWithTheme(dataSource, theme);
    if (root == nullptr) {
        logError("\nthe menus could not be built");
        _exitCode = kExitStartFailed;
        Director::getInstance()->end();
        return true;
    }
    SceneNavigator::getInstance()->setRootScene(root);
    SaveFailureNotice::watch();
    SoundManager::setup();
    AddManager::getInstance()->init();
    Director::getInstance()->runWithScene(root);
    switch (_startMode) {
    case StartMode::Puzzle:
        openStartPuzzle(root);
        break;
    case StartMode::Creator:
    case StartMode::FileImporter:
    case StartMode::JsonImporter:
        openCreatorScreen();
        break;
    case StartMode::OpenFile:
        openStartFile(root);
        break;
    case StartMode::MainMenu:
        break;
    }
    return true;
}

void AppDelegate::openCreatorScreen() {
    const std::string fileName = _startArgument;
    CreateGameScene::CreatorFactory factory;
    if (_startMode == StartMode::FileImporter) {
        factory = [fileName](LevelDataSource* source, ColorTheme* theme) -> GameCreator* {
            return FileGameCrator::createWith(source, theme, fileName);
        };
    } else if (_startMode == StartMode::JsonImporter) {
        factory = [](LevelDataSource* source, ColorTheme* theme) -> GameCreator* {
            return JsonPuzzleImporter::createWith(source, theme);
        };
    }
    CreateGameScene* scene = CreateGameScene::createWith(FileLevelDatasource::getInstance(),
                                                         MainAssembly::getInstance()->getTheme(), factory);
    if (scene == nullptr) {
        logError("\nthe creator scene could not be built");
        return;
    }
    SceneNavigator::getInstance()->pushScene(scene);
}

void AppDelegate::openStartFile(NavigationScene* root) {
    // The main menu set the data folder up while the root scene was built.
    const OpenedPuzzles::Result opened = OpenedPuzzles::read(_startArgument, MatrixSize::kMaxBoardSide);
    std::string failure = opened.message;
    LevelParameters kept;
    if (opened.ok) {
        PuzzlePack pack = FileReader::getPackForId(OpenedPuzzles::kPackIdentifier);
        if (pack.identifier != OpenedPuzzles::kPackIdentifier)
            pack = OpenedPuzzles::emptyPack();
        bool added = false;
        if (!OpenedPuzzles::addToPack(pack, opened.puzzle, kept, added))
            failure = std::string("the \"") + OpenedPuzzles::kPackName + "\" pack is full";
        else if (added && !FileReader::savePack(pack))
            logWarning(
                "\nthe opened puzzle could not be kept in the data folder; it is played without saving");
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "tavlin: %s\n", failure.c_str());
        logError("\ncannot play %s: %s", _startArgument.c_str(), failure.c_str());
        _exitCode = kExitBadPuzzleFile;
        SceneNavigator::getInstance()->pushScene(
            makeMessageScene("This puzzle cannot be played:\n" + failure + "\n\nEscape goes back."));
        return;
    }
    log("\nplaying %s as puzzle %d of the opened puzzles", _startArgument.c_str(), kept.puzzleIdentifier);
    pushGameScene(kept);
    // Leaving the puzzle lands on the opened puzzles' list.
    if (root != nullptr)
        root->getMainMenu()->rebuildStackUnder(kept);
}

void AppDelegate::openStartPuzzle(NavigationScene* root) {
    // The main menu set the data folder up while the root scene was built. Looked up at once, so that the
    // puzzle is on screen from the first frames and an unknown identifier ends the run before any frame;
    // the scene's data source loads its own copy.
    for (const PuzzlePack& pack : FileReader::getAllPacks()) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            if (puzzle.puzzleIdentifier == _startPuzzle) {
                pushGameScene(puzzle);
                // Leaving the puzzle lands on its pack's puzzle list, as after Resume.
                if (root != nullptr)
                    root->getMainMenu()->rebuildStackUnder(puzzle);
                return;
            }
        }
    }
    // A data folder that could not be set up (read-only, full) still plays the shipped puzzle; its saves
    // fail and are logged.
    LevelParameters shipped = shippedPuzzle(_startPuzzle);
    if (shipped.puzzleIdentifier == _startPuzzle) {
        logWarning("\npuzzle %d is not installed in the data folder; playing the shipped copy", _startPuzzle);
        pushGameScene(shipped);
        return;
    }
    std::fprintf(stderr, "tavlin: no installed puzzle has the identifier %d\n", _startPuzzle);
    _exitCode = kExitUnknownPuzzle;
    Director::getInstance()->end();
}

void AppDelegate::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    AnalyticsPlugin::endSession();
    director->getAudioEngine()->pauseBackgroundMusic();
    director->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterBackground");
}

void AppDelegate::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    AnalyticsPlugin::startSession();
    director->getAudioEngine()->resumeBackgroundMusic();
    director->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterForeground");
}
