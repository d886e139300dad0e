// A headless run of the real program plays a shipped pack-2 puzzle to its victory with the board
// commands of the script language (color, cell, stroke), and the victory is found in the saved pack.
#include "support/PlatformTestSupport.h"

#include "model/LevelParameters.h"
#include "storage/PuzzlePackParser.h"

#include "engine/io/Plist.h"
#include "engine/platform/sdl/SDLImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

const std::string kProgram = std::string(TAVLIN_BINARY_DIR) + "/tavlin";
const std::string kResources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

LevelParameters puzzleIn(const std::string& packFile, int puzzleIdentifier) {
    const PuzzlePack pack = PuzzlePackParser::createFromMap(engine::plist::readDictionary(packFile));
    for (const LevelParameters& p : pack.puzzles)
        if (p.puzzleIdentifier == puzzleIdentifier)
            return p;
    return LevelParameters();
}

// Every run of every row: a colour choice when the colour changes, then a tap for one cell or a stroke.
std::string solvingCommands(const Matrix& solution, int& lastLine) {
    std::ostringstream script;
    int paint = 0;
    for (int r = 0; r < solution.rows; ++r) {
        for (int c = 0; c < solution.columns;) {
            const int value = solution[r][c];
            int end = c;
            while (end + 1 < solution.columns && solution[r][end + 1] == value)
                ++end;
            if (value != 0) {
                if (value != paint)
                    script << "color " << value << "\n";
                paint = value;
                if (end == c)
                    script << "cell " << r << " " << c << "\n";
                else
                    script << "stroke " << r << " " << c << " " << r << " " << end << "\n";
            }
            c = end + 1;
        }
        if (r == 1)
            lastLine = static_cast<int>(script.str().size());
    }
    return script.str();
}

TEST(LevelScript, AHeadlessScriptSolvesAPack2PuzzleWithCellsAndStrokes) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram << " is built with the tests";
    const LevelParameters heart = puzzleIn(kResources + "pack_2.plist", 2001);
    ASSERT_EQ(heart.puzzleIdentifier, 2001) << "pack 2 is built into " << kResources;

    const std::string folder = sdltest::freshFolder("LevelScript");
    const std::string data = folder + "data/";
    std::filesystem::create_directories(data);
    // The first-use cards have been seen already, so nothing covers the board.
    sdltest::writeText(data + "UserDefault.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>UserDefaultsTutorialMultiColor</key><true/><key>UserDefaultsTutorialZoom</key><true/>
<key>UserDefaultsTutorialX</key><true/><key>UserDefaultsTutorialHint</key><true/>
</dict></plist>)");

    int firstRowsEnd = 0;
    const std::string moves = solvingCommands(heart.data, firstRowsEnd);
    const std::string script = "# the puzzle opens once the data folder is set up\n"
                               "wait 1\n"
                               "screenshot " +
                               folder + "level-1-start.png\n" +
                               moves.substr(0, static_cast<std::size_t>(firstRowsEnd)) + "screenshot " +
                               folder + "level-2-two-rows.png\n" +
                               moves.substr(static_cast<std::size_t>(firstRowsEnd)) +
                               "wait 0.3\n"
                               "screenshot " +
                               folder +
                               "level-3-solved.png\n"
                               "wait 2\n"
                               "screenshot " +
                               folder +
                               "level-4-after-victory.png\n"
                               "quit\n";
    sdltest::writeText(folder + "solve.txt", script);

    const std::string out = folder + "stdout.txt", err = folder + "stderr.txt";
    const std::string command = kProgram + " --headless --verbose --seed 3 --puzzle 2001 --script " + folder +
                                "solve.txt --resources " + kResources + " --data-dir " + data + " >" + out +
                                " 2>" + err;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << readAll(out) << readAll(err);

    // The game scene stored the victory: the puzzle is completed in the player's pack, with its picture.
    const LevelParameters saved = puzzleIn(data + "pack_2.plist", 2001);
    ASSERT_EQ(saved.puzzleIdentifier, 2001) << readAll(out);
    EXPECT_TRUE(saved.completed) << readAll(out);
    EXPECT_TRUE(std::filesystem::exists(data + "puzz2001.png"));
    EXPECT_NE(readAll(out).find("LevelFinished"), std::string::npos) << readAll(out);

    for (const char* shot :
         {"level-1-start.png", "level-2-two-rows.png", "level-3-solved.png", "level-4-after-victory.png"}) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
        EXPECT_TRUE(engine::readImage(folder + shot, w, h, rgba)) << shot;
        EXPECT_EQ(w, 640) << shot;
    }
}

