// GameLayout: the portrait layout and the two landscape arrangements, and the choice between them.
#include "game/GameLayout.h"

#include "GameElements/BoardFit.h"

#include <algorithm>

using engine::Rect;
using engine::Size;

namespace {

// The bars' proportions of the portrait layout, as fractions of the screen's width.
constexpr float kBarWidth = 0.9f;
constexpr float kTitleHeight = 0.185f;
constexpr float kBottomHeight = 0.22f;
constexpr float kVictoryWidth = 0.5f;
constexpr float kCounterSide = 0.156f;
// The portrait screen the landscape bars are sized for: the design's 640 × 960, scaled to the height.
constexpr float kDesignAspect = 640.0f / 960.0f;
// The side column takes at most this share of the width.
constexpr float kColumnShare = 0.36f;

} // namespace

bool GameLayout::isLandscape(const Size& area) {
    return area.width * 4.0f > area.height * 3.0f;
}

GameLayout GameLayout::compute(const Rect& visible, float banner, const Size& board) {
    if (!isLandscape(visible.size))
        return portrait(visible, banner);
    const GameLayout column = sideColumn(visible, banner);
    if (board.width <= 0.0f || board.height <= 0.0f)
        return column;
    const GameLayout rows = topAndBottom(visible, banner);
    const float inColumn = BoardFit::fillingScale(column.boardArea, board);
    const float inRows = BoardFit::fillingScale(rows.boardArea, board);
    return inRows > inColumn ? rows : column;
}

GameLayout GameLayout::portrait(const Rect& visible, float banner) {
    const float W = visible.size.width;
    const float H = visible.size.height;
    const float x = visible.getMinX(), y = visible.getMinY();
    GameLayout layout;
    layout.arrangement = Arrangement::Portrait;
    const float titleH = kTitleHeight * W;
    layout.titleBar = Rect(x + 0.5f * (1.0f - kBarWidth) * W, y + H - banner - titleH, kBarWidth * W, titleH);
    layout.level = Rect(x, y, W, std::max(0.0f, H - banner - titleH));
    const float barH = kBottomHeight * W;
    layout.bottomBar = Rect(0.5f * (1.0f - kBarWidth) * W, 0.0f, kBarWidth * W, barH);
    layout.boardArea = Rect(0.0f, barH, W, std::max(0.0f, layout.level.size.height - barH));
    layout.victoryBar =
        Rect(x + 0.5f * (1.0f - kVictoryWidth) * W, y + banner - 0.5f * titleH, kVictoryWidth * W, titleH);
    layout.counterSide = kCounterSide * W;
    return layout;
}

GameLayout GameLayout::sideColumn(const Rect& visible, float banner) {
    const float W = visible.size.width;
    const float H = visible.size.height;
    const float design = kDesignAspect * H;
    const float column = std::min(kBarWidth * design, kColumnShare * W);
    // The column keeps the portrait bars' proportions at its own width.
    const float unit = column / kBarWidth;
    const float edge = 0.5f * (1.0f - kBarWidth) * design;
    GameLayout layout;
    layout.arrangement = Arrangement::SideColumn;
    layout.level = visible;
    const float columnX = W - edge - column;
    const float titleH = kTitleHeight * unit;
    layout.titleBar =
        Rect(visible.getMinX() + columnX, visible.getMinY() + H - banner - titleH, column, titleH);
    const float barH = kBottomHeight * unit;
    layout.bottomBar = Rect(columnX, 0.0f, column, barH);
    layout.victoryBar =
        Rect(visible.getMinX() + columnX, visible.getMinY() + 0.5f * (barH - titleH), column, titleH);
    // The banner hangs over the column, as wide as the column with its edges: the board takes the full
    // height beside it.
    layout.boardArea = Rect(0.0f, 0.0f, std::max(0.0f, columnX - edge), H);
    layout.counterSide = kCounterSide * unit;
    return layout;
}

GameLayout GameLayout::topAndBottom(const Rect& visible, float banner) {
    const float W = visible.size.width;
    const float H = visible.size.height;
    const float unit = std::min(W, kDesignAspect * H);
    GameLayout layout;
    layout.arrangement = Arrangement::TopAndBottom;
    layout.level = visible;
    const float barW = kBarWidth * unit;
    const float titleH = kTitleHeight * unit;
    layout.titleBar =
        Rect(visible.getMidX() - 0.5f * barW, visible.getMinY() + H - banner - titleH, barW, titleH);
    const float barH = kBottomHeight * unit;
    layout.bottomBar = Rect(0.5f * (W - barW), 0.0f, barW, barH);
    const float victoryW = kVictoryWidth * unit;
    layout.victoryBar = Rect(visible.getMidX() - 0.5f * victoryW, visible.getMinY() + 0.5f * (barH - titleH),
                             victoryW, titleH);
    layout.boardArea = Rect(0.0f, barH, W, std::max(0.0f, H - banner - titleH - barH));
    layout.counterSide = kCounterSide * unit;
    return layout;
}
