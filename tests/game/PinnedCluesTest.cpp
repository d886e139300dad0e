// The pinned clues of a zoomed board: the rows' clues at the area's left edge, the columns' at its top,
// both, or none once the board is zoomed out whole; in line with their rows and columns after a pan and a
// pinch step, with the real leaves' numbers, done look and hover highlight.
#include "game/GameSceneTestFixture.h"
#include "gameplay/GestureTestSupport.h"

#include "GameElements/PanZoomLayer.h"
#include "GameElements/PinnedClueLayer.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "game/GameScene.h"
#include "services/SceneNavigator.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// A 20 × 20 chequer of five-cell squares crossed by lines of another colour: two to five runs a line.
Matrix stripes() {
    Matrix m(MatrixSize{20, 20});
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            m[r][c] = (r / 5 + c / 5) % 2 == 0 ? 2 : (c % 7 == 3 || r % 7 == 3 ? 3 : 0);
    return m;
}

} // namespace

class PinnedCluesTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        director()->setFrameSize(Size(640, 960));
        _scene = push(GameScene::createWith(nullptr, makePuzzle(stripes(), Matrix(), 3), theme()));
        ASSERT_NE(_scene, nullptr);
    }

    PanZoomLayer* board() const { return _scene->getLevel()->getPanZoomLayer(); }
    PinnedClueLayer* pinned() const { return _scene->getPinnedClues(); }
    InformativeGameGrid* grid() const { return _scene->getLevel()->getGrid(); }
    Rect area() const {
        const Rect bounds = board()->GetPanBoundsRect();
        return Rect(_scene->getLevel()->convertToWorldSpace(bounds.origin), bounds.size);
    }

    // Zoomed to full size with the block's top-left tile at `corner` (world), then a frame.
    void showAtFullSize(const Vec2& corner) {
        board()->setScale(1.0f);
        const float rows = static_cast<float>(grid()->getRows());
        const float pitch = static_cast<float>(grid()->getTileSize()) + grid()->getBorderWidth();
        const Vec2 topLeftInGrid(0.0f, rows * pitch + grid()->getBorderWidth());
        const Vec2 now = grid()->convertToWorldSpace(topLeftInGrid);
        board()->engine::LayerColor::setPosition(board()->getPosition() + (corner - now));
        steps(1);
    }

    static Vec2 worldCentre(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    Vec2 tileCentre(int row, int column) const {
        const float half = static_cast<float>(grid()->getTileSize()) * 0.5f;
        return grid()->convertToWorldSpace(grid()->tilePosition(row, column) + Vec2(half, half));
    }

    // Every copy shows its real leaf's number and look, in line with its row or column and inside the
    // area; answers the lines shown.
    std::set<std::pair<bool, int>> expectCopiesInLine(const std::string& at) {
        std::set<std::pair<bool, int>> lines;
        const Rect inArea = area();
        for (const PinnedClueLayer::Leaf& copy : pinned()->shownLeaves()) {
            lines.insert({copy.row, copy.line});
            const InfoTile* real = grid()->gridInfoAtIndex(copy.line, copy.row)->getClueTiles()[copy.run];
            EXPECT_EQ(copy.number->getString(), std::to_string(real->getValue())) << at;
            EXPECT_EQ(copy.picture->getOpacity(), real->getBackground()->getOpacity()) << at;
            EXPECT_EQ(copy.picture->getColor(), real->getBackground()->getColor()) << at;
            const Vec2 centre = worldCentre(copy.picture);
            const Vec2 tile = copy.row ? tileCentre(copy.line, 0) : tileCentre(0, copy.line);
            if (copy.row) {
                EXPECT_NEAR(centre.y, tile.y, 0.5f) << at << ": row " << copy.line;
                EXPECT_GE(centre.x, inArea.getMinX()) << at;
                EXPECT_LE(centre.x, inArea.getMinX() + 0.4f * inArea.size.width) << at;
            } else {
                EXPECT_NEAR(centre.x, tile.x, 0.5f) << at << ": column " << copy.line;
                EXPECT_LE(centre.y, inArea.getMaxY()) << at;
                EXPECT_GE(centre.y, inArea.getMaxY() - 0.4f * inArea.size.height) << at;
            }
        }
        return lines;
    }

    GameScene* _scene = nullptr;
};

TEST_F(PinnedCluesTest, TheWholeBoardAtTheStartPinsNothing) {
    EXPECT_FALSE(board()->IsHeld()) << "a 20 x 20 board zooms on a 640-point screen";
    EXPECT_FALSE(pinned()->rowsPinned());
    EXPECT_FALSE(pinned()->columnsPinned());
    EXPECT_TRUE(pinned()->shownLeaves().empty());
}

