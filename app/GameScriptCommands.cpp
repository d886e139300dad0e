// The board commands of headless scripts: cell, stroke and color, played through the script host's
// touches at the positions the board has on screen at that moment.
#include "GameScriptCommands.h"

#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"
#include "GameElements/GameBottomBar.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "gameplay/Level.h"
#include "tutorials/AnimationTutorialSteps.h"
#include "tutorials/TutorialGameScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kFingerId = 0;

// Down on a point in one frame, up in the next; the point is looked up when the command starts.
class LookupTapTask : public ScriptTask {
public:
    using Lookup = std::function<bool(Vec2&)>;
    LookupTapTask(Lookup lookup, std::string what) : _lookup(std::move(lookup)), _what(std::move(what)) {}

    bool step(ScriptHost& host) override {
        if (!_down) {
            if (!_lookup(_at)) {
                fail(_what + ": nothing on screen there");
                return true;
            }
            host.touchDown(kFingerId, _at);
            _down = true;
            return false;
        }
        host.touchUp(kFingerId, _at);
        return true;
    }

private:
    Lookup _lookup;
    std::string _what;
    Vec2 _at;
    bool _down = false;
};

// One finger from the first cell to the last, moving onto each next cell after 0.1 s and lifting
// 0.1 s after reaching the last one.
class StrokeTask : public ScriptTask {
public:
    StrokeTask(std::vector<std::pair<int, int>> cells, std::string what)
        : _cells(std::move(cells)), _what(std::move(what)) {}

    bool step(ScriptHost& host) override {
        if (!_started) {
            _started = true;
            const float step = host.frameStep();
            _framesPerTile = std::max(1, static_cast<int>(std::lround(GameScriptCommands::kSecondsPerTile /
                                                                      (step > 0.0f ? step : 1.0f / 60.0f))));
            if (!locate(0))
                return true;
            host.touchDown(kFingerId, _at);
            return false;
        }
        if (++_frames < _framesPerTile)
            return false;
        _frames = 0;
        if (_next < _cells.size()) {
            if (!locate(_next)) {
                host.touchUp(kFingerId, _at);
                return true;
            }
            ++_next;
            host.touchMove(kFingerId, _at);
            return false;
        }
        host.touchUp(kFingerId, _at);
        return true;
    }

private:
    bool locate(std::size_t i) {
        if (GameScriptCommands::cellLocation(_cells[i].first, _cells[i].second, _at))
            return true;
        fail(_what + ": no board cell " + std::to_string(_cells[i].first) + " " +
             std::to_string(_cells[i].second) + " on screen");
        return false;
    }

    std::vector<std::pair<int, int>> _cells;
    std::string _what;
    Vec2 _at;
    std::size_t _next = 1;
    int _framesPerTile = 1;
    int _frames = 0;
    bool _started = false;
};

// Lets frames run until the tutorial hand shows; the run fails when it does not within the time.
class HandWaitTask : public ScriptTask {
public:
    explicit HandWaitTask(float seconds) : _seconds(seconds) {}

    bool step(ScriptHost& host) override {
        Vec2 unused;
        if (GameScriptCommands::handLocation(unused))
            return true;
        _waited += host.frameStep();
        if (_waited <= _seconds + 1e-4f)
            return false;
        fail("hand-wait: no tutorial hand came within " + std::to_string(_seconds) + " s");
        return true;
    }

private:
    float _seconds;
    float _waited = 0.0f;
};

bool nonNegativeIntegers(const ScriptArguments& args, std::vector<int>& out) {
    out.assign(args.size(), 0);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args.integer(i, out[i]))
            return false;
        if (out[i] < 0) {
            args.fail("rows and columns count from 0");
            return false;
        }
    }
    return true;
}

// The edit box being typed into, depth first from `root`; nullptr when none is.
EditBox* editingBox(Node* root) {
    if (root == nullptr)
        return nullptr;
    if (auto* box = dynamic_cast<EditBox*>(root); box && box->isEditing())
        return box;
    for (Node* child : root->getChildren()) {
        if (EditBox* box = editingBox(child))
            return box;
    }
    return nullptr;
}

