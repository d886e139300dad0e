// Clue bars: the done marks they show (the board decides them), the leaves' order and places, the font a
// leaf picks, the highlight, and the dim marks of the tutorials.
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "gameplay/rules/ClueMarking.h"

#include "kit/KitTestFixture.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

const engine::Color3B kRed(220, 30, 40);
const engine::Color3B kBlue(20, 40, 200);
const engine::Color3B kGreen(30, 180, 60);
const engine::Color3B kYellow(250, 220, 40);

ColorMap colours() {
    return {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, kRed}, {3, kBlue}, {4, kGreen}, {5, kYellow}};
}

// Cells written as letters: _ empty, X crossed, R red (2), B blue (3), G green (4), Y yellow (5).
std::vector<int> cells(const std::string& text) {
    std::vector<int> line;
    for (char ch : text) {
        switch (ch) {
        case 'X':
            line.push_back(1);
            break;
        case 'R':
            line.push_back(2);
            break;
        case 'B':
            line.push_back(3);
            break;
        case 'G':
            line.push_back(4);
            break;
        case 'Y':
            line.push_back(5);
            break;
        default:
            line.push_back(0);
            break;
        }
    }
    return line;
}

std::vector<int> reversed(std::vector<int> line) {
    std::reverse(line.begin(), line.end());
    return line;
}

} // namespace

class GridRowInfoTest : public KitTest {
protected:
    // A bar on the stage for a solution line written in reading order: a row from left to right, a
    // column from the top down. It is built the way the grid builds it: from the row reversed, or from
    // the column (which the matrix gives bottom up) reversed.
    GridRowInfo* makeBar(const std::string& solution, bool row) {
        if (_layer == nullptr) {
            _layer = engine::Node::create();
            stage()->addChild(_layer, 1);
        }
        std::vector<int> line = cells(solution);
        GridRowInfo* bar = GridRowInfo::createWithRowData(row ? reversed(line) : line, theme());
        bar->setLabelLayer(_layer);
        bar->setColorMap(colours());
        if (!row)
            bar->setHorizontalLayout(false);
        stage()->addChild(bar);
        return bar;
    }
    // The marks the board's rule gives the player's line (both in reading order), shown on the bar.
    static void play(GridRowInfo* bar, const std::string& line) {
        std::vector<InfoData> clue = bar->getDataSet().runs;
        if (bar->isHorizontalLayout())
            std::reverse(clue.begin(), clue.end());
        bar->setDoneMarks(ClueMarking::doneClues(clue, cells(line)));
    }
    // The done marks in reading order: "1" done, "0" not.
    static std::string marks(const GridRowInfo* bar) {
        std::vector<InfoTile*> leaves = bar->getClueTiles();
        if (bar->isHorizontalLayout())
            std::reverse(leaves.begin(), leaves.end());
        std::string text;
        for (InfoTile* leaf : leaves)
            text += leaf->isFinished() ? '1' : '0';
        return text;
    }
    // Leaf values in reading order.
    static std::vector<int> values(const GridRowInfo* bar) {
        std::vector<int> out;
        for (InfoTile* leaf : bar->getClueTiles())
            out.push_back(leaf->getValue());
        if (bar->isHorizontalLayout())
            std::reverse(out.begin(), out.end());
        return out;
    }

    engine::Node* _layer = nullptr;
};

