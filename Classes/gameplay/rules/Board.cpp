// Board: loading, the clue marks, strokes, crossing a complete line, hints, history and mistakes.
#include "gameplay/rules/Board.h"

#include "gameplay/rules/ClueMarking.h"
#include "gameplay/rules/Hint.h"
#include "model/CellValue.h"
#include "model/InfoDataUtility.h"

#include <algorithm>

namespace {

const std::vector<InfoData> kNoClue;
const std::vector<bool> kNoMarks;

bool allTrue(const std::vector<bool>& marks) {
    return !marks.empty() && std::all_of(marks.begin(), marks.end(), [](bool done) { return done; });
}

// A column from its top cell down.
std::vector<int> columnInReadingOrder(const Matrix& m, int column) {
    std::vector<int> line = m.getColumn(column);
    std::reverse(line.begin(), line.end());
    return line;
}

bool wrongValue(int value, int solution) {
    if (value == CellValue::Empty)
        return false;
    if (value == CellValue::Cross)
        return solution != CellValue::Empty;
    return value != solution;
}

} // namespace

bool Board::load(const Matrix& solution, const Matrix& progress) {
    _solution = solution;
    _rowClues.clear();
    _columnClues.clear();
    for (int r = 0; r < solution.rows; ++r)
        _rowClues.push_back(InfoDataUtility::rowDataToInfoVector(solution.getRow(r)));
    for (int c = 0; c < solution.columns; ++c)
        _columnClues.push_back(InfoDataUtility::rowDataToInfoVector(columnInReadingOrder(solution, c)));

    const bool fits = progress.getSize() == solution.getSize();
    _stroke.reset();
    // Every line is marked afresh: the cells start from an empty matrix of no size.
    _cells = Matrix();
    _rowMarks.clear();
    _columnMarks.clear();
    replaceCells(fits ? progress : Matrix(solution.getSize()));
    _mistakes = mistakesIn(_cells);
    resetHistory();
    return fits;
}

bool Board::contains(const GridIndex& index) const {
    return index.row >= 0 && index.row < _cells.rows && index.column >= 0 && index.column < _cells.columns;
}

int Board::valueAt(const GridIndex& index) const {
    return contains(index) ? _cells[index.row][index.column] : -1;
}

const std::vector<InfoData>& Board::rowClue(int row) const {
    return row >= 0 && row < static_cast<int>(_rowClues.size()) ? _rowClues[static_cast<std::size_t>(row)]
                                                                : kNoClue;
}

const std::vector<InfoData>& Board::columnClue(int column) const {
    return column >= 0 && column < static_cast<int>(_columnClues.size())
               ? _columnClues[static_cast<std::size_t>(column)]
               : kNoClue;
}

const std::vector<bool>& Board::rowMarks(int row) const {
    return row >= 0 && row < static_cast<int>(_rowMarks.size()) ? _rowMarks[static_cast<std::size_t>(row)]
                                                                : kNoMarks;
}

const std::vector<bool>& Board::columnMarks(int column) const {
    return column >= 0 && column < static_cast<int>(_columnMarks.size())
               ? _columnMarks[static_cast<std::size_t>(column)]
               : kNoMarks;
}

bool Board::isRowComplete(int row) const {
    return allTrue(rowMarks(row));
}

bool Board::isColumnComplete(int column) const {
    return allTrue(columnMarks(column));
}

bool Board::crossRestOfRow(int row) {
    return crossRest(true, row);
}

bool Board::crossRestOfColumn(int column) {
    return crossRest(false, column);
}

bool Board::crossRest(bool isRow, int index) {
    if (isRow ? !isRowComplete(index) : !isColumnComplete(index))
        return false;
    Matrix next = _cells;
    const int length = isRow ? next.columns : next.rows;
    for (int k = 0; k < length; ++k) {
        int& value = isRow ? next[index][k] : next[k][index];
        if (value == CellValue::Empty)
            value = CellValue::Cross;
    }
    if (next == _cells)
        return false;
    _mistakes += mistakesIn(next) - mistakesIn(_cells);
    replaceCells(next);
    return true;
}

bool Board::strokeChanges(MotionType motion, int value, int paintValue) {
    return motion == MotionType::Paint ? value == CellValue::Empty : value == paintValue;
}

void Board::beginStroke(const GridIndex& start) {
    if (!contains(start)) {
        _stroke.reset();
        return;
    }
    _stroke.begin(start, valueAt(start) == CellValue::Empty ? MotionType::Paint : MotionType::Erase);
}

bool Board::continueStroke(const GridIndex& index) {
    return contains(index) && _stroke.moveTo(index);
}

void Board::endStroke() {
    _stroke.reset();
}