// True when the node and all its parents are visible.
bool shown(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

// The first colour picker on show, depth first from `root`.
ColorPicker* shownPicker(Node* root) {
    if (root == nullptr)
        return nullptr;
    if (auto* picker = dynamic_cast<ColorPicker*>(root); picker && shown(picker))
        return picker;
    for (Node* child : root->getChildren()) {
        if (ColorPicker* picker = shownPicker(child))
            return picker;
    }
    return nullptr;
}

// Acts on the text box being edited in one frame; fails when no box is being edited.
class EditingBoxTask : public ScriptTask {
public:
    using Action = std::function<void(EditBox*)>;
    EditingBoxTask(Action action, std::string what) : _action(std::move(action)), _what(std::move(what)) {}

    bool step(ScriptHost&) override {
        EditBox* box = editingBox(Director::getInstance()->getRunningScene());
        if (box == nullptr)
            fail(_what + ": no text box is being edited");
        else
            _action(box);
        return true;
    }

private:
    Action _action;
    std::string _what;
};

} // namespace

void GameScriptCommands::registerCommands() {
    ScriptCommands& commands = ScriptCommands::shared();
    commands.add("cell", "cell R C", [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
        std::vector<int> n;
        if (!args.expectCount(2) || !nonNegativeIntegers(args, n))
            return nullptr;
        const int row = n[0], column = n[1];
        return std::make_unique<LookupTapTask>(
            [row, column](Vec2& at) { return cellLocation(row, column, at); },
            "cell " + args.word(0) + " " + args.word(1));
    });
    commands.add("stroke", "stroke R1 C1 R2 C2",
                 [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
                     std::vector<int> n;
                     if (!args.expectCount(4) || !nonNegativeIntegers(args, n))
                         return nullptr;
                     if (n[0] != n[2] && n[1] != n[3]) {
                         args.fail("a stroke runs along one row or one column");
                         return nullptr;
                     }
                     std::vector<std::pair<int, int>> cells;
                     const int dr = n[2] > n[0] ? 1 : (n[2] < n[0] ? -1 : 0);
                     const int dc = n[3] > n[1] ? 1 : (n[3] < n[1] ? -1 : 0);
                     for (int r = n[0], c = n[1];; r += dr, c += dc) {
                         cells.emplace_back(r, c);
                         if (r == n[2] && c == n[3])
                             break;
                     }
                     return std::make_unique<StrokeTask>(std::move(cells), "stroke");
                 });
    commands.add("hand-wait", "hand-wait SECONDS",
                 [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
                     float seconds = 0.0f;
                     if (!args.expectCount(1) || !args.nonNegativeNumber(0, seconds))
                         return nullptr;
                     return std::make_unique<HandWaitTask>(seconds);
                 });
    commands.add(
        "hand-at", "hand-at cell R C | hand-at row N | hand-at column N | hand-at slot K",
        [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
            if (args.size() < 2) {
                args.fail("names what the hand points at");
                return nullptr;
            }
            const std::string& kind = args.word(0);
            const std::size_t wanted = kind == "cell" ? 3 : 2;
            if (kind != "cell" && kind != "row" && kind != "column" && kind != "slot") {
                args.fail("the hand points at a cell, a row's clues, a column's clues or a bottom-bar slot");
                return nullptr;
            }
            std::vector<int> n(2, 0);
            if (!args.expectCount(wanted) || !args.integer(1, n[0]) ||
                (wanted == 3 && !args.integer(2, n[1])))
                return nullptr;
            std::string what = "hand-at";
            for (std::size_t i = 0; i < args.size(); ++i)
                what += " " + args.word(i);
            return ScriptCommands::checked([kind, n, what](ScriptHost&) -> std::string {
                Vec2 hand;
                Vec2 target;
                if (!handLocation(hand))
                    return what + ": the tutorial hand is not on screen";
                if (!handTarget(kind, n[0], n[1], target))
                    return what + ": no such place on screen";
                if (std::fabs(hand.x - target.x) > kHandTolerance ||
                    std::fabs(hand.y - target.y) > kHandTolerance) {
                    return what + ": the hand points at (" + std::to_string(hand.x) + ", " +
                           std::to_string(hand.y) + "), not at (" + std::to_string(target.x) + ", " +
                           std::to_string(target.y) + ")";
                }
                engine::log("\nscript: %s: the hand points at %.1f %.1f", what.c_str(),
                            static_cast<double>(hand.x), static_cast<double>(hand.y));
                return {};
            });
        });
    commands.add("color", "color V", [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
        int value = 0;
        if (!args.expectCount(1) || !args.integer(0, value))
            return nullptr;
        if (value < 1) {
            args.fail("paint values are 1 (the cross) and the colour keys from 2");
            return nullptr;
        }
        return std::make_unique<LookupTapTask>([value](Vec2& at) { return colorButtonLocation(value, at); },
                                               "color " + args.word(0));
    });
    commands.add("type", "type TEXT", [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
        if (args.size() == 0) {
            args.fail("type needs the text to type");
            return nullptr;
        }
        std::string text = args.word(0);
        for (std::size_t i = 1; i < args.size(); ++i)
            text += " " + args.word(i);
        return std::make_unique<EditingBoxTask>([text](EditBox* box) { box->insertText(text); }, "type");
    });
    commands.add("return", "return", [](const ScriptArguments& args) -> std::unique_ptr<ScriptTask> {
        if (!args.expectCount(0))
            return nullptr;
        return std::make_unique<EditingBoxTask>([](EditBox* box) { box->returnPressed(); }, "return");
    });
}