TEST(LevelScript, BoardCommandsCheckTheirArguments) {
    const std::string folder = sdltest::freshFolder("LevelScriptErrors");
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c :
         {Case{"stroke 1 2 3 4", "a stroke runs along one row or one column"},
          Case{"cell 1", "usage: cell R C"}, Case{"cell -1 2", "rows and columns count from 0"},
          Case{"color 0", "paint values are 1"}}) {
        sdltest::writeText(folder + "bad.txt", std::string("wait 0.1\n") + c.line + "\n");
        const std::string err = folder + "stderr.txt";
        const std::string command = kProgram + " --headless --script " + folder + "bad.txt --resources " +
                                    kResources + " --data-dir " + folder + "data >/dev/null 2>" + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.line;
        EXPECT_NE(readAll(err).find(c.message), std::string::npos) << c.line << ": " << readAll(err);
        EXPECT_NE(readAll(err).find("bad.txt:2:"), std::string::npos) << readAll(err);
    }
}

// A data folder in which every first-use card has been seen, so nothing covers the board.
std::string dataFolderWithCardsSeen(const std::string& folder) {
    const std::string data = folder + "data/";
    std::filesystem::create_directories(data);
    sdltest::writeText(data + "UserDefault.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>UserDefaultsTutorialMultiColor</key><true/><key>UserDefaultsTutorialZoom</key><true/>
<key>UserDefaultsTutorialX</key><true/><key>UserDefaultsTutorialHint</key><true/>
</dict></plist>)");
    return data;
}

struct RunResult {
    int exitCode = -1;
    std::string err;
};

// The program in `folder` as its working folder, on puzzle 2001.
RunResult runIn(const std::string& folder, const std::string& arguments) {
    const std::string err = folder + "stderr.txt";
    const std::string command = "cd " + folder + " && " + kProgram + " --headless --seed 3 --puzzle 2001 " +
                                arguments + " --resources " + kResources + " --data-dir " +
                                dataFolderWithCardsSeen(folder) + " >/dev/null 2>" + err;
    const int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readAll(err);
    return r;
}

TEST(LevelScript, AScriptPathIsRelativeToTheWorkingFolder) {
    const std::string folder = sdltest::freshFolder("LevelScriptRelative");
    sdltest::writeText(folder + "run.txt", "wait 0.5\ncell 0 0\nscreenshot shot.png\nquit\n");
    const RunResult r = runIn(folder, "--script run.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot read the script"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(folder + "shot.png"));
}

TEST(LevelScript, ABoardCommandThatFindsNothingFailsTheRunAtItsLine) {
    const std::string folder = sdltest::freshFolder("LevelScriptDrifted");
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c : {Case{"cell 99 99", "run.txt:3: cell 99 99: nothing on screen there"},
                          Case{"color 42", "run.txt:3: color 42: nothing on screen there"},
                          Case{"stroke 0 0 0 40", "run.txt:3: stroke: no board cell 0 7 on screen"}}) {
        std::filesystem::remove(folder + "after.png");
        sdltest::writeText(folder + "run.txt", std::string("wait 0.5\n# the positions drifted\n") + c.line +
                                                   "\nscreenshot after.png\nquit\n");
        const RunResult r = runIn(folder, "--script " + folder + "run.txt");
        EXPECT_EQ(r.exitCode, 1) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder + "after.png")) << c.line << ": the run stops there";
    }
}

