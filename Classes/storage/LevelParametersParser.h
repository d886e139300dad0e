// Conversion between a puzzle and its property-list dictionary, and between a matrix and its array.
#pragma once

#include "engine/base/Value.h"
#include "model/LevelParameters.h"

// The matrix as an array of rows, row 0 first, each row an array of integers.
engine::ValueVector dataToValue(const Matrix& matrix);
// The rows of ints held in an array of arrays; an element that is not an array gives an empty row.
MatrixRows valueToData(const engine::ValueVector& array);

class LevelParametersParser {
public:
    // The puzzle dictionary with all fourteen keys.
    static engine::ValueMap toValueMap(const LevelParameters& puzzle);
    // A puzzle from the defaults, with every key of the right kind read into its field. A missing or
    // empty progress becomes an all-zero matrix of the solution's size.
    static LevelParameters createFromMap(const engine::ValueMap& map);
};
