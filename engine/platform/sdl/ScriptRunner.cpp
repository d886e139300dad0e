// The script command table with its built-in commands, the line parser and the player.
#include "engine/platform/sdl/ScriptRunner.h"

#include "engine/platform/sdl/SDLInput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Virtual finger ids used by `pinch`, far from the ids a script gives its own touches.
constexpr int kPinchFirstId = 1000;
constexpr int kPinchSecondId = 1001;
// Half the distance between the two pinch fingers when the pinch starts, in points.
constexpr float kPinchHalfSpan = 100.0f;

int framesFor(float seconds, float step) {
    if (step <= 0.0f)
        return 0;
    return static_cast<int>(std::lround(seconds / step));
}

class WaitFramesTask : public ScriptTask {
public:
    explicit WaitFramesTask(int frames) : _remaining(frames) {}
    bool step(ScriptHost&) override {
        if (_remaining <= 0)
            return true;
        --_remaining;
        return false;
    }

private:
    int _remaining;
};

class WaitSecondsTask : public ScriptTask {
public:
    explicit WaitSecondsTask(float seconds) : _seconds(seconds) {}
    bool step(ScriptHost& host) override {
        if (_remaining < 0)
            _remaining = framesFor(_seconds, host.frameStep());
        if (_remaining == 0)
            return true;
        --_remaining;
        return false;
    }

private:
    float _seconds;
    int _remaining = -1;
};

// A command done in one step: its check returns why it found nothing to act on, or nothing.
class CheckedTask : public ScriptTask {
public:
    explicit CheckedTask(std::function<std::string(ScriptHost&)> check) : _check(std::move(check)) {}
    bool step(ScriptHost& host) override {
        std::string reason = _check(host);
        if (!reason.empty())
            fail(std::move(reason));
        return true;
    }

private:
    std::function<std::string(ScriptHost&)> _check;
};

// Asks the host to stop and holds the script there, so no later line runs.
class QuitTask : public ScriptTask {
public:
    bool step(ScriptHost& host) override {
        if (!_asked)
            host.quit();
        _asked = true;
        return false;
    }

private:
    bool _asked = false;
};

// Finger 0 goes down in one frame and up in the next.
class TapTask : public ScriptTask {
public:
    explicit TapTask(Vec2 at) : _at(at) {}
    bool step(ScriptHost& host) override {
        if (!_down) {
            host.touchDown(0, _at);
            _down = true;
            return false;
        }
        host.touchUp(0, _at);
        return true;
    }

private:
    Vec2 _at;
    bool _down = false;
};

// Moves fingers from their start to their end positions over a number of frames: down in the first
// frame, one move per frame, up in the frame after the last move.
class GestureTask : public ScriptTask {
public:
    struct Finger {
        int id;
        Vec2 from;
        Vec2 to;
    };
    GestureTask(std::vector<Finger> fingers, float seconds)
        : _fingers(std::move(fingers)), _seconds(seconds) {}

    bool step(ScriptHost& host) override {
        if (_frames < 0) {
            _frames = std::max(1, framesFor(_seconds, host.frameStep()));
            for (const auto& f : _fingers)
                host.touchDown(f.id, f.from);
            return false;
        }
        if (_done < _frames) {
            ++_done;
            float t = static_cast<float>(_done) / static_cast<float>(_frames);
            for (const auto& f : _fingers)
                host.touchMove(f.id, f.from + (f.to - f.from) * t);
            return false;
        }
        for (const auto& f : _fingers)
            host.touchUp(f.id, f.to);
        return true;
    }

private:
    std::vector<Finger> _fingers;
    float _seconds;
    int _frames = -1;
    int _done = 0;
};

void stripComment(std::string& line) {
    auto hash = line.find('#');
    if (hash != std::string::npos)
        line.erase(hash);
}

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

} // namespace

bool ScriptArguments::expectCount(std::size_t n) const {
    if (_words.size() == n)
        return true;
    fail("expects " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " +
         std::to_string(_words.size()));
    return false;
}

