// One puzzle as read from a puzzle file: orientation, checks and the pack record.
#include "tools/import/ImportedPuzzle.h"

#include <algorithm>
#include <set>

void ImportedPuzzle::setFromTopDown(const std::vector<LineClue>& rowsFromTop,
                                    const std::vector<LineClue>& columnsDownwards) {
    clues = PuzzleClues();
    clues.rows = static_cast<int>(rowsFromTop.size());
    clues.columns = static_cast<int>(columnsDownwards.size());
    clues.rowClues.assign(rowsFromTop.rbegin(), rowsFromTop.rend());
    for (const LineClue& column : columnsDownwards) {
        clues.columnClues.emplace_back(column.rbegin(), column.rend());
    }
}

void ImportedPuzzle::setGoalFromTopDown(const MatrixRows& rowsFromTop) {
    goal = Matrix(MatrixRows(rowsFromTop.rbegin(), rowsFromTop.rend()));
}

std::string ImportedPuzzle::problem() const {
    if (clues.rows < 1 || clues.columns < 1) {
        return "the puzzle has no cells";
    }
    if (clues.rows > ImportLimits::MAX_SIDE || clues.columns > ImportLimits::MAX_SIDE) {
        return "the puzzle is " + std::to_string(clues.columns) + " x " + std::to_string(clues.rows) +
               " cells, larger than " + std::to_string(ImportLimits::MAX_SIDE) + " x " +
               std::to_string(ImportLimits::MAX_SIDE);
    }
    // Runs that do not fit their line are a puzzle without a solution, which the solver reports.
    std::string clueProblem = clues.formProblem();
    if (!clueProblem.empty()) {
        return clueProblem;
    }
    const std::vector<int> colours = clues.colours();
    if (static_cast<int>(colours.size()) > ImportLimits::MAX_COLOURS) {
        return std::to_string(colours.size()) + " colours, at most " +
               std::to_string(ImportLimits::MAX_COLOURS);
    }
    for (int colour : colours) {
        if (!fromPack && palette.count(colour) == 0) {
            return "clue colour " + std::to_string(colour) + " has no colour";
        }
    }
    if (hasGoal()) {
        if (goal.rows != clues.rows || goal.columns != clues.columns) {
            return "the picture is " + std::to_string(goal.columns) + " x " + std::to_string(goal.rows) +
                   " cells but the clues are " + std::to_string(clues.columns) + " x " +
                   std::to_string(clues.rows);
        }
        if (!clues.matches(goal)) {
            return "the picture does not match the clues";
        }
    }
    return {};
}

LevelParameters ImportedPuzzle::toLevelParameters(const Matrix& solution) const {
    LevelParameters puzzle;
    puzzle.data = hasGoal() ? goal : solution;
    puzzle.progressData = Matrix(MatrixSize{puzzle.data.rows, puzzle.data.columns});
    if (!name.empty()) {
        puzzle.name = name;
    }
    if (!author.empty()) {
        puzzle.createdBy = author;
    }
    std::set<int> used(puzzle.data.cells().begin(), puzzle.data.cells().end());
    auto background = palette.find(0);
    puzzle.colorMap[0] = background != palette.end() ? background->second : engine::Color3B::WHITE;
    puzzle.colorMap[1] = engine::Color3B::WHITE;
    for (int value : used) {
        if (value >= 2) {
            auto colour = palette.find(value);
            puzzle.colorMap[value] = colour != palette.end() ? colour->second : engine::Color3B::BLACK;
        }
    }
    return puzzle;
}

PuzzleReadResult PuzzleReadResult::failure(const std::string& file, int line, const std::string& reason) {
    PuzzleReadResult result;
    result.error = placeText(file, line, reason);
    return result;
}

std::string placeText(const std::string& file, int line, const std::string& reason) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + reason : file + ": " + reason;
}

int lineOfOffset(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

bool readCount(std::string_view text, int maximum, int& out, size_t& used, std::string& reason) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
        ++i;
    }
    if (i == digitsStart) {
        reason = "expected a number, found \"" + std::string(text.substr(0, 20)) + "\"";
        return false;
    }
    if (negative && value != 0) {
        reason = "negative count " + std::string(text.substr(0, std::min<size_t>(i, 20)));
        return false;
    }
    if (value > maximum) {
        reason = "count " + std::string(text.substr(0, std::min<size_t>(i, 20))) + " is larger than " +
                 std::to_string(maximum);
        return false;
    }
    out = static_cast<int>(value);
    used = i;
    return true;
}

bool readCountList(std::string_view text, const std::string& separators, int maximum,
                   const std::map<char, int>& colours, int defaultValue, LineClue& out, std::string& reason) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (separators.find(text[i]) != std::string::npos || text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        int count = 0;
        size_t used = 0;
        if (!readCount(text.substr(i), maximum, count, used, reason)) {
            return false;
        }
        i += used;
        int value = defaultValue;
        if (i < text.size() && separators.find(text[i]) == std::string::npos && text[i] != ' ' &&
            text[i] != '\t') {
            auto found = colours.find(text[i]);
            if (found == colours.end()) {
                reason = std::string("unknown colour '") + text[i] + "'";
                return false;
            }
            value = found->second;
            ++i;
        }
        if (count > 0) {
            if (static_cast<int>(out.size()) >= maximum) {
                reason = "more runs than cells in the line";
                return false;
            }
            out.push_back({count, value});
        }
    }
    return true;
}

std::vector<std::string_view> splitLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (end == text.size() && line.empty()) {
            break;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> splitLines(const std::string& text) {
    const std::vector<std::string_view> views = splitLineViews(text);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string_view trimmedView(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string trimmed(const std::string& text) {
    return std::string(trimmedView(text));
}
