// The script parser's errors and the frame-by-frame timing of each command.
#include "engine/platform/sdl/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

// Records what the script does, each line prefixed with the frame it happened in.
class RecordingHost : public ScriptHost {
public:
    int frame = 0;
    std::vector<std::string> calls;
    bool quitAsked = false;

    float frameStep() const override { return 1.0f / 60.0f; }
    void touchDown(int id, const Vec2& p) override { add("down", id, p); }
    void touchMove(int id, const Vec2& p) override { add("move", id, p); }
    void touchUp(int id, const Vec2& p) override { add("up", id, p); }
    void pressKey(const std::string& name) override { calls.push_back(prefix() + "key " + name); }
    void holdKey(const std::string& name, bool pressed) override {
        calls.push_back(prefix() + (pressed ? "keydown " : "keyup ") + name);
    }
    void enterBackground() override { calls.push_back(prefix() + "background"); }
    void enterForeground() override { calls.push_back(prefix() + "foreground"); }
    void requestScreenshot(const std::string& path) override {
        calls.push_back(prefix() + "screenshot " + path);
    }
    void quit() override {
        quitAsked = true;
        calls.push_back(prefix() + "quit");
    }

    // Plays the script one frame at a time until it is done or asks to quit.
    void play(ScriptRunner& runner, int maxFrames = 1000) {
        for (frame = 0; frame < maxFrames && !quitAsked; ++frame)
            if (!runner.advance(*this))
                break;
    }

private:
    std::string prefix() const { return std::to_string(frame) + ": "; }
    void add(const char* what, int id, const Vec2& p) {
        std::ostringstream s;
        s << prefix() << what << " " << id << " " << p.x << " " << p.y;
        calls.push_back(s.str());
    }
};

TEST(ScriptRunnerTest, BadLinesStopWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"tap 1 2\n\n  jump 3 4\n", "run.txt:3: unknown command \"jump\""},
        {"tap 1\n", "run.txt:1: expects 2 arguments, got 1 (usage: tap X Y)"},
        {"# comment\ntap a 2\n", "run.txt:2: \"a\" is not a number (usage: tap X Y)"},
        {"wait -1\n", "run.txt:1: \"-1\" is negative (usage: wait SECONDS)"},
        {"frames 1.5\n", "run.txt:1: \"1.5\" is not a whole number (usage: frames N)"},
        {"frames -2\n", "run.txt:1: the frame count is negative (usage: frames N)"},
        {"pinch 10 10 0 1\n",
         "run.txt:1: the pinch factor must be greater than 0 (usage: pinch CX CY FACTOR SECONDS)"},
        {"key hyper\n",
         "run.txt:1: unknown key \"hyper\" (known: escape, back, ctrl+z, ctrl+y, ctrl+shift+z, tab, "
         "shift+tab, f11, space, enter, up, down, left, right, x, h, 0-9) (usage: key NAME)"},
        {"keydown\n", "run.txt:1: expects 1 argument, got 0 (usage: keydown NAME)"},
        {"down -1 2 3\n", "run.txt:1: the touch id is negative (usage: down ID X Y)"},
        {"quit now\n", "run.txt:1: expects 0 arguments, got 1 (usage: quit)"},
        {"drag 0 0 1 1 nan\n", "run.txt:1: \"nan\" is not a number (usage: drag X1 Y1 X2 Y2 SECONDS)"},
        {"TAP 1 2\n", "run.txt:1: unknown command \"TAP\""},
    };
    for (const Case& c : cases) {
        ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(runner.loadString(c.script, "run.txt", error)) << c.script;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(runner.commandCount(), 0u) << "nothing of a bad script runs";
    }
}

TEST(ScriptRunnerTest, MissingFileIsAnError) {
    ScriptRunner runner;
    std::string error;
    EXPECT_FALSE(runner.loadFile("/nonexistent/run.txt", error));
    EXPECT_EQ(error, "/nonexistent/run.txt: cannot read the script");
}

