// One puzzle as read from a puzzle file of any format: its clues, colours and, when given, its picture.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/ColorMap.h"
#include "model/LevelParameters.h"
#include "model/Matrix.h"
#include "tools/PuzzleClues.h"

// The largest puzzles and files the readers accept; anything beyond is refused before it is allocated.
struct ImportLimits {
    static constexpr int MAX_SIDE = 1000;
    // Painted colours of one puzzle; with the background that makes 64.
    static constexpr int MAX_COLOURS = 63;
    static constexpr long MAX_FILE_BYTES = 64L * 1024 * 1024;
    static constexpr int MAX_PUZZLES = 100000;
};

struct ImportedPuzzle {
    std::string name;
    std::string author;
    // Where the puzzle came from, for messages: the file and its position in it ("set.xml puzzle 2").
    std::string origin;
    // Rows as in Matrix: row 0 is the bottom row, column clues read from row 0 upwards.
    PuzzleClues clues;
    // Colour key to colour: 0 the background, every painted value of the clues.
    ColorMap palette;
    // The picture when the file gives one (cells 0 and painted values); 0 × 0 otherwise.
    Matrix goal;
    // The puzzle as stored in a pack, when it was read from one.
    bool fromPack = false;
    LevelParameters record;

    bool hasGoal() const { return goal.rows > 0; }

    // Clues and picture given top row first, as the text formats list them: row clues for the rows from
    // the top, column clues each read downwards, picture rows from the top.
    void setFromTopDown(const std::vector<LineClue>& rowsFromTop,
                        const std::vector<LineClue>& columnsDownwards);
    void setGoalFromTopDown(const MatrixRows& rowsFromTop);

    // Why the puzzle cannot be imported (bad size, clues that do not fit, too many colours, a picture
    // that does not match its clues, a clue colour missing from the palette); empty when it can.
    std::string problem() const;

    // A pack record for the puzzle: the picture (the goal, else `solution`), the palette with key 1
    // white, no progress.
    LevelParameters toLevelParameters(const Matrix& solution) const;
};

// The puzzles of one file, or what made the file unreadable: "FILE:LINE: reason" (or "FILE: reason"
// when the place has no line).
struct PuzzleReadResult {
    std::vector<ImportedPuzzle> puzzles;
    std::string error;

    bool ok() const { return error.empty(); }
    static PuzzleReadResult failure(const std::string& file, int line, const std::string& reason);
};

// "FILE:LINE: reason", or "FILE: reason" when line is 0 or less.
std::string placeText(const std::string& file, int line, const std::string& reason);

// The line (from 1) on which byte `offset` of `text` stands.
int lineOfOffset(const std::string& text, size_t offset);

// Reads a whole count from the start of `text` (optional sign, digits); false when there is none, when
// it is negative, or when it exceeds `maximum`. `used` gets the number of characters read.
bool readCount(std::string_view text, int maximum, int& out, size_t& used, std::string& reason);

// Reads a clue line such as "3b,1d" or "3 1m 2": counts separated by any of `separators`, each
// optionally followed by one colour character looked up in `colours`; a count without one takes
// `defaultValue`. Counts of 0 add no run. False with `reason` on anything else (a negative count, a
// count over `maximum`, an unknown colour character).
bool readCountList(std::string_view text, const std::string& separators, int maximum,
                   const std::map<char, int>& colours, int defaultValue, LineClue& out, std::string& reason);

// The lines of a text without their line ends ("\n" or "\r\n"); a UTF-8 byte-order mark is dropped.
std::vector<std::string> splitLines(const std::string& text);
// The same as views into `text`, which must outlive them: no line is copied.
std::vector<std::string_view> splitLineViews(std::string_view text);

// The text without leading and trailing spaces and tabs.
std::string trimmed(const std::string& text);
// The same as a view into `text`.
std::string_view trimmedView(std::string_view text);