std::vector<GridIndex> Board::strokeSelection(int paintValue) const {
    std::vector<GridIndex> selected;
    for (const GridIndex& index : _stroke.span())
        if (contains(index) && strokeChanges(_stroke.getMotion(), valueAt(index), paintValue))
            selected.push_back(index);
    return selected;
}

void Board::paint(const std::vector<GridIndex>& cells, MotionType motion, int paintValue) {
    Matrix next = _cells;
    int wrong = 0;
    for (const GridIndex& index : cells) {
        if (!contains(index))
            continue;
        int& value = next[index.row][index.column];
        // A cell listed twice is changed once: the second visit finds it changed already.
        if (!strokeChanges(motion, value, paintValue))
            continue;
        value = motion == MotionType::Erase ? CellValue::Empty : paintValue;
        if (index.row < _solution.rows && index.column < _solution.columns &&
            wrongValue(value, _solution[index.row][index.column]))
            ++wrong;
    }
    _mistakes += wrong;
    replaceCells(next);
}

void Board::setCells(const Matrix& cells) {
    replaceCells(cells);
}

void Board::applyHint(const Hint& hint, const GridIndex& cell) {
    if (!contains(cell))
        return;
    Matrix next = _cells;
    Matrix change(_cells.getSize());
    const Hint::Position position{static_cast<float>(cell.row), static_cast<float>(cell.column)};
    hint.applyTo(next, _solution, position);
    hint.applyTo(change, _solution, position);
    _history.pushChangeThroughBottomStack(change);
    replaceCells(next);
}

void Board::storeState() {
    _history.setUndoState(_cells);
}

void Board::resetHistory() {
    _history.resetStacks();
    storeState();
}

bool Board::undo() {
    if (!_history.hasUndo())
        return false;
    replaceCells(_history.getUndo());
    return true;
}

bool Board::redo() {
    if (!_history.hasRedo())
        return false;
    replaceCells(_history.getRedo());
    return true;
}

bool Board::isSolved() const {
    return _solution.rows > 0 && _cells.removeX() == _solution;
}

bool Board::isMistake(const GridIndex& index) const {
    if (!contains(index) || index.row >= _solution.rows || index.column >= _solution.columns)
        return false;
    return wrongValue(_cells[index.row][index.column], _solution[index.row][index.column]);
}

void Board::addObserver(BoardObserver* observer) {
    if (observer && std::find(_observers.begin(), _observers.end(), observer) == _observers.end())
        _observers.push_back(observer);
}

void Board::removeObserver(BoardObserver* observer) {
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

void Board::replaceCells(const Matrix& cells) {
    BoardChange change;
    if (cells.getSize() != _cells.getSize()) {
        for (int r = 0; r < cells.rows; ++r)
            change.rows.push_back(r);
        for (int c = 0; c < cells.columns; ++c)
            change.columns.push_back(c);
    } else {
        std::vector<bool> columnChanged(static_cast<std::size_t>(cells.columns), false);
        for (int r = 0; r < cells.rows; ++r) {
            bool rowChanged = false;
            for (int c = 0; c < cells.columns; ++c) {
                if (cells[r][c] != _cells[r][c]) {
                    rowChanged = true;
                    columnChanged[static_cast<std::size_t>(c)] = true;
                }
            }
            if (rowChanged)
                change.rows.push_back(r);
        }
        for (int c = 0; c < cells.columns; ++c)
            if (columnChanged[static_cast<std::size_t>(c)])
                change.columns.push_back(c);
    }
    _cells = cells;
    _rowMarks.resize(static_cast<std::size_t>(_cells.rows));
    _columnMarks.resize(static_cast<std::size_t>(_cells.columns));
    for (int r : change.rows)
        markRow(r);
    for (int c : change.columns)
        markColumn(c);
    // An observer may remove itself while it is told.
    const std::vector<BoardObserver*> observers = _observers;
    for (BoardObserver* observer : observers)
        observer->boardChanged(*this, change);
}

void Board::markRow(int row) {
    const std::vector<InfoData>& clue = rowClue(row);
    _rowMarks[static_cast<std::size_t>(row)] =
        clue.empty() ? std::vector<bool>() : ClueMarking::doneClues(clue, _cells.getRow(row));
}

void Board::markColumn(int column) {
    const std::vector<InfoData>& clue = columnClue(column);
    _columnMarks[static_cast<std::size_t>(column)] =
        clue.empty() ? std::vector<bool>()
                     : ClueMarking::doneClues(clue, columnInReadingOrder(_cells, column));
}

int Board::mistakesIn(const Matrix& cells) const {
    int count = 0;
    for (int r = 0; r < std::min(cells.rows, _solution.rows); ++r)
        for (int c = 0; c < std::min(cells.columns, _solution.columns); ++c)
            if (wrongValue(cells[r][c], _solution[r][c]))
                ++count;
    return count;
}
