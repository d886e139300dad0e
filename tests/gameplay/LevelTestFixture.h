// A fixture for the level tests: a Level filling the stage with a recording delegate, puzzles built
// from matrices, and fingers placed on the real screen positions of tiles, bars and buttons.
#pragma once

#include "kit/KitTestFixture.h"

#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"
#include "GameElements/GameBottomBar.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "gameplay/Level.h"
#include "gameplay/LevelDelegate.h"
#include "kit/PostponedTutorial.h"
#include "storage/Threading.h"

#include "engine/event/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Writes down what the level reports.
class RecordingLevelDelegate : public LevelDelegate {
public:
    void finishedLevel(Level*) override { ++finished; }
    void finishedGameOverAnimation(Level*) override { ++animationsEnded; }
    void changedDataMap(const Matrix& data) override {
        ++changes;
        lastData = data;
    }
    void onHintButton() override { ++hintPresses; }
    void gridTouchBegan(GridIndex index, MotionType motion) override { began.emplace_back(index, motion); }
    void onChangedColorIndex(int value) override { chosenValues.push_back(value); }

    int finished = 0;
    int animationsEnded = 0;
    int changes = 0;
    int hintPresses = 0;
    Matrix lastData;
    std::vector<std::pair<GridIndex, MotionType>> began;
    std::vector<int> chosenValues;
};

