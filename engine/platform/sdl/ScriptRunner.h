// Scripted input for headless runs: the command table, the parser and the frame-by-frame player.
#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a script may do to the running program. Positions are in design points (y up).
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The fixed time step of one frame, in seconds.
    virtual float frameStep() const = 0;
    virtual void touchDown(int id, const Vec2& location) = 0;
    virtual void touchMove(int id, const Vec2& location) = 0;
    virtual void touchUp(int id, const Vec2& location) = 0;
    // `name` is one of the names `isKeyName` accepts.
    virtual void pressKey(const std::string& name) = 0;
    // Only the press, or only the release, of the key `name`.
    virtual void holdKey(const std::string& name, bool pressed) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Saves the frame being drawn, once it is complete.
    virtual void requestScreenshot(const std::string& path) = 0;
    virtual void quit() = 0;
};

// One command being played. `step` runs once per frame, before the frame's update, until it reports
// that the command is complete; the next command then starts in the same frame.
// A command that cannot do what it was asked (nothing on screen where it aims) calls `fail` and reports
// that it is complete; the script stops there.
class ScriptTask {
public:
    virtual ~ScriptTask() = default;
    virtual bool step(ScriptHost& host) = 0;
    // Why the command failed; empty while it has not.
    const std::string& failure() const { return _failure; }

protected:
    void fail(std::string reason) { _failure = std::move(reason); }

private:
    std::string _failure;
};

// The words after a command's name, with checked conversions. A failed conversion records why.
class ScriptArguments {
public:
    explicit ScriptArguments(std::vector<std::string> words) : _words(std::move(words)) {}

    std::size_t size() const { return _words.size(); }
    const std::string& word(std::size_t i) const { return _words.at(i); }
    // True when exactly `n` words were given.
    bool expectCount(std::size_t n) const;
    bool number(std::size_t i, float& out) const;
    bool nonNegativeNumber(std::size_t i, float& out) const;
    bool integer(std::size_t i, int& out) const;
    void fail(const std::string& reason) const;
    const std::string& error() const { return _error; }

private:
    std::vector<std::string> _words;
    mutable std::string _error;
};

// Builds the task of one script line, or nullptr (after `args.fail`) when its arguments are wrong.
using ScriptCommandFactory = std::function<std::unique_ptr<ScriptTask>(const ScriptArguments& args)>;

// The commands scripts may use. The built-in set is always there; the game adds its own (for example a
// command that taps a board cell) before the script is loaded.
class ScriptCommands {
public:
    static ScriptCommands& shared();

    // `usage` is shown when a line is malformed, e.g. "tap X Y". A second registration replaces the first.
    void add(const std::string& name, const std::string& usage, ScriptCommandFactory factory);
    bool has(const std::string& name) const { return _entries.count(name) != 0; }

    // A task that spends `frames` frames (at least zero).
    static std::unique_ptr<ScriptTask> waitFrames(int frames);
    // A task that runs `action` once and completes in the same frame.
    static std::unique_ptr<ScriptTask> instant(std::function<void(ScriptHost&)> action);
    // A command done in one step that fails the script when `check` returns a reason.
    static std::unique_ptr<ScriptTask> checked(std::function<std::string(ScriptHost&)> check);
    // Key names the `key` commands accept: "escape", "back", "ctrl+z", "ctrl+y", "ctrl+shift+z", "tab",
    // "shift+tab", "f11", "space", "enter", the arrows "up", "down", "left", "right", the letters "x" and
    // "h" and the digits "0" to "9".
    static bool isKeyName(const std::string& name);

private:
    friend class ScriptRunner;
    struct Entry {
        std::string usage;
        ScriptCommandFactory factory;
    };
    ScriptCommands();
    void addBuiltIns();
    std::map<std::string, Entry> _entries;
};

// Parses a whole script up front (so a bad line stops the run before anything happens) and plays it.
class ScriptRunner {
public:
    // Reads and parses the file. On failure `error` reads "FILE:LINE: reason" (or names the file that
    // could not be read).
    bool loadFile(const std::string& path, std::string& error);
    bool loadString(const std::string& text, const std::string& nameForErrors, std::string& error);

    // Plays the commands due in this frame. Returns false once every command is complete, or once one
    // has failed (the commands after it never run).
    bool advance(ScriptHost& host);
    bool finished() const { return _next >= _tasks.size() && !_current; }
    std::size_t commandCount() const { return _tasks.size(); }
    bool failed() const { return !_error.empty(); }
    // "FILE:LINE: reason" of the command that failed.
    const std::string& error() const { return _error; }

private:
    std::vector<std::unique_ptr<ScriptTask>> _tasks;
    // "FILE:LINE: " of each task.
    std::vector<std::string> _lines;
    std::string _error;
    std::size_t _next = 0;
    std::unique_ptr<ScriptTask> _current;
};

} // namespace engine