TEST_F(GridRowInfoTest, TheBarShowsTheMarksItIsGivenInReadingOrder) {
    // A row bar keeps its leaves from the right end of the row; the marks come left to right.
    GridRowInfo* row = makeBar("RR_B_R_", true);
    row->setDoneMarks({true, false, true});
    EXPECT_EQ(marks(row), "101");
    EXPECT_FALSE(row->isSolved());
    EXPECT_TRUE(row->getClueTiles()[0]->isFinished()) << "the leaf next to the block is the last run";
    for (InfoTile* leaf : row->getClueTiles())
        EXPECT_EQ(leaf->getBackground()->getOpacity(), leaf->isFinished() ? 88 : 255);
    row->setDoneMarks({true, true, true});
    EXPECT_TRUE(row->isSolved());
    // New marks replace the old ones; a list too short leaves the rest not done.
    row->setDoneMarks({true});
    EXPECT_EQ(marks(row), "100");

    GridRowInfo* column = makeBar("GYY_R", false);
    column->setDoneMarks({true, false, true});
    EXPECT_EQ(marks(column), "101");
    EXPECT_TRUE(column->getClueTiles()[0]->isFinished()) << "the top leaf is the first run";
}

TEST_F(GridRowInfoTest, ThePlayersLineMarksTheBarThroughTheBoardsRule) {
    GridRowInfo* bar = makeBar("RR_B_R_", true);
    play(bar, "RRXB___");
    EXPECT_EQ(marks(bar), "110");
    play(bar, "RRB___R");
    EXPECT_EQ(marks(bar), "111");
    GridRowInfo* column = makeBar("RR_B", false);
    play(column, "___B");
    EXPECT_EQ(marks(column), "01");
}

