// BoardFit: the scale that shows a board whole in its area, and the start scale.
#include "GameElements/BoardFit.h"

#include <algorithm>

BoardFit BoardFit::forBoard(const engine::Rect& area, const engine::Size& board, float smallestStart) {
    BoardFit fit;
    if (board.width <= 0.0f || board.height <= 0.0f)
        return fit;
    fit.minScale = std::max(std::min(fillingScale(area, board), 1.0f), kTiniestScale);
    fit.startScale = std::max(fit.minScale, smallestStart);
    fit.maxScale = std::max(1.0f, fit.startScale);
    return fit;
}

float BoardFit::fillingScale(const engine::Rect& area, const engine::Size& board) {
    if (board.width <= 0.0f || board.height <= 0.0f)
        return 0.0f;
    const float roomW = std::max(0.0f, area.size.width - 2.0f * sideMargin(area));
    const float roomH = std::max(0.0f, area.size.height - 2.0f * kMargin);
    return std::min(roomW / board.width, roomH / board.height);
}

float BoardFit::sideMargin(const engine::Rect& area) {
    return std::max(kMargin, kSideShare * area.size.width);
}
