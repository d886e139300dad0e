// BoardFit: the zoom limits and start zoom of a board (its tiles and clue bars) in the area it shows in.
#pragma once

#include "engine/base/Geometry.h"

// The smallest scale shows the whole board with kMargin free above and below and, at the sides, kMargin or
// kSideShare of the area's width if that is more (as far in as the bars stand on a phone), at most 1 (the
// pictures' own size); the largest is 1 unless the start needs more. The start scale is the smallest one,
// raised to `smallestStart` when that is larger (so that the clue numbers can be read, the board then
// panning, or so that a small board fills a large screen).
struct BoardFit {
    static constexpr float kMargin = 8.0f;
    static constexpr float kSideShare = 0.05f;
    // A board without room still shows, at a tiny scale.
    static constexpr float kTiniestScale = 0.01f;

    float minScale = 1.0f;
    float startScale = 1.0f;
    float maxScale = 1.0f;

    // True when the whole board shows at its pictures' size: it is then held still.
    bool wholeAtFullSize() const { return minScale >= 1.0f; }

    // `smallestStart` 0 sets no floor.
    static BoardFit forBoard(const engine::Rect& area, const engine::Size& board, float smallestStart);
    // The scale at which the board fills the area less the margins, however large (0 for an empty board).
    static float fillingScale(const engine::Rect& area, const engine::Size& board);
    // The room left free on each side of the area.
    static float sideMargin(const engine::Rect& area);
};