TEST_F(GridRowInfoTest, ARowBarReadsLeftToRightWithTheRightmostRunNextToTheBlock) {
    GridRowInfo* bar = makeBar("RR_B", true);
    EXPECT_EQ(values(bar), (std::vector<int>{2, 1}));
    EXPECT_EQ(bar->getContentSize(), engine::Size(142, 66));
    ASSERT_EQ(bar->getClueTiles().size(), 2u);
    InfoTile* blue = bar->getClueTiles()[0];
    InfoTile* red = bar->getClueTiles()[1];
    EXPECT_EQ(blue->getValue(), 1);
    EXPECT_EQ(blue->getColor(), kBlue);
    EXPECT_EQ(blue->getPosition(), engine::Vec2(76, 0));
    EXPECT_EQ(red->getColor(), kRed);
    EXPECT_EQ(red->getPosition(), engine::Vec2(5, 0));
    EXPECT_EQ(red->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(red->getLabel()->getString(), "2");
    EXPECT_EQ(red->getLabel()->getParent(), _layer);
    EXPECT_EQ(red->getBackground()->getColor(), kRed);
}

TEST_F(GridRowInfoTest, AColumnBarReadsTopDownWithTheLastRunNextToTheBlock) {
    // Green on top of two yellow cells.
    GridRowInfo* bar = makeBar("GYY", false);
    EXPECT_EQ(values(bar), (std::vector<int>{1, 2}));
    EXPECT_EQ(bar->getContentSize(), engine::Size(66, 142));
    InfoTile* green = bar->getClueTiles()[0];
    InfoTile* yellow = bar->getClueTiles()[1];
    EXPECT_EQ(green->getColor(), kGreen);
    EXPECT_EQ(green->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(green->getPosition(), engine::Vec2(33, 109));
    EXPECT_EQ(yellow->getPosition(), engine::Vec2(33, 38));
}

TEST_F(GridRowInfoTest, AnEmptyLineShowsOneLeafWithZero) {
    GridRowInfo* bar = makeBar("____", true);
    ASSERT_EQ(bar->getClueTiles().size(), 1u);
    EXPECT_EQ(bar->getClueTiles()[0]->getLabel()->getString(), "0");
    EXPECT_EQ(bar->getContentSize(), engine::Size(71, 66));
}

TEST_F(GridRowInfoTest, LabelsSitAtTheirLeafsCentreInTheLabelLayer) {
    _layer = engine::Node::create();
    _layer->setPosition(40, -20);
    stage()->addChild(_layer, 1);
    GridRowInfo* bar = makeBar("R_BB_G", true);
    bar->setPosition(300, 200);
    bar->addLabels();
    for (InfoTile* leaf : bar->getClueTiles()) {
        engine::Vec2 labelWorld = _layer->convertToWorldSpace(leaf->getLabel()->getPosition());
        engine::Vec2 leafCentre = leaf->convertToWorldSpace(engine::Vec2(33, 33));
        EXPECT_NEAR(labelWorld.x, leafCentre.x, 1e-3);
        EXPECT_NEAR(labelWorld.y, leafCentre.y, 1e-3);
    }
    // The leaf keeps its label there when it moves or is sized.
    InfoTile* leaf = bar->getClueTiles()[1];
    leaf->setPosition(10, 10);
    engine::Vec2 moved = _layer->convertToWorldSpace(leaf->getLabel()->getPosition());
    EXPECT_NEAR(moved.x, 300 + 10 + 33, 1e-3);
    EXPECT_NEAR(moved.y, 200 + 10 + 33, 1e-3);
    EXPECT_EQ(leaf->getBackground()->getPosition(), engine::Vec2(33, 33));
}

TEST_F(GridRowInfoTest, WithoutALabelLayerNoLeavesAreBuilt) {
    GridRowInfo* bar = GridRowInfo::createWithRowData(cells("RR_B"), theme());
    stage()->addChild(bar);
    EXPECT_TRUE(bar->getClueTiles().empty());
    EXPECT_TRUE(bar->isSolved());
    EXPECT_EQ(bar->getContentSize(), engine::Size(142, 66));
}

struct FontCase {
    engine::Color3B color;
    const char* font;
};

class LeafFontTest : public GridRowInfoTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(LeafFontTest, LightLeavesShowDarkNumbers) {
    engine::Label* label = engine::Label::createWithBMFont(InfoTile::kLightFont, "");
    stage()->addChild(label);
    InfoTile* leaf = InfoTile::createWithLabel(label);
    leaf->setColor(GetParam().color);
    EXPECT_EQ(label->getBMFontFilePath(), GetParam().font);
    EXPECT_EQ(leaf->getBackground()->getColor(), GetParam().color);
    EXPECT_EQ(leaf->getColor(), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Colours, LeafFontTest,
                         ::testing::Values(FontCase{{200, 200, 200}, "BMFonts/BariolBold48Black.fnt"},
                                           FontCase{{170, 170, 170}, "BMFonts/BariolBold48.fnt"},
                                           FontCase{{171, 171, 171}, "BMFonts/BariolBold48Black.fnt"},
                                           // (255 + 255 + 3) / 3 = 171 in whole numbers
                                           FontCase{{255, 255, 3}, "BMFonts/BariolBold48Black.fnt"},
                                           FontCase{{255, 255, 0}, "BMFonts/BariolBold48.fnt"},
                                           FontCase{{255, 255, 255}, "BMFonts/BariolBold48Black.fnt"},
                                           FontCase{{220, 30, 40}, "BMFonts/BariolBold48.fnt"}));

TEST_F(GridRowInfoTest, TheHighlightRunsFromClearFarAwayToDarkNextToTheBlock) {
    GridRowInfo* row = makeBar("R_B", true);
    engine::LayerGradient* light = row->getHighlight();
    EXPECT_FALSE(row->getSelected());
    EXPECT_EQ(light->getContentSize(), engine::Size(500, 66));
    EXPECT_EQ(light->getPosition(), engine::Vec2(142 - 500, 0));
    EXPECT_EQ(light->getVector(), engine::Vec2(1, 0));
    EXPECT_EQ(light->getStartOpacity(), 0);
    EXPECT_EQ(light->getEndOpacity(), 117);
    EXPECT_EQ(light->getStartColor(), theme()->getGridSelectionColor());
    EXPECT_EQ(light->getEndColor(), theme()->getGridSelectionColor());
    row->setSelected(true);
    EXPECT_TRUE(row->getSelected());
    EXPECT_TRUE(light->isVisible());

    GridRowInfo* column = makeBar("R_B_G", false);
    EXPECT_EQ(column->getHighlight()->getContentSize(), engine::Size(66, 500));
    EXPECT_EQ(column->getHighlight()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(column->getHighlight()->getVector(), engine::Vec2(0, -1));

    theme()->switchToNightMode(true);
    EXPECT_EQ(light->getStartColor(), theme()->getGridSelectionColor());
    EXPECT_EQ(light->getEndColor(), engine::Color3B(203, 208, 218));
    EXPECT_EQ(column->getHighlight()->getStartColor(), engine::Color3B(203, 208, 218));
}

TEST_F(GridRowInfoTest, TutorialMarksDimALeafWithoutMarkingItDone) {
    GridRowInfo* bar = makeBar("R_B", true);
    bar->markTile(1, true);
    EXPECT_EQ(bar->getClueTiles()[1]->getBackground()->getOpacity(), 88);
    EXPECT_FALSE(bar->getClueTiles()[1]->isFinished());
    bar->markTile(1, false);
    EXPECT_EQ(bar->getClueTiles()[1]->getBackground()->getOpacity(), 255);
    bar->markTile(2, true);
    bar->markTile(-1, true);
    for (InfoTile* leaf : bar->getClueTiles())
        EXPECT_EQ(leaf->getBackground()->getOpacity(), 255);
}

TEST_F(GridRowInfoTest, ADoneLeafLightsUpFullyAndIsFadedAgainAfterTheTutorialMark) {
    GridRowInfo* bar = makeBar("RR_B_", true);
    play(bar, "RR___");
    InfoTile* done = bar->getClueTiles()[1];
    ASSERT_TRUE(done->isFinished());
    bar->markTile(1, true);
    EXPECT_EQ(done->getBackground()->getOpacity(), 255);
    bar->markTile(1, false);
    EXPECT_EQ(done->getBackground()->getOpacity(), InfoTile::kFinishedOpacity);
    EXPECT_TRUE(done->isFinished());
}

TEST_F(GridRowInfoTest, MarksSurviveTheLeavesBeingRebuiltOnEnteringTheStage) {
    GridRowInfo* bar = makeBar("RR_B_R_", true);
    play(bar, "RRXB___");
    engine::RefPtr<GridRowInfo> keep(bar);
    bar->removeFromParent();
    stage()->addChild(bar);
    EXPECT_EQ(marks(bar), "110");
    EXPECT_EQ(_layer->getChildrenCount(), 3u) << "the old labels left the label layer";
}

TEST_F(GridRowInfoTest, ABarTakesItsLabelsAlongWhenItGoes) {
    GridRowInfo* bar = makeBar("R_B_G", true);
    EXPECT_EQ(_layer->getChildrenCount(), 3u);
    bar->removeFromParent();
    EXPECT_EQ(_layer->getChildrenCount(), 0u);
}

TEST_F(GridRowInfoTest, TheVictoryFadesLeavesAndNumbersThenHidesTheBar) {
    GridRowInfo* bar = makeBar("R_B", true);
    bar->runGameOverAnimation();
    steps(6, 1.0f / 60.0f);
    InfoTile* leaf = bar->getClueTiles()[0];
    EXPECT_TRUE(leaf->isCascadeOpacityEnabled());
    EXPECT_LT(leaf->getOpacity(), 255);
    EXPECT_LT(leaf->getBackground()->getDisplayedOpacity(), 255);
    EXPECT_LT(leaf->getLabel()->getOpacity(), 255);
    EXPECT_TRUE(bar->isVisible());
    steps(12, 1.0f / 60.0f);
    EXPECT_EQ(leaf->getOpacity(), 0);
    EXPECT_EQ(leaf->getLabel()->getOpacity(), 0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(GridRowInfoTest, SwitchingNightModeAfterABarIsGoneCallsNothing) {
    GridRowInfo* bar = makeBar("R_B", true);
    bar->removeFromParent();
    steps(1);
    theme()->switchToNightMode(true);
    theme()->switchToNightMode(false);
}