bool ScriptArguments::number(std::size_t i, float& out) const {
    const std::string& w = _words.at(i);
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (w.empty() || end != w.c_str() + w.size() || errno == ERANGE || !std::isfinite(v)) {
        fail("\"" + w + "\" is not a number");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ScriptArguments::nonNegativeNumber(std::size_t i, float& out) const {
    if (!number(i, out))
        return false;
    if (out < 0) {
        fail("\"" + _words.at(i) + "\" is negative");
        return false;
    }
    return true;
}

bool ScriptArguments::integer(std::size_t i, int& out) const {
    const std::string& w = _words.at(i);
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || end != w.c_str() + w.size() || errno == ERANGE || v < -1000000 || v > 1000000) {
        fail("\"" + w + "\" is not a whole number");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

void ScriptArguments::fail(const std::string& reason) const {
    if (_error.empty())
        _error = reason;
}

ScriptCommands& ScriptCommands::shared() {
    static ScriptCommands commands;
    return commands;
}

ScriptCommands::ScriptCommands() {
    addBuiltIns();
}

void ScriptCommands::add(const std::string& name, const std::string& usage, ScriptCommandFactory factory) {
    _entries[name] = Entry{usage, std::move(factory)};
}

std::unique_ptr<ScriptTask> ScriptCommands::waitFrames(int frames) {
    return std::make_unique<WaitFramesTask>(frames);
}

std::unique_ptr<ScriptTask> ScriptCommands::checked(std::function<std::string(ScriptHost&)> check) {
    return std::make_unique<CheckedTask>(std::move(check));
}

std::unique_ptr<ScriptTask> ScriptCommands::instant(std::function<void(ScriptHost&)> action) {
    return checked([action = std::move(action)](ScriptHost& host) {
        action(host);
        return std::string();
    });
}

bool ScriptCommands::isKeyName(const std::string& name) {
    KeyCode code;
    unsigned int modifiers;
    return SDLInput::keyForName(name, code, modifiers);
}

void ScriptCommands::addBuiltIns() {
    add("wait", "wait SECONDS", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        float s;
        if (!a.expectCount(1) || !a.nonNegativeNumber(0, s))
            return nullptr;
        return std::make_unique<WaitSecondsTask>(s);
    });
    add("frames", "frames N", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        int n;
        if (!a.expectCount(1) || !a.integer(0, n))
            return nullptr;
        if (n < 0) {
            a.fail("the frame count is negative");
            return nullptr;
        }
        return waitFrames(n);
    });
    add("tap", "tap X Y", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        float x, y;
        if (!a.expectCount(2) || !a.number(0, x) || !a.number(1, y))
            return nullptr;
        return std::make_unique<TapTask>(Vec2(x, y));
    });
    auto touch = [this](const char* name, void (ScriptHost::*call)(int, const Vec2&)) {
        add(name, std::string(name) + " ID X Y",
            [call](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
                int id;
                float x, y;
                if (!a.expectCount(3) || !a.integer(0, id) || !a.number(1, x) || !a.number(2, y))
                    return nullptr;
                if (id < 0) {
                    a.fail("the touch id is negative");
                    return nullptr;
                }
                return instant([call, id, x, y](ScriptHost& h) { (h.*call)(id, Vec2(x, y)); });
            });
    };
    touch("down", &ScriptHost::touchDown);
    touch("move", &ScriptHost::touchMove);
    touch("up", &ScriptHost::touchUp);
    add("drag", "drag X1 Y1 X2 Y2 SECONDS", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        float x1, y1, x2, y2, s;
        if (!a.expectCount(5) || !a.number(0, x1) || !a.number(1, y1) || !a.number(2, x2) ||
            !a.number(3, y2) || !a.nonNegativeNumber(4, s))
            return nullptr;
        return std::make_unique<GestureTask>(std::vector<GestureTask::Finger>{{0, {x1, y1}, {x2, y2}}}, s);
    });
    add("pinch", "pinch CX CY FACTOR SECONDS", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        float cx, cy, factor, s;
        if (!a.expectCount(4) || !a.number(0, cx) || !a.number(1, cy) || !a.number(2, factor) ||
            !a.nonNegativeNumber(3, s))
            return nullptr;
        if (factor <= 0) {
            a.fail("the pinch factor must be greater than 0");
            return nullptr;
        }
        Vec2 c(cx, cy);
        Vec2 start(kPinchHalfSpan, 0);
        Vec2 end = start * factor;
        return std::make_unique<GestureTask>(
            std::vector<GestureTask::Finger>{{kPinchFirstId, c - start, c - end},
                                             {kPinchSecondId, c + start, c + end}},
            s);
    });
    // "key" presses and releases; "keydown" and "keyup" hold a key while other commands run.
    for (const char* command : {"key", "keydown", "keyup"}) {
        const std::string which = command;
        add(which, which + " NAME", [which](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
            if (!a.expectCount(1))
                return nullptr;
            std::string name = a.word(0);
            for (auto& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (!isKeyName(name)) {
                a.fail("unknown key \"" + a.word(0) +
                       "\" (known: escape, back, ctrl+z, ctrl+y, ctrl+shift+z, tab, shift+tab, f11, space, "
                       "enter, "
                       "up, down, left, right, x, h, 0-9)");
                return nullptr;
            }
            if (which == "key")
                return instant([name](ScriptHost& h) { h.pressKey(name); });
            const bool pressed = which == "keydown";
            return instant([name, pressed](ScriptHost& h) { h.holdKey(name, pressed); });
        });
    }
    add("background", "background", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        if (!a.expectCount(0))
            return nullptr;
        return instant([](ScriptHost& h) { h.enterBackground(); });
    });
    add("foreground", "foreground", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        if (!a.expectCount(0))
            return nullptr;
        return instant([](ScriptHost& h) { h.enterForeground(); });
    });
    add("screenshot", "screenshot PATH", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        if (!a.expectCount(1))
            return nullptr;
        return instant([path = a.word(0)](ScriptHost& h) { h.requestScreenshot(path); });
    });
    add("quit", "quit", [](const ScriptArguments& a) -> std::unique_ptr<ScriptTask> {
        if (!a.expectCount(0))
            return nullptr;
        return std::make_unique<QuitTask>();
    });
}

