// AnimationTutorialSteps: the step engine of the scripted tutorial puzzles: the current step, the
// animated hand and selection counter, and the timer that repeats the current hint.
#pragma once

#include "tutorials/AnimationStep.h"
#include "tutorials/TutorialSteps.h"

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <vector>

class Level;

namespace engine {
class Node;
} // namespace engine

// Holds an ordered list of steps. Whenever the board or the chosen colour changes, the first step the
// board does not satisfy becomes current and its animation plays; it plays again 4 seconds after it
// ended (or was cancelled), until the player acts. With every step satisfied, a painted cell that the
// solution leaves empty is shown once as a cell to clear. A touch on the board cancels the animation at
// once; nothing here ever takes a touch.
class AnimationTutorialSteps : public TutorialSteps {
public:
    static constexpr const char* kHandFrame = "hand.png";
    static constexpr const char* kLoopKey = "TutorialLoop";
    static constexpr float kLoopInterval = 4.0f;
    // One cell of a swipe, one phase of a tap, one half of a clue blink.
    static constexpr float kCellDuration = 0.2f;
    static constexpr float kTapPhase = 0.25f;
    static constexpr float kSwipeRest = 0.5f;
    // The colour buttons' tap slots start after the undo button, the hint's place and the cross.
    static constexpr int kFirstColourSlot = 3;
    static constexpr float kSlotWidth = 100.0f;
    // The colour hint the hand carries: its side, and its centre in the hand picture's own space.
    static constexpr float kColourHintSide = 44.0f;
    static constexpr float kColourHintX = 0.88f;
    static constexpr float kColourHintY = 0.45f;

    ~AnimationTutorialSteps() override;

    // Makes the hand (hidden, over the board); a script then adds its steps.
    virtual bool init(TutorialGameScene* scene);

    void finishTutorial() override;
    void nextStep() override;
    void changedMap(const Matrix& solution, const Matrix& player) override;
    void gridTouchBegan(const GridIndex& index, MotionType motion) override;
    void onPause() override;
    void onUnPause() override;
    void changedColorIndex(int value) override;
    bool fitsBoard(int rows, int columns) const override;

    // Makes the first unsatisfied step current and shows it.
    virtual void selectAnimation(const Matrix& solution, const Matrix& player, int paintValue);
    // The hand, turned to point down, taps bottom-bar slot `slot`.
    virtual void runTapAnimation(int slot);
    // An instant action that starts the hand's and the counter's swipe from `from` to `to`.
    virtual engine::FiniteTimeAction* animateSwipeRow(const GridIndex& from, const GridIndex& to);
    // Clue leaf k of a row or column lit for 0.25 s after 0.25 s.
    virtual engine::FiniteTimeAction* pointToRowInfoTile(int line, int k, bool isRow);
    // A press and release of the hand, 0.75 s.
    virtual engine::FiniteTimeAction* handTap();
    // Places the hand over bottom-bar slot `slot` and returns a tap.
    virtual engine::FiniteTimeAction* tapBottomBarIndex(int slot);
    virtual engine::FiniteTimeAction* handSwipe(const GridIndex& from, const GridIndex& to);
    virtual engine::FiniteTimeAction* counterSwipe(const GridIndex& from, const GridIndex& to);
    // Three lightings of one clue leaf, 1.5 s.
    virtual engine::FiniteTimeAction* hintTileBlink(int line, int k, bool isRow);
    // The hand taps the clue bar of a row or column (k is not used).
    virtual engine::FiniteTimeAction* hintTileTap(int line, int k, bool isRow);
    // With colour symbols on, the hand carries a small tile of `value`'s colour with its symbol, upright
    // however the hand is turned (call it after turning the hand); for other values, or with symbols
    // off, it carries none. The hint goes when the hand does.
    virtual void showColourHint(int value);
    engine::Sprite* getColourHint() const { return _colourHint; }
    engine::Sprite* getColourHintSymbol() const { return _colourHintSymbol; }
    // Hides hand and counter, clears the tiles' highlights and restarts the 4-second wait.
    virtual void animationCleanup();
    virtual void cancelAnimation();
    virtual void startSchedule();
    virtual void stopSchedule();
    // Plays the current step's animation, unless a finger is painting on the board.
    virtual void onSchedule();

    // The cells from `from` to `to`, both included, along one line: along the column when the rows
    // differ, otherwise along the row.
    static std::vector<GridIndex> indexesBetween(const GridIndex& from, const GridIndex& to);
    // A node's local origin (its lower-left corner) in the scene's space.
    engine::Vec2 nodePositionToScenePosition(const engine::Node* node) const;

    Level* getLevel() const;
    engine::Sprite* getHand() const { return _hand.get(); }
    const std::vector<std::unique_ptr<AnimationStep>>& getSteps() const { return _steps; }
    AnimationStep* getCurrentStep() const { return _currentStep; }
    bool isScheduled() const;

protected:
    AnimationTutorialSteps() = default;

    // Builders for the scripts. Cells are (row, column), row 0 at the bottom.
    void paint(const GridIndex& from, const GridIndex& to, int value, engine::FiniteTimeAction* action);
    void paint(const GridIndex& cell, int value, engine::FiniteTimeAction* action);
    void tapClue(int line, bool isRow);
    // Blinks of several leaves at the same time: (line, k, isRow) each.
    struct Leaf {
        int line;
        int k;
        bool isRow;
    };
    engine::FiniteTimeAction* blink(std::initializer_list<Leaf> leaves);
    // Makes the first step the board does not satisfy current, without showing it (a puzzle resumed
    // half-way goes on at its first unfinished step).
    void chooseFirstStep();

    // A child of the scene while the script lives.
    engine::RefPtr<engine::Sprite> _hand;
    std::vector<std::unique_ptr<AnimationStep>> _steps;
    // Children of the hand, made with the first hint.
    engine::Sprite* _colourHint = nullptr;
    engine::Sprite* _colourHintSymbol = nullptr;
    // Points into `_steps`; null when every step is satisfied.
    AnimationStep* _currentStep = nullptr;

private:
    void selectTile(const GridIndex& index) const;
    // The two matrices have one size, and every cell the steps name lies inside it.
    bool boardFits(const Matrix& solution, const Matrix& player) const;
};
