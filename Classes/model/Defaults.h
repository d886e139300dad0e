// The game's built-in colours and pictures: the clear colour, the starter palette, the question mark.
#pragma once

#include "engine/base/Color.h"
#include "model/ColorMap.h"
#include "model/Matrix.h"

class Defaults {
public:
    // The colour of an empty cell; all zero until the colour theme sets them to white at start-up.
    static engine::Color3B clearColor3B;
    static engine::Color4B clearColor4B;

    // The 23-colour palette new puzzles start from; key 0 is the clear colour at the time of the call.
    static ColorMap starterColorMap();
    // Colours of the question-mark picture: clear, white and orange.
    static ColorMap unsolvedColorMap();
    // A 10 x 9 question mark in colour 2, drawn upright with row 0 at the bottom.
    static Matrix unsolvedDataMatrix();
};