TEST(LevelScript, ChoosingAColourThatFitsLeavesThePickerWhereThePlayerSeesIt) {
    // Puzzle 2001 has two colours and the cross: every button fits, nothing scrolls.
    const std::string folder = sdltest::freshFolder("LevelScriptFewColours");
    sdltest::writeText(folder + "run.txt",
                       "wait 0.5\nscreenshot before.png\ncolor 3\nframes 2\nscreenshot after.png\nquit\n");
    const RunResult r = runIn(folder, "--script " + folder + "run.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    std::vector<unsigned char> before, after;
    ASSERT_TRUE(engine::readImage(folder + "before.png", w, h, before));
    ASSERT_TRUE(engine::readImage(folder + "after.png", w2, h2, after));
    ASSERT_EQ(w, w2);
    ASSERT_EQ(h, h2);
    // The undo and hint buttons at the bar's left end look as before: no colour slid under them.
    int changed = 0;
    for (int y = h - 130; y < h - 10; ++y)
        for (int x = 32; x < 210; ++x)
            for (int k = 0; k < 4; ++k) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                       static_cast<std::size_t>(x)) *
                                          4 +
                                      static_cast<std::size_t>(k);
                if (before[i] != after[i])
                    ++changed;
            }
    EXPECT_EQ(changed, 0);
}

// The same runs played with the keys alone: arrows to the run's first cell, the colour's digit (its place
// among the picker's colours), then Space held while the arrows walk along the run.
std::string keyboardCommands(const LevelParameters& puzzle) {
    std::vector<int> colours;
    for (const auto& entry : puzzle.colorMap)
        if (entry.first >= 2)
            colours.push_back(entry.first);
    const Matrix& solution = puzzle.data;
    std::ostringstream script;
    // The first arrow shows the cursor on the top-left cell.
    script << "key up\n";
    int row = solution.rows - 1, column = 0, paint = 0;
    for (int r = 0; r < solution.rows; ++r) {
        for (int c = 0; c < solution.columns;) {
            const int value = solution[r][c];
            int end = c;
            while (end + 1 < solution.columns && solution[r][end + 1] == value)
                ++end;
            if (value != 0) {
                for (; row > r; --row)
                    script << "key down\n";
                for (; row < r; ++row)
                    script << "key up\n";
                for (; column > c; --column)
                    script << "key left\n";
                for (; column < c; ++column)
                    script << "key right\n";
                if (value != paint) {
                    const auto place = std::find(colours.begin(), colours.end(), value) - colours.begin();
                    script << "key " << place + 1 << "\n";
                    paint = value;
                }
                script << "keydown space\n";
                for (; column < end; ++column)
                    script << "key right\n";
                script << "keyup space\nframes 1\n";
            }
            c = end + 1;
        }
    }
    return script.str();
}

TEST(LevelScript, AWideWindowPlaysAPuzzleToItsVictoryWithTheKeyboardAlone) {
    const LevelParameters heart = puzzleIn(kResources + "pack_2.plist", 2001);
    ASSERT_EQ(heart.puzzleIdentifier, 2001);
    ASSERT_LE(heart.colorMap.size(), 11u) << "every colour has a digit";
    const std::string folder = sdltest::freshFolder("LevelScriptKeyboard");
    sdltest::writeText(folder + "keys.txt", "wait 0.5\n" + keyboardCommands(heart) + "wait 0.3\nscreenshot " +
                                                folder + "solved.png\nquit\n");
    const RunResult r = runIn(folder, "--window 1280x720 --script " + folder + "keys.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const LevelParameters saved = puzzleIn(folder + "data/pack_2.plist", 2001);
    EXPECT_TRUE(saved.completed) << "the victory is stored";
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(engine::readImage(folder + "solved.png", w, h, rgba));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

} // namespace
