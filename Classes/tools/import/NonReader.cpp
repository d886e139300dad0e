// Reads Steve Simpson's ".non" text format with its colour extension; several puzzles split by "====".
#include "tools/import/NonReader.h"

#include <algorithm>
#include <cctype>

#include "storage/TextLimits.h"
#include "tools/import/ColourNames.h"

namespace {

// A line as a view into the file's text, which outlives the reading.
struct NumberedLine {
    int number;
    std::string_view text;
};

std::string_view unquoted(std::string_view text) {
    std::string_view t = trimmedView(text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        return t.substr(1, t.size() - 2);
    }
    return t;
}

// The keys are short words: a longer first word is no key, and is never copied whole.
constexpr size_t kLongestKey = 8;

class Chunk {
public:
    Chunk(const std::string& file, int index) : _file(file), _index(index) {}

    // Reads lines[first, last); false with `error` set when the puzzle cannot be read.
    bool read(const std::vector<std::string_view>& lines, size_t first, size_t last, ImportedPuzzle& out,
              std::string& error) {
        std::vector<NumberedLine> rowLines;
        std::vector<NumberedLine> columnLines;
        NumberedLine goal{0, {}};
        bool anyKey = false;
        for (size_t i = first; i < last; ++i) {
            const int number = static_cast<int>(i) + 1;
            const std::string_view line = trimmedView(lines[i]);
            if (line.empty()) {
                continue;
            }
            const size_t space = line.find_first_of(" \t");
            std::string key(line.substr(0, std::min(std::min(space, line.size()), kLongestKey + 1)));
            for (char& c : key) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const std::string_view rest =
                space == std::string_view::npos ? std::string_view() : trimmedView(line.substr(space));
            if (key == "width" || key == "height") {
                int value = 0;
                size_t used = 0;
                std::string reason;
                if (!readCount(rest, ImportLimits::MAX_SIDE, value, used, reason) || value < 1) {
                    error = placeText(_file, number,
                                      key + ": " + (reason.empty() ? "must be at least 1" : reason));
                    return false;
                }
                (key == "width" ? _width : _height) = value;
                anyKey = true;
            } else if (key == "rows" || key == "columns") {
                const int count = key == "rows" ? _height : _width;
                if (count < 1) {
                    error = placeText(_file, number, key + " before " + (key == "rows" ? "height" : "width"));
                    return false;
                }
                if (i + count >= last) {
                    error = placeText(_file, number, "the file ends inside the " + key);
                    return false;
                }
                std::vector<NumberedLine>& target = key == "rows" ? rowLines : columnLines;
                target.clear();
                for (int k = 1; k <= count; ++k) {
                    target.push_back({number + k, lines[i + k]});
                }
                i += count;
                anyKey = true;
            } else if (key == "goal") {
                goal = {number, unquoted(rest)};
                anyKey = true;
            } else if (key == "color" || key == "colour") {
                if (!readColour(rest, number, error)) {
                    return false;
                }
            } else if (key == "title") {
                out.name = limitedName(unquoted(rest), "title", placeText(_file, number, ""));
            } else if (key == "by") {
                out.author = limitedName(unquoted(rest), "author", placeText(_file, number, ""));
            }
        }
        if (!anyKey) {
            error = placeText(_file, static_cast<int>(first) + 1, "no puzzle here");
            return false;
        }
        if (_width < 1 || _height < 1) {
            error = placeText(_file, static_cast<int>(first) + 1, "width and height are missing");
            return false;
        }
        const int defaultValue = _colours.empty() ? 2 : _firstValue;
        out.palette[0] = _background;
        if (_colours.empty()) {
            out.palette[2] = engine::Color3B::BLACK;
        }
        for (const auto& entry : _palette) {
            out.palette[entry.first] = entry.second;
        }
        if (!goal.text.empty() && !readGoal(goal, defaultValue, out, error)) {
            return false;
        }
        if (rowLines.empty() || columnLines.empty()) {
            if (!out.hasGoal()) {
                error = placeText(_file, static_cast<int>(first) + 1, "neither clues nor a goal");
                return false;
            }
            out.clues = PuzzleClues::fromMatrix(out.goal);
        } else {
            std::vector<LineClue> rows;
            std::vector<LineClue> columns;
            if (!readClues(rowLines, defaultValue, rows, error) ||
                !readClues(columnLines, defaultValue, columns, error)) {
                return false;
            }
            out.setFromTopDown(rows, columns);
        }
        out.origin = _file + " puzzle " + std::to_string(_index);
        const std::string problem = out.problem();
        if (!problem.empty()) {
            error = placeText(_file, static_cast<int>(first) + 1, problem);
            return false;
        }
        return true;
    }

private:
    bool readColour(std::string_view rest, int number, std::string& error) {
        const size_t space = rest.find_first_of(" \t");
        const std::string name(rest.substr(0, std::min(std::min(space, rest.size()), kLongestKey)));
        const std::string value(space == std::string_view::npos
                                    ? std::string_view()
                                    : trimmedView(rest.substr(space)).substr(0, 64));
        engine::Color3B colour;
        if (name.size() != 1 || !(colourFromHex(value, colour) || colourFromText(value, colour))) {
            error = placeText(_file, number,
                              "color: expected a character and a colour, found \"" +
                                  std::string(rest.substr(0, 64)) + "\"");
            return false;
        }
        if (name[0] == '0') {
            _background = colour;
            return true;
        }
        if (_colours.count(name[0]) == 0) {
            if (static_cast<int>(_colours.size()) >= ImportLimits::MAX_COLOURS) {
                error = placeText(_file, number,
                                  "more than " + std::to_string(ImportLimits::MAX_COLOURS) + " colours");
                return false;
            }
            const int key = 2 + static_cast<int>(_colours.size());
            _colours[name[0]] = key;
            if (_colours.size() == 1) {
                _firstValue = key;
            }
        }
        _palette[_colours[name[0]]] = colour;
        return true;
    }

