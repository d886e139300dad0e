// Level: the node that plays one puzzle, turning one-finger strokes into painted, crossed or cleared
// cells, with the colour pick, the clue-bar tap, undo, hints and the victory.
#pragma once

#include "GameElements/DispatchableListener.h"
#include "GameElements/GameBottomBar.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "gameplay/rules/Board.h"
#include "gameplay/rules/Hint.h"
#include "gameplay/rules/LevelUndoManager.h"
#include "model/CellValue.h"
#include "model/GridIndex.h"
#include "model/LevelParameters.h"
#include "model/Matrix.h"
#include "model/MotionType.h"

#include "engine/base/Ref.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/LayerColor.h"

#include <memory>
#include <vector>

namespace engine {
class EventListenerKeyboard;
class EventListenerMouse;
} // namespace engine

class ColorTheme;
class EventListenerLongPress;
class GameTile;
class LevelDelegate;
class BoardCursor;
class ListenerDispatcher;
class PanZoomLayer;
class SelectionCounter;

// The setting that counts the hints left; absent means kDefaultHintCount.
extern const char* const UserDefaultsHintCountKey;

// Owns the board model and its views (the grid with its clue bars inside the pan-and-zoom layer), the
// bottom bar with the colour picker, and the selection counter. The rules are the Board's; the level turns
// touches and keys into its calls and has the views draw what it holds. One finger on the grid starts a
// stroke along the locked row or column; two fingers go to the pan-and-zoom layer. A stroke that begins on an
// empty cell fills the empty cells it covers with the paint value; one that begins on a filled cell clears
// the cells holding the paint value. Reports to its owner through LevelDelegate.
class Level : public engine::LayerColor,
              public GameBottomBarDelegate,
              public DispatchableListener,
              public InformativeGameGridDelegate,
              public BoardObserver {
public:
    static constexpr int kDefaultHintCount = 10;

    // A cell the current stroke would change.
    struct GameTileTuple {
        GameTile* tile = nullptr;
        int row = 0;
        int column = 0;
    };

    static Level* createWith(ColorTheme* theme);
    ~Level() override;

    virtual bool initWith(ColorTheme* theme);
    bool shouldBegin(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    // True when the player's cells, crosses counted as empty, equal the solution.
    virtual bool checkSolution();
    void colorPickerSelectedColor(ColorPicker* picker, const engine::Color3B& color, int value) override;
    void onHintButton() override;
    void onUndoButton() override;
    void onRedoButton() override;
    void finishedGameOverAnimation(InformativeGameGrid* grid) override;

    // The hints left, as stored (kDefaultHintCount when nothing is stored).
    static int storedHintCount();
    // The play aids as the settings have them (PlayAids).
    static bool checksMistakes();
    static bool showsRedoButton();

    void loadLevel(const LevelParameters& puzzle);
    void startListening();
    void stopListening();
    bool isListening() const;

    void setPaintValue(int value);
    int getPaintValue() const { return _paintValue; }

    // Arms `hint` (null disarms); the level owns it until it is spent or disarmed.
    void activateHint(std::unique_ptr<Hint> hint);
    // Writes the hint's cells into the board and into every stored undo state, spends one hint, and
    // starts the victory when that solves the puzzle. The hint stays the caller's.
    void applyHint(const Hint& hint, const GridIndex& cell);
    // With a hint: one fewer stored and shown. In every case the hint button is unmarked.
    void appliedHint(Level* level, const Hint* hint);
    const Hint* getArmedHint() const { return _armedHint.get(); }

    void undo();
    // Steps forward again over what undo took back, until a new change.
    void redo();
    void storeUndo();
    // The player's cells become `matrix`, drawn at once.
    void drawData(const Matrix& matrix);
    void finishGame();

    void deselectAllTiles();
    void selectTile(const GameTileTuple& tuple);
    void selectTilesInMotionSpan();
    void paintSelectedTiles();
    void touchCleanup();
    void setupZoomScale();
    // The part of the level the board shows in (its pan bounds), and the smallest start scale (0 for
    // none: see BoardFit). Sets the zoom up again and places the board.
    void setBoardArea(const engine::Rect& area, float smallestStart);
    const engine::Rect& getBoardArea() const { return _boardArea; }

    // A stroke as a finger or the keyboard makes it: it starts on a cell, follows the cells it is moved
    // to along the locked line, and when it finishes paints what it selected (or, when the gesture was
    // taken from the level, only lets the selection go).
    void beginStroke(const GridIndex& index);
    void continueStroke(const GridIndex& index);
    void finishStroke();

    // Keyboard play: the arrows move the cursor over the board (showing it first); Space or Enter paints
    // the cursor's cell with the chosen value and, held while the cursor moves, strokes along the line;
    // X does the same with the cross; 1 to 9 choose the colours in the picker's order; H arms a hint,
    // which Space or Enter then uses on the cursor's cell.
    void onKeyPressed(engine::KeyCode code, engine::EventKeyboard* event);
    void onKeyReleased(engine::KeyCode code, engine::EventKeyboard* event);
    BoardCursor* getCursor() const { return _cursor; }
    // NOTFOUND while the cursor is hidden.
    GridIndex getCursorIndex() const { return _cursorIndex; }
    // The mouse pointer over the board (with no button held) highlights the clue bars of its cell's row
    // and column; off the board it highlights none.
    void pointerMovedTo(const engine::Vec2& worldPoint);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onExit() override;

    InformativeGameGrid* getGrid() const { return _grid; }
    PanZoomLayer* getPanZoomLayer() const { return _panZoomLayer; }
    GameBottomBar* getBottomBar() const { return _bottomBar; }
    ColorPicker* getColorPicker() const;
    SelectionCounter* getSelectionCounter() const { return _selectionCounter; }
    const LevelParameters& getPuzzle() const { return _puzzle; }
    const Board& getBoard() const { return _board; }
    const Matrix& getPlayerData() const { return _board.getCells(); }
    const LevelUndoManager& getUndoManager() const { return _board.getHistory(); }
    const std::vector<GameTileTuple>& getSelectedTiles() const { return _selectedTiles; }
    ListenerDispatcher* getDispatcher() const { return _dispatcher.get(); }
    EventListenerLongPress* getLongPress() const { return _longPress; }
    bool getVerticalLock() const { return _board.getStroke().getVerticalLock(); }
    bool getHorizontalLock() const { return _board.getStroke().getHorizontalLock(); }
    GridIndex getStartIndex() const { return _board.getStroke().getStart(); }

    void boardChanged(const Board& board, const BoardChange& change) override;

    // Not owned; null until the owner sets it.
    LevelDelegate* delegate = nullptr;

protected:
    Level() = default;

    InformativeGameGrid* _grid = nullptr;
    PanZoomLayer* _panZoomLayer = nullptr;
    GameBottomBar* _bottomBar = nullptr;
    ColorTheme* _theme = nullptr;
    SelectionCounter* _selectionCounter = nullptr;
    int _paintValue = CellValue::FirstColour;
    LevelParameters _puzzle;
    Board _board;
    std::vector<GameTileTuple> _selectedTiles;
    std::unique_ptr<Hint> _armedHint;
    engine::RefPtr<ListenerDispatcher> _dispatcher;
    EventListenerLongPress* _longPress = nullptr;
    BoardCursor* _cursor = nullptr;
    GridIndex _cursorIndex = GridIndex::NOTFOUND;
    // The key whose stroke is under way (NONE for none), and the paint value a cross stroke set aside.
    engine::KeyCode _strokeKey = engine::KeyCode::NONE;
    int _paintValueBeforeCross = 0;
    engine::EventListenerKeyboard* _keyListener = nullptr;
    engine::EventListenerMouse* _mouseListener = nullptr;
    GridIndex _hoverIndex = GridIndex::NOTFOUND;
    engine::Rect _boardArea;
    float _smallestStart = 0.0f;

    // Shows the one-time zoom or colour card a second after a puzzle is loaded, when it is due.
    virtual void scheduleFirstUseCards();
    // Whether wrong cells carry the mistake badge: as the settings have it.
    virtual bool marksMistakes() const;

private:
    // Shows the cursor on `index` (kept on the board) above its tile, and pans the board so it shows.
    void moveCursorTo(GridIndex index);
    void placeCounterAtCursor();
    void revealCursor();
    void startKeyStroke(engine::KeyCode key);
    // The tile under a world point where the board shows, or nullptr.
    GameTile* tileUnder(const engine::Vec2& worldPoint) const;
    void centrePanZoomLayer();
    // Crosses the empty cells of the line of a complete clue bar under a tap; true when that changed
    // the board.
    bool crossLineOfTappedBar(const engine::Touch* touch);
};