TEST_F(PinnedCluesTest, EachEdgeIsPinnedWhenItsCluesLeaveTheAreaAndFollowsAPanAndAPinch) {
    const Rect a = area();
    struct Case {
        const char* name;
        Vec2 corner;
        bool rows;
        bool columns;
    };
    // The block's top-left corner: far enough right of the left edge keeps the row clues (at most five
    // leaves) in view, near it pushes them out; the same for the top edge and the column clues.
    const Case cases[] = {
        {"left edge", Vec2(a.getMinX() + 40.0f, a.getMaxY() - 420.0f), true, false},
        {"top edge", Vec2(a.getMinX() + 420.0f, a.getMaxY() - 40.0f), false, true},
        {"both", Vec2(a.getMinX() + 40.0f, a.getMaxY() - 40.0f), true, true},
        {"none", Vec2(a.getMinX() + 420.0f, a.getMaxY() - 420.0f), false, false},
    };
    for (const Case& c : cases) {
        showAtFullSize(c.corner);
        EXPECT_EQ(pinned()->rowsPinned(), c.rows) << c.name;
        EXPECT_EQ(pinned()->columnsPinned(), c.columns) << c.name;
        const auto lines = expectCopiesInLine(c.name);
        EXPECT_EQ(lines.empty(), !c.rows && !c.columns) << c.name;
        // Rows in view with their tiles, and only those, have their clues pinned.
        if (c.rows && !c.columns)
            for (int r = 0; r < grid()->getRows(); ++r) {
                const float y = tileCentre(r, 0).y;
                const bool inView = y > a.getMinY() && y < a.getMaxY();
                EXPECT_EQ(lines.count({true, r}) == 1, inView) << c.name << ": row " << r;
            }
    }

    // Two fingers pan the board and pinch it a little: the copies follow at the next frame.
    showAtFullSize(Vec2(a.getMinX() + 40.0f, a.getMaxY() - 40.0f));
    board()->SetMaxScale(1.5f);
    const Vec2 mid(a.getMidX(), a.getMidY());
    gestures::down(1, mid - Vec2(100, 0));
    gestures::down(2, mid + Vec2(100, 0));
    gestures::moveBoth(1, mid - Vec2(140, 30), 2, mid + Vec2(100, -30));
    steps(1);
    EXPECT_TRUE(pinned()->rowsPinned());
    EXPECT_TRUE(pinned()->columnsPinned());
    EXPECT_FALSE(expectCopiesInLine("after a pan and a pinch step").empty());
    gestures::up(1, mid - Vec2(140, 30));
    gestures::up(2, mid + Vec2(100, -30));
    steps(10);
    expectCopiesInLine("after the glide back");

    // Zoomed out again to the whole board, nothing stays pinned.
    board()->animateToScale(board()->GetMinScale(), 0.2f);
    steps(30);
    EXPECT_FALSE(pinned()->rowsPinned());
    EXPECT_FALSE(pinned()->columnsPinned());
    EXPECT_TRUE(pinned()->shownLeaves().empty());
}

TEST_F(PinnedCluesTest, CopiesKeepTheDoneLookAndTheHoverHighlight) {
    const Rect a = area();
    showAtFullSize(Vec2(a.getMinX() + 40.0f, a.getMaxY() - 40.0f));
    ASSERT_TRUE(pinned()->rowsPinned() && pinned()->columnsPinned());
    // The top row's and a column's first leaves marked done.
    const int top = grid()->getRows() - 1;
    grid()->gridInfoAtIndex(top, true)->getClueTiles().front()->setFinished(true);
    grid()->gridInfoAtIndex(3, false)->getClueTiles().front()->setFinished(true);
    EXPECT_EQ(pinned()->shownHighlights(), 0u);
    // The pointer over a cell in view lights its row's and its column's clues.
    _scene->getLevel()->pointerMovedTo(tileCentre(top - 4, 3));
    steps(1);
    expectCopiesInLine("done and lit");
    bool sawDone = false;
    for (const PinnedClueLayer::Leaf& copy : pinned()->shownLeaves())
        if (copy.run == 0 && ((copy.row && copy.line == top) || (!copy.row && copy.line == 3))) {
            EXPECT_EQ(copy.picture->getOpacity(), InfoTile::kFinishedOpacity);
            sawDone = true;
        }
    EXPECT_TRUE(sawDone);
    EXPECT_EQ(pinned()->shownHighlights(), 2u);
    _scene->getLevel()->pointerMovedTo(Vec2(-5000, -5000));
    steps(1);
    EXPECT_EQ(pinned()->shownHighlights(), 0u);
}

TEST_F(PinnedCluesTest, ATapOnPinnedCluesPaintsNothingUnderThem) {
    const Rect a = area();
    showAtFullSize(Vec2(a.getMinX() + 40.0f, a.getMaxY() - 40.0f));
    ASSERT_TRUE(pinned()->rowsPinned());
    const int top = grid()->getRows() - 1;
    // Column 0 of a row below the column clues lies under the row clues; column 5 shows.
    const int row = top - 5;
    const Vec2 hidden = tileCentre(row, 0);
    ASSERT_LT(hidden.x, a.getMinX() + pinned()->getRowStrip().size.width);
    tapAt(hidden);
    steps(2);
    EXPECT_EQ(_scene->getLevel()->getPlayerData()[row][0], 0) << "the covered cell stays empty";
    tapAt(tileCentre(row, 5));
    steps(2);
    EXPECT_NE(_scene->getLevel()->getPlayerData()[row][5], 0) << "a cell in view takes the tap";
}

TEST_F(PinnedCluesTest, TheKeyboardCursorIsBroughtOutFromUnderPinnedClues) {
    const Rect a = area();
    showAtFullSize(Vec2(a.getMinX() + 40.0f, a.getMaxY() - 40.0f));
    ASSERT_TRUE(pinned()->rowsPinned() && pinned()->columnsPinned());
    // The first arrow shows the cursor on the top-left cell, which lies under both strips.
    director()->getEventDispatcher()->handleKeyPressed(engine::KeyCode::DOWN_ARROW, 0);
    director()->getEventDispatcher()->handleKeyReleased(engine::KeyCode::DOWN_ARROW);
    steps(1);
    const GridIndex at = _scene->getLevel()->getCursorIndex();
    ASSERT_NE(at, GridIndex::NOTFOUND);
    const Vec2 centre = tileCentre(at.row, at.column);
    const Rect shown = board()->getShownRect();
    const Rect world(_scene->getLevel()->convertToWorldSpace(shown.origin), shown.size);
    EXPECT_TRUE(world.containsPoint(centre)) << "the cursor's cell shows beside the pinned clues";
}
