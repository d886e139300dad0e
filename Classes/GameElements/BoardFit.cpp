// BoardFit: the scale that shows a board whole in its area, and the start scale.
#include "GameElements/BoardFit.h"

#include <algorithm>

BoardFit BoardFit::forBoard(const engine::Rect& area, const engine::Size& board, float legibleScale) {
    BoardFit fit;
    if (board.width <= 0.0f || board.height <= 0.0f)
        return fit;
    const float roomW = std::max(0.0f, area.size.width - 2.0f * kMargin);
    const float roomH = std::max(0.0f, area.size.height - 2.0f * kMargin);
    fit.minScale = std::max(std::min({roomW / board.width, roomH / board.height, 1.0f}), kTiniestScale);
    fit.startScale = std::max(fit.minScale, legibleScale);
    fit.maxScale = std::max(1.0f, fit.startScale);
    return fit;
}