bool GameScriptCommands::handLocation(Vec2& out) {
    auto* scene = dynamic_cast<TutorialGameScene*>(Director::getInstance()->getRunningScene());
    auto* script = scene ? dynamic_cast<AnimationTutorialSteps*>(scene->getTutorialSteps()) : nullptr;
    Sprite* hand = script ? script->getHand() : nullptr;
    if (!hand || !hand->isVisible() || !hand->getParent())
        return false;
    out = hand->getParent()->convertToWorldSpace(hand->getPosition());
    return true;
}

bool GameScriptCommands::handTarget(const std::string& kind, int a, int b, Vec2& out) {
    Level* level = findLevel();
    InformativeGameGrid* grid = level ? level->getGrid() : nullptr;
    if (!grid)
        return false;
    auto corner = [grid](int row, int column, Size& size) {
        GameTile* tile = grid->tileForIndex({row, column});
        if (!tile)
            return false;
        size = tile->getContentSize();
        return true;
    };
    Size tileSize;
    if (kind == "cell") {
        if (!corner(a, b, tileSize))
            return false;
        out = grid->tileForIndex({a, b})->convertToWorldSpace(Vec2::ZERO);
        return true;
    }
    if (kind == "row") {
        if (!corner(a, 0, tileSize))
            return false;
        out = grid->tileForIndex({a, 0})->convertToWorldSpace(Vec2::ZERO) - Vec2(tileSize.width, 0.0f);
        return true;
    }
    if (kind == "column") {
        const int top = grid->getRows() - 1;
        if (!corner(top, a, tileSize))
            return false;
        out = grid->tileForIndex({top, a})->convertToWorldSpace(Vec2::ZERO) +
              Vec2(0.0f, 1.5f * tileSize.height);
        return true;
    }
    if (kind == "slot") {
        const float bar = level->getBottomBar()->getContentSize().height;
        out = level->getParent()->convertToWorldSpace(Vec2(100.0f * static_cast<float>(a), bar / 1.5f));
        return true;
    }
    return false;
}

Level* GameScriptCommands::findLevel() {
    return findLevel(Director::getInstance()->getRunningScene());
}

Level* GameScriptCommands::findLevel(Node* root) {
    if (!root)
        return nullptr;
    if (auto* level = dynamic_cast<Level*>(root))
        return level;
    for (Node* child : root->getChildren())
        if (Level* level = findLevel(child))
            return level;
    return nullptr;
}

bool GameScriptCommands::cellLocation(int row, int column, Vec2& out) {
    Level* level = findLevel();
    InformativeGameGrid* grid = level ? level->getGrid() : nullptr;
    if (!grid || row >= grid->getRows() || column >= grid->getColumns() || row < 0 || column < 0)
        return false;
    const float half = static_cast<float>(grid->getTileSize()) * 0.5f;
    out = grid->convertToWorldSpace(grid->tilePosition(row, column) + Vec2(half, half));
    return true;
}

bool GameScriptCommands::colorButtonLocation(int value, Vec2& out) {
    // The picker on show: the level's own, or one that stands in for it (the creator's).
    ColorPicker* picker = shownPicker(Director::getInstance()->getRunningScene());
    ColorPickerButton* button =
        picker ? (value == 1 ? picker->getCrossButton() : picker->findButtonWithTag(value)) : nullptr;
    if (!button)
        return false;
    picker->revealButton(button);
    const Rect world = button->getWorldBoundingBox();
    out = Vec2(world.getMidX(), world.getMidY());
    return true;
}
