// The records the puzzle creator and its importers build: board sizes, saved pictures, imported cells and
// the screening packs.
#pragma once

#include "model/ColorMap.h"
#include "model/LevelParameters.h"
#include "model/Matrix.h"
#include "model/PuzzlePack.h"

#include <string>
#include <utility>
#include <vector>

class CreatorRecords {
public:
    // The creator's board runs from 1 × 1 to this many rows and columns.
    static constexpr int kMaxSide = 30;
    // The screening packs of the file importer.
    static constexpr int kAcceptedPackIdentifier = PuzzlePack::kAcceptedScreeningIdentifier;
    static constexpr int kRemainingPackIdentifier = PuzzlePack::kRemainingScreeningIdentifier;

    // The board side a slider at `percent` (0 to 100) stands for: max(1, percent × 30 ÷ 100).
    static int sideForPercent(int percent);
    // The smallest slider percent that stands for `side` (clamped to 1 to 30).
    static int percentForSide(int side);

    // A blank 1 × 1 puzzle with the starter colour map.
    static LevelParameters newPuzzle();
    // The puzzle with a blank picture and blank progress of `rows` × `columns` (each at least 1).
    static LevelParameters resized(const LevelParameters& puzzle, int rows, int columns);

    // The record saved for the cells shown on the board: `puzzle` with the shown cells, crosses removed,
    // as its picture, and a colour map holding the colour of every value in that picture, 1 white and 0
    // the clear colour. The progress is blank.
    static LevelParameters createdRecord(const LevelParameters& puzzle, const Matrix& shown,
                                         const ColorMap& colours);

    // The picture of an imported cell string: rows = length ÷ width, filled from the top row down, left
    // to right, each digit turned into a game value by the importers' colour table. False with `reason`
    // for a width below 1, a length that is not a positive multiple of it, a side over kMaxSide or a
    // character that is not a digit.
    static bool pictureFromDigits(const std::string& digits, int width, Matrix& picture, std::string& reason);
    // A puzzle of the picture, shown as progress too, whose colour map holds the picture's values and 1,
    // each with its colour from the starter colour map.
    static LevelParameters parametersForPicture(const Matrix& picture);

    // The puzzles of an import file: a JSON array of objects with "confirmation" (the cell string) and
    // "gridWidth" (a number or a string of digits). Elements that make no puzzle are left out, each with a
    // line in `skipped`. False with `error` when the document is not a JSON array.
    static bool readImportList(const std::string& text, std::vector<LevelParameters>& puzzles,
                               std::vector<std::string>& skipped, std::string& error);

    // The number of puzzles in pack `packId` + 1 (1 when there is no such pack).
    static int nextOrder(const std::vector<PuzzlePack>& packs, int packId);
    // packId × 1000 + order when no puzzle of any pack has it, else one more than the largest in use.
    static int freeIdentifier(const std::vector<PuzzlePack>& packs, int packId, int order);

    // The file importer's two packs: "Accepted pack" (10) with the puzzles before `shown` and
    // "Remaining Pack" (11) with the one at `shown` and all after it; each puzzle numbered in its pack.
    static std::pair<PuzzlePack, PuzzlePack> screeningPacks(const std::vector<LevelParameters>& puzzles,
                                                            int shown);
    // The screening packs of one run added to what `installed` holds of packs 10 and 11: everything
    // held stays as it was, and each puzzle of the run follows the pack's last puzzle, numbered on from
    // it with an identifier no pack uses, unless a puzzle of the same picture and colours is held in either
    // pack already (the same file screened again).
    static std::pair<PuzzlePack, PuzzlePack>
    mergedScreeningPacks(const std::vector<PuzzlePack>& installed,
                         const std::pair<PuzzlePack, PuzzlePack>& run);
};
