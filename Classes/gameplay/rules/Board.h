// Board: the state of one puzzle in play and its rules, with no view: the solution and its clues, the
// player's cells, which clues are done, the stroke under way, the undo history and the mistakes made.
#pragma once

#include "gameplay/rules/LevelUndoManager.h"
#include "gameplay/rules/Stroke.h"
#include "model/GridIndex.h"
#include "model/InfoData.h"
#include "model/Matrix.h"
#include "model/MotionType.h"

#include <vector>

class Board;
class Hint;

// The lines whose cells changed, so that a view redraws only those.
struct BoardChange {
    std::vector<int> rows;
    std::vector<int> columns;
};

// Told after every change of the player's cells (the done marks are already up to date).
class BoardObserver {
public:
    virtual ~BoardObserver() = default;
    virtual void boardChanged(const Board& board, const BoardChange& change) = 0;
};

// Clues and marks read in a line's reading order: a row from left to right, a column from the top down.
// Row 0 is the bottom row, as everywhere.
class Board {
public:
    // Shows a new puzzle: `progress` becomes the player's cells when it has the solution's size (the
    // answer is then true), else the board starts empty. The history starts afresh from these cells and
    // the cells already wrong count as mistakes made.
    bool load(const Matrix& solution, const Matrix& progress);

    const Matrix& getSolution() const { return _solution; }
    const Matrix& getCells() const { return _cells; }
    int getRows() const { return _cells.rows; }
    int getColumns() const { return _cells.columns; }
    bool contains(const GridIndex& index) const;
    // The player's value of a cell, or -1 outside the board.
    int valueAt(const GridIndex& index) const;

    // The clue of a row or a column, and which of its runs the player's line shows done.
    const std::vector<InfoData>& rowClue(int row) const;
    const std::vector<InfoData>& columnClue(int column) const;
    const std::vector<bool>& rowMarks(int row) const;
    const std::vector<bool>& columnMarks(int column) const;
    // Every clue of the line done (false for a line outside the board).
    bool isRowComplete(int row) const;
    bool isColumnComplete(int column) const;

    // Crosses out the empty cells of a row or column whose clue is complete; true when that changed the
    // board. An incomplete line is left alone.
    bool crossRestOfRow(int row);
    bool crossRestOfColumn(int column);

    // Whether a stroke that began as `motion` changes a cell holding `value`: a paint stroke fills only
    // empty cells, an erase stroke clears only cells holding the paint value.
    static bool strokeChanges(MotionType motion, int value, int paintValue);
    // A stroke starting on `start`: it paints when that cell is empty and erases otherwise. Outside the
    // board no stroke starts.
    void beginStroke(const GridIndex& start);
    bool continueStroke(const GridIndex& index);
    void endStroke();
    const Stroke& getStroke() const { return _stroke; }
    // The cells of the stroke's span that it would change, in span order (the start twice once the stroke
    // has a direction).
    std::vector<GridIndex> strokeSelection(int paintValue) const;
    // Paints (or, for an erase stroke, clears) the listed cells that the motion changes, each once. A cell
    // painted with a value the solution does not hold there is a mistake made.
    void paint(const std::vector<GridIndex>& cells, MotionType motion, int paintValue);

    // The player's cells become `cells` (of any size), as the creator and the tutorials set them.
    void setCells(const Matrix& cells);
    // Writes the hint's cells into the board and into every stored state, undone ones included.
    void applyHint(const Hint& hint, const GridIndex& cell);

    // History: storeState records the board after a change (states equal to the last are kept only while
    // the history is short, see LevelUndoManager); resetHistory starts it afresh from the board.
    void storeState();
    void resetHistory();
    bool hasUndo() const { return _history.hasUndo(); }
    bool hasRedo() const { return _history.hasRedo(); }
    // Steps back (or forward again); false, changing nothing, when there is nothing to step to.
    bool undo();
    bool redo();
    const LevelUndoManager& getHistory() const { return _history; }

    // The crosses counting as empty, the cells equal the solution.
    bool isSolved() const;
    // A cell the player filled that disagrees with the solution: a colour other than the solution's, or
    // a cross where the solution has a colour.
    bool isMistake(const GridIndex& index) const;
    // The wrong cells painted since the puzzle was loaded (those loaded with it included); undoing a
    // mistake does not take it back.
    int getMistakeCount() const { return _mistakes; }

    void addObserver(BoardObserver* observer);
    void removeObserver(BoardObserver* observer);

private:
    // Every change of the cells goes through here: the done marks of the changed lines follow, then the
    // observers hear of it.
    void replaceCells(const Matrix& cells);
    void markRow(int row);
    void markColumn(int column);
    int mistakesIn(const Matrix& cells) const;
    bool crossRest(bool isRow, int index);

    Matrix _solution;
    Matrix _cells;
    std::vector<std::vector<InfoData>> _rowClues;
    std::vector<std::vector<InfoData>> _columnClues;
    std::vector<std::vector<bool>> _rowMarks;
    std::vector<std::vector<bool>> _columnMarks;
    Stroke _stroke;
    LevelUndoManager _history;
    int _mistakes = 0;
    std::vector<BoardObserver*> _observers;
};