TEST(ScriptRunnerTest, CommandsTakeTheirFramesInOrder) {
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.loadString("tap 10 20   # a comment\n"
                                  "frames 2\n"
                                  "drag 0 0 30 0 0.05\n"
                                  "key Escape\n"
                                  "keydown space\nkey Right\nkeyup space\n"
                                  "screenshot out.png\n"
                                  "wait 0.0334\n"
                                  "down 5 1 2\nmove 5 3 4\nup 5 3 4\n"
                                  "background\nforeground\n"
                                  "quit\n"
                                  "tap 1 1\n",
                                  "run.txt", error))
        << error;
    RecordingHost host;
    host.play(runner);
    const std::vector<std::string> expected = {
        "0: down 0 10 20",       "1: up 0 10 20",  // a tap spans two frames
        "3: down 0 0 0",         "4: move 0 10 0", // two frames of waiting, then the drag: 3 frames
        "5: move 0 20 0",        "6: move 0 30 0", //
        "7: up 0 30 0",          "7: key escape",  // instant commands follow in the same frame
        "7: keydown space",      "7: key right",   "7: keyup space",
        "7: screenshot out.png", // then two frames of waiting
        "9: down 5 1 2",         "9: move 5 3 4",  "9: up 5 3 4",
        "9: background",         "9: foreground",  "9: quit",
    };
    EXPECT_EQ(host.calls, expected);
}

TEST(ScriptRunnerTest, PinchMovesTwoFingersApartAboutTheCentre) {
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.loadString("pinch 300 400 2 0.0334\n", "run.txt", error)) << error;
    RecordingHost host;
    host.play(runner);
    const std::vector<std::string> expected = {
        "0: down 1000 200 400", "0: down 1001 400 400", "1: move 1000 150 400", "1: move 1001 450 400",
        "2: move 1000 100 400", "2: move 1001 500 400", "3: up 1000 100 400",   "3: up 1001 500 400",
    };
    EXPECT_EQ(host.calls, expected);
    EXPECT_TRUE(runner.finished());
}

TEST(ScriptRunnerTest, TheGameCanAddItsOwnCommands) {
    ScriptCommands::shared().add(
        "cell", "cell ROW COLUMN", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
            int row, column;
            if (!a.expectCount(2) || !a.integer(0, row) || !a.integer(1, column))
                return nullptr;
            return ScriptCommands::instant([row, column](ScriptHost& h) {
                h.touchDown(0, Vec2(static_cast<float>(column) * 10, static_cast<float>(row) * 10));
            });
        });
    ScriptRunner runner;
    std::string error;
    EXPECT_FALSE(runner.loadString("cell 1\n", "run.txt", error));
    EXPECT_EQ(error, "run.txt:1: expects 2 arguments, got 1 (usage: cell ROW COLUMN)");
    ASSERT_TRUE(runner.loadString("cell 2 3\n", "run.txt", error)) << error;
    RecordingHost host;
    host.play(runner);
    EXPECT_EQ(host.calls, std::vector<std::string>{"0: down 0 30 20"});
}

namespace {
// Taps a spot that only exists below y 100.
class AimedTapTask : public ScriptTask {
public:
    explicit AimedTapTask(float y) : _y(y) {}
    bool step(ScriptHost& host) override {
        if (_y >= 100.0f)
            fail("aim " + std::to_string(static_cast<int>(_y)) + ": nothing on screen there");
        else
            host.touchDown(0, Vec2(1, _y));
        return true;
    }

private:
    float _y;
};
} // namespace

TEST(ScriptRunnerTest, ACommandThatFindsNothingStopsTheScriptAtItsLine) {
    ScriptCommands::shared().add("aim", "aim Y", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        float y;
        if (!a.expectCount(1) || !a.number(0, y))
            return nullptr;
        return std::make_unique<AimedTapTask>(y);
    });
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.loadString("aim 5\n\n# drifted\naim 120\naim 6\nquit\n", "run.txt", error)) << error;
    RecordingHost host;
    host.play(runner);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "run.txt:4: aim 120: nothing on screen there");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(host.calls, std::vector<std::string>{"0: down 0 1 5"}) << "nothing after the failed line runs";
    EXPECT_FALSE(host.quitAsked);

    ASSERT_TRUE(runner.loadString("aim 5\n", "again.txt", error));
    EXPECT_FALSE(runner.failed()) << "a new script starts without the old failure";
}

} // namespace
