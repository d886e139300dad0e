// Conversion between a pack with its puzzles and its property-list dictionary.
#pragma once

#include "engine/base/Value.h"
#include "model/PuzzlePack.h"

class PuzzlePackParser {
public:
    // The pack dictionary with all six keys; the puzzles in their current order, `locked` left out.
    static engine::ValueMap toValueMap(const PuzzlePack& pack);
    // A pack from the defaults (identifier -1), every key of the right kind read, the puzzles that are
    // dictionaries read and sorted by order (puzzles of equal order in no defined order).
    static PuzzlePack createFromMap(const engine::ValueMap& map);
};