    bool readClues(const std::vector<NumberedLine>& lines, int defaultValue, std::vector<LineClue>& out,
                   std::string& error) const {
        for (const NumberedLine& line : lines) {
            LineClue clue;
            std::string reason;
            if (!readCountList(line.text, ",", ImportLimits::MAX_SIDE, _colours, defaultValue, clue,
                               reason)) {
                error = placeText(_file, line.number, reason);
                return false;
            }
            out.push_back(clue);
        }
        return true;
    }

    bool readGoal(const NumberedLine& goal, int defaultValue, ImportedPuzzle& out, std::string& error) const {
        MatrixRows rows(_height, MatrixRow(_width, 0));
        long cell = 0;
        const long cells = static_cast<long>(_width) * _height;
        for (char c : goal.text) {
            if (c == ' ' || c == '\t') {
                continue;
            }
            if (cell >= cells) {
                error = placeText(_file, goal.number,
                                  "the goal has more than " + std::to_string(cells) + " cells");
                return false;
            }
            int value = 0;
            if (c == '1') {
                value = defaultValue;
            } else if (c != '0' && c != '.') {
                auto found = _colours.find(c);
                if (found == _colours.end()) {
                    error =
                        placeText(_file, goal.number, std::string("unknown colour '") + c + "' in the goal");
                    return false;
                }
                value = found->second;
            }
            rows[cell / _width][cell % _width] = value;
            ++cell;
        }
        if (cell != cells) {
            error = placeText(_file, goal.number,
                              "the goal has " + std::to_string(cell) + " cells, expected " +
                                  std::to_string(cells));
            return false;
        }
        out.setGoalFromTopDown(rows);
        return true;
    }

    const std::string& _file;
    const int _index;
    int _width = 0;
    int _height = 0;
    std::map<char, int> _colours;
    std::map<int, engine::Color3B> _palette;
    int _firstValue = 2;
    engine::Color3B _background = engine::Color3B::WHITE;
};

} // namespace

PuzzleReadResult NonReader::read(const std::string& text, const std::string& file) {
    const std::vector<std::string_view> lines = splitLineViews(text);
    PuzzleReadResult result;
    size_t first = 0;
    int index = 1;
    for (size_t i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && trimmedView(lines[i]) != "====") {
            continue;
        }
        bool blank = true;
        for (size_t k = first; k < i && blank; ++k) {
            blank = trimmedView(lines[k]).empty();
        }
        if (!blank) {
            if (static_cast<int>(result.puzzles.size()) >= ImportLimits::MAX_PUZZLES) {
                return PuzzleReadResult::failure(file, static_cast<int>(first) + 1, "too many puzzles");
            }
            ImportedPuzzle puzzle;
            std::string error;
            if (!Chunk(file, index).read(lines, first, i, puzzle, error)) {
                return PuzzleReadResult{{}, error};
            }
            result.puzzles.push_back(std::move(puzzle));
            ++index;
        }
        first = i + 1;
    }
    if (result.puzzles.empty()) {
        return PuzzleReadResult::failure(file, 0, "no puzzle in the file");
    }
    return result;
}