inline bool operator<(const GridIndex& a, const GridIndex& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

class LevelTest : public KitTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // The task dispatcher lives for the whole process; made before the leak count starts.
        Threading::getInstance();
        KitTest::SetUp();
        PostponedTutorial::allowTutorial = true;
        // The first-use cards stay away unless a test asks for them.
        setCardsShown(true);
    }
    void TearDown() override {
        // Cards still queued appear now rather than in the next test.
        for (int frame = 0; frame < 200 && Threading::getInstance()->getDelayedCount() > 0; ++frame)
            steps(1);
        level = nullptr;
        PostponedTutorial::allowTutorial = true;
        KitTest::TearDown();
    }

    static void setCardsShown(bool shown) {
        auto* settings = engine::UserDefault::getInstance();
        for (const char* key : {UserDefaultsTutorialHint, UserDefaultsTutorialZoom,
                                UserDefaultsTutorialMultiColor, UserDefaultsTutorialX})
            settings->setBoolForKey(key, shown);
    }

    static ColorMap colours(int lastKey = 5) {
        ColorMap map{{0, {255, 255, 255}}, {1, {255, 255, 255}}};
        for (int key = 2; key <= lastKey; ++key)
            map[key] = engine::Color3B(static_cast<std::uint8_t>(40 * key), 90,
                                       static_cast<std::uint8_t>(250 - 30 * key));
        return map;
    }

    // Rows are listed from row 0, the bottom row on screen. Without a progress the board starts empty.
    static LevelParameters makePuzzle(const Matrix& solution, const Matrix& progress = Matrix(),
                                      int lastColourKey = 5) {
        LevelParameters p;
        p.data = solution;
        p.progressData = progress.rows > 0 ? progress : Matrix(solution.getSize());
        p.colorMap = colours(lastColourKey);
        p.puzzleIdentifier = 7001;
        p.packId = 7;
        p.name = "Test";
        return p;
    }

    static Matrix emptyMatrix(int rows, int columns) { return Matrix(MatrixSize{rows, columns}); }

    Level* makeLevel(const LevelParameters& p) {
        // A puzzle of no size would leave every cell a test reads or writes outside the board.
        if (p.data.rows <= 0 || p.data.columns <= 0)
            throw std::invalid_argument("a level test needs a puzzle with cells");
        level = Level::createWith(theme());
        level->delegate = &delegate;
        level->setContentSize(director()->getWinSize());
        stage()->addChild(level);
        level->loadLevel(p);
        unarmedHintTexture = level->getBottomBar()->getHintButton()->getRendererNormal()->getTexture();
        // The pan layer settles inside its bounds at the next frame.
        steps(2);
        return level;
    }

    // The world centre of the tile of (row, column), wherever pan and zoom put the board.
    engine::Vec2 cellPoint(int row, int column) const {
        InformativeGameGrid* grid = level->getGrid();
        const float half = static_cast<float>(grid->getTileSize()) * 0.5f;
        return grid->convertToWorldSpace(grid->tilePosition(row, column) + engine::Vec2(half, half));
    }
    engine::Vec2 barPoint(bool rowBar, int index) const {
        GridRowInfo* bar = level->getGrid()->gridInfoAtIndex(index, rowBar);
        const engine::Size size = bar->getContentSize();
        return bar->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    void downAt(const engine::Vec2& p, int id = 1) { touchDown(p.x, p.y, id); }
    void moveTo(const engine::Vec2& p, int id = 1) { touchMove(p.x, p.y, id); }
    void upAt(const engine::Vec2& p, int id = 1) { touchUp(p.x, p.y, id); }
    // Fingers 1 and 2 move in one event, so a pan does not pinch.
    void moveBoth(const engine::Vec2& first, const engine::Vec2& second) {
        director()->getEventDispatcher()->handleTouchesMove(
            {1, 2}, {director()->convertToView(first), director()->convertToView(second)});
    }
    void tapAt(const engine::Vec2& p) {
        downAt(p);
        upAt(p);
    }
    void tapCell(int row, int column) { tapAt(cellPoint(row, column)); }
    // One finger from the first cell through every cell of the line to the last, a frame per cell.
    void strokeCells(int r1, int c1, int r2, int c2) {
        downAt(cellPoint(r1, c1));
        steps(1);
        const int dr = r2 > r1 ? 1 : (r2 < r1 ? -1 : 0);
        const int dc = c2 > c1 ? 1 : (c2 < c1 ? -1 : 0);
        for (int r = r1, c = c1; r != r2 || c != c2;) {
            r += dr;
            c += dc;
            moveTo(cellPoint(r, c));
            steps(1);
        }
        upAt(cellPoint(r2, c2));
        steps(1);
    }
    // Chooses a paint value (a colour key, or 1 for the cross) with a tap on its picker button.
    void choose(int value) {
        ColorPicker* picker = level->getColorPicker();
        ColorPickerButton* button = value == 1 ? picker->getCrossButton() : picker->findButtonWithTag(value);
        ASSERT_NE(button, nullptr) << "no picker button for " << value;
        tapAt(worldCentre(button));
        steps(1);
        ASSERT_EQ(level->getPaintValue(), value);
    }
    void pressHintButton() {
        tapAt(worldCentre(level->getBottomBar()->getHintButton()));
        steps(1);
    }
    void pressUndoButton() {
        tapAt(worldCentre(level->getBottomBar()->getUndoButton()));
        steps(1);
    }

    // The player's value of a cell; a cell outside the board fails the test and reads as -1.
    int cell(int row, int column) const {
        const int value = level->getBoard().valueAt({row, column});
        EXPECT_GE(value, 0) << "cell (" << row << ", " << column << ") is not on the board";
        return value;
    }
    std::set<GridIndex> selectedCells() const {
        std::set<GridIndex> cells;
        for (const Level::GameTileTuple& t : level->getSelectedTiles()) {
            cells.insert({t.row, t.column});
            EXPECT_TRUE(t.tile->isSelected());
        }
        return cells;
    }
    static std::set<GridIndex> rowSpan(int row, int from, int to) {
        std::set<GridIndex> cells;
        for (int c = from; c <= to; ++c)
            cells.insert({row, c});
        return cells;
    }
    static std::set<GridIndex> columnSpan(int column, int from, int to) {
        std::set<GridIndex> cells;
        for (int r = from; r <= to; ++r)
            cells.insert({r, column});
        return cells;
    }
    bool hintButtonMarked() const {
        engine::Button* button = level->getBottomBar()->getHintButton();
        return button->getRendererNormal()->getTexture() != unarmedHintTexture;
    }

    Level* level = nullptr;
    RecordingLevelDelegate delegate;
    engine::Texture* unarmedHintTexture = nullptr;
};
