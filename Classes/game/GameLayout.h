// GameLayout: where the game scene's title bar, bottom bar, board area and victory bar go on a window of
// any shape.
#pragma once

#include "engine/base/Geometry.h"

// A portrait area (no wider than 3:4) keeps the phone layout: the title bar under the banner, the
// bottom bar at the bottom, both 0.9 of the width, the board between them. A wider area is laid out in
// landscape, in whichever of two arrangements shows the board larger: a side column at the right that
// holds the title bar at its top and the bottom bar at its foot, with the board over the full height to
// its left; or the bars centred at the top and the foot with the board over the full width between
// them. In landscape the bars keep the size they have on a portrait screen of the same height.
struct GameLayout {
    enum class Arrangement { Portrait, SideColumn, TopAndBottom };

    Arrangement arrangement = Arrangement::Portrait;
    // In the scene's space.
    engine::Rect titleBar;
    engine::Rect level;
    engine::Rect victoryBar;
    // In the level's space.
    engine::Rect bottomBar;
    engine::Rect boardArea;
    float counterSide = 0.0f;

    // Wider than 3:4.
    static bool isLandscape(const engine::Size& area);
    // `visible`: the visible area in the scene's space; `banner`: the advertising banner's height at its
    // top; `board`: the board's size at scale 1 with its clue bars (zero when there is none yet).
    static GameLayout compute(const engine::Rect& visible, float banner, const engine::Size& board);

private:
    static GameLayout portrait(const engine::Rect& visible, float banner);
    static GameLayout sideColumn(const engine::Rect& visible, float banner);
    static GameLayout topAndBottom(const engine::Rect& visible, float banner);
};