bool ScriptRunner::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadString(text.str(), path, error);
}

bool ScriptRunner::loadString(const std::string& text, const std::string& nameForErrors, std::string& error) {
    _tasks.clear();
    _lines.clear();
    _error.clear();
    _current.reset();
    _next = 0;
    const ScriptCommands& commands = ScriptCommands::shared();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        stripComment(line);
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            continue;
        std::string name = words.front();
        words.erase(words.begin());
        auto entry = commands._entries.find(name);
        std::string where = nameForErrors + ":" + std::to_string(number) + ": ";
        if (entry == commands._entries.end()) {
            error = where + "unknown command \"" + name + "\"";
            _tasks.clear();
            return false;
        }
        ScriptArguments args(std::move(words));
        std::unique_ptr<ScriptTask> task = entry->second.factory(args);
        if (!task) {
            error = where + (args.error().empty() ? std::string("malformed line") : args.error()) +
                    " (usage: " + entry->second.usage + ")";
            _tasks.clear();
            return false;
        }
        _tasks.push_back(std::move(task));
        _lines.push_back(where);
    }
    return true;
}

bool ScriptRunner::advance(ScriptHost& host) {
    while (true) {
        if (!_current) {
            if (_next >= _tasks.size())
                return false;
            _current = std::move(_tasks[_next++]);
        }
        if (!_current->step(host))
            return true;
        if (!_current->failure().empty()) {
            _error = _lines[_next - 1] + _current->failure();
            _current.reset();
            _next = _tasks.size();
            return false;
        }
        _current.reset();
    }
}

} // namespace engine
