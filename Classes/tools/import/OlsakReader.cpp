// Reads Olšák's ".g" nonogram format: free text, colour declarations after a "#d..." line, then row and
// column clues each started by a line beginning with ':'.
#include "tools/import/OlsakReader.h"

#include "storage/TextLimits.h"
#include "tools/import/ColourNames.h"

namespace {

// The line that starts the colour declarations: "#d" and whatever follows it on the line, as in
// "#deklarace barev" or "#declaration of the colors:".
bool isColourHeader(std::string_view line) {
    return trimmedView(line).compare(0, 2, "#d") == 0;
}

} // namespace

PuzzleReadResult OlsakReader::read(const std::string& text, const std::string& file) {
    // Views into the text: a line as long as the file is never copied.
    const std::vector<std::string_view> lines = splitLineViews(text);
    std::vector<size_t> markers;
    size_t colourStart = std::string::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == ':') {
            markers.push_back(i);
            if (markers.size() == 3) {
                break;
            }
        } else if (markers.empty() &&
                   (lines[i].compare(0, 2, "#t") == 0 || lines[i].compare(0, 2, "#T") == 0)) {
            // "#t" or "#T" in the first column declares a triddler, a puzzle of triangles in a hexagon.
            return PuzzleReadResult::failure(file, static_cast<int>(i) + 1, "not supported: triddler");
        } else if (markers.empty() && colourStart == std::string::npos && isColourHeader(lines[i])) {
            colourStart = i + 1;
        }
    }
    if (markers.size() < 2) {
        return PuzzleReadResult::failure(
            file, static_cast<int>(lines.size()),
            "expected a ':' line before the row clues and one before the column clues");
    }

    ImportedPuzzle puzzle;
    puzzle.palette[0] = engine::Color3B::WHITE;
    std::map<char, int> colours;
    if (colourStart != std::string::npos) {
        for (size_t i = colourStart; i < markers[0]; ++i) {
            const std::string line(trimmedView(lines[i]).substr(0, 256));
            if (line.empty()) {
                continue;
            }
            const int number = static_cast<int>(i) + 1;
            if (line.size() < 3 || line[1] != ':') {
                return PuzzleReadResult::failure(file, number,
                                                 "expected a colour declaration \"c:x colour\"");
            }
            const std::string rest = trimmed(line.substr(3));
            const std::string name = rest.substr(0, rest.find_first_of(" \t"));
            if (name.find_first_of("/\\") != std::string::npos) {
                // Two colours split by a slash name a cell cut along its diagonal.
                return PuzzleReadResult::failure(file, number, "not supported: triangle cells");
            }
            engine::Color3B colour;
            if (!colourFromText(name, colour)) {
                return PuzzleReadResult::failure(file, number, "unknown colour \"" + name + "\"");
            }
            const char code = line[0];
            if (code == '0') {
                puzzle.palette[0] = colour;
                continue;
            }
            if (colours.count(code) == 0) {
                if (static_cast<int>(colours.size()) >= ImportLimits::MAX_COLOURS) {
                    return PuzzleReadResult::failure(
                        file, number, "more than " + std::to_string(ImportLimits::MAX_COLOURS) + " colours");
                }
                colours[code] = 2 + static_cast<int>(colours.size());
            }
            puzzle.palette[colours[code]] = colour;
        }
    }
    if (colours.count('1') == 0) {
        if (static_cast<int>(colours.size()) >= ImportLimits::MAX_COLOURS) {
            return PuzzleReadResult::failure(
                file, 0, "more than " + std::to_string(ImportLimits::MAX_COLOURS) + " colours");
        }
        colours['1'] = 2 + static_cast<int>(colours.size());
        puzzle.palette[colours['1']] = engine::Color3B::BLACK;
    }
    const int defaultValue = colours['1'];

    size_t columnsEnd = markers.size() == 3 ? markers[2] : lines.size();
    while (markers.size() < 3 && columnsEnd > markers[1] + 1 && trimmedView(lines[columnsEnd - 1]).empty()) {
        --columnsEnd;
    }
    const size_t rowCount = markers[1] - markers[0] - 1;
    const size_t columnCount = columnsEnd - markers[1] - 1;
    if (rowCount < 1 || columnCount < 1) {
        return PuzzleReadResult::failure(file, static_cast<int>(markers[1]) + 1, "no row or no column clues");
    }
    if (rowCount > ImportLimits::MAX_SIDE || columnCount > ImportLimits::MAX_SIDE) {
        return PuzzleReadResult::failure(file, static_cast<int>(markers[0]) + 1,
                                         "more than " + std::to_string(ImportLimits::MAX_SIDE) + " lines");
    }
    auto readBlock = [&](size_t from, size_t to, std::vector<LineClue>& out, std::string& error) {
        for (size_t i = from; i < to; ++i) {
            LineClue clue;
            std::string reason;
            if (!readCountList(lines[i], "", ImportLimits::MAX_SIDE, colours, defaultValue, clue, reason)) {
                error = placeText(file, static_cast<int>(i) + 1, reason);
                return false;
            }
            out.push_back(clue);
        }
        return true;
    };
    std::vector<LineClue> rows;
    std::vector<LineClue> columns;
    std::string error;
    if (!readBlock(markers[0] + 1, markers[1], rows, error) ||
        !readBlock(markers[1] + 1, columnsEnd, columns, error)) {
        return PuzzleReadResult{{}, error};
    }
    puzzle.setFromTopDown(rows, columns);
    for (size_t i = 0; i < markers[0] && (colourStart == std::string::npos || i + 1 < colourStart); ++i) {
        const std::string_view line = trimmedView(lines[i]);
        if (!line.empty()) {
            puzzle.name = limitedName(line, "title", placeText(file, static_cast<int>(i) + 1, ""));
            break;
        }
    }
    puzzle.origin = file;
    const std::string problem = puzzle.problem();
    if (!problem.empty()) {
        return PuzzleReadResult::failure(file, static_cast<int>(markers[0]) + 1, problem);
    }
    PuzzleReadResult result;
    result.puzzles.push_back(std::move(puzzle));
    return result;
}
