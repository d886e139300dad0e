// Reads the puzzle creator's JSON import files: an array of {"confirmation", "gridWidth"} objects.
#include "tools/import/ImporterJsonReader.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "model/Defaults.h"
#include "model/Utility.h"

namespace {

std::string elementText(rapidjson::SizeType index) {
    return "element " + std::to_string(index + 1) + ": ";
}

// "gridWidth" as a number or as a string of digits.
bool readWidth(const rapidjson::Value& value, int& width, std::string& reason) {
    if (value.IsInt()) {
        width = value.GetInt();
    } else if (value.IsNumber() && std::isfinite(value.GetDouble()) &&
               std::floor(value.GetDouble()) == value.GetDouble()) {
        width = static_cast<int>(std::max(-1.0, std::min(value.GetDouble(), 1e9)));
    } else if (value.IsString()) {
        size_t used = 0;
        const std::string text = trimmed(value.GetString());
        if (!readCount(text, ImportLimits::MAX_SIDE, width, used, reason)) {
            return false;
        }
        if (used != text.size()) {
            reason = "\"gridWidth\" is not a whole number";
            return false;
        }
    } else {
        reason = "\"gridWidth\" is neither a number nor a string";
        return false;
    }
    if (width < 1 || width > ImportLimits::MAX_SIDE) {
        reason = "\"gridWidth\" " + std::to_string(width) + " is outside 1 to " +
                 std::to_string(ImportLimits::MAX_SIDE);
        return false;
    }
    return true;
}

} // namespace

int ImporterJsonReader::valueForDigit(int digit) {
    static const int table[10] = {0, 5, 11, 17, 6, 9, 14, 10, 16, 0};
    return digit >= 0 && digit <= 9 ? table[digit] : 0;
}

PuzzleReadResult ImporterJsonReader::read(const std::string& text, const std::string& file) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        return PuzzleReadResult::failure(file, lineOfOffset(text, document.GetErrorOffset()),
                                         std::string("malformed JSON: ") +
                                             rapidjson::GetParseError_En(document.GetParseError()));
    }
    if (!document.IsArray()) {
        return PuzzleReadResult::failure(file, 1, "the document is not an array of puzzles");
    }
    if (document.Size() == 0) {
        return PuzzleReadResult::failure(file, 1, "the array holds no puzzle");
    }
    if (document.Size() > static_cast<rapidjson::SizeType>(ImportLimits::MAX_PUZZLES)) {
        return PuzzleReadResult::failure(file, 1, "too many puzzles");
    }
    const ColorMap starter = Defaults::starterColorMap();
    PuzzleReadResult result;
    for (rapidjson::SizeType index = 0; index < document.Size(); ++index) {
        const rapidjson::Value& element = document[index];
        if (!element.IsObject() || !element.HasMember("confirmation") || !element.HasMember("gridWidth")) {
            return PuzzleReadResult::failure(
                file, 0, elementText(index) + "expected an object with \"confirmation\" and \"gridWidth\"");
        }
        const rapidjson::Value& cells = element["confirmation"];
        if (!cells.IsString()) {
            return PuzzleReadResult::failure(file, 0,
                                             elementText(index) + "\"confirmation\" is not a string");
        }
        int width = 0;
        std::string reason;
        if (!readWidth(element["gridWidth"], width, reason)) {
            return PuzzleReadResult::failure(file, 0, elementText(index) + reason);
        }
        const std::string digits = cells.GetString();
        const size_t length = cells.GetStringLength();
        if (length == 0 || length % static_cast<size_t>(width) != 0) {
            return PuzzleReadResult::failure(file, 0,
                                             elementText(index) + std::to_string(length) +
                                                 " cells do not fill rows of " + std::to_string(width));
        }
        const size_t rows = length / static_cast<size_t>(width);
        if (rows > static_cast<size_t>(ImportLimits::MAX_SIDE)) {
            return PuzzleReadResult::failure(file, 0,
                                             elementText(index) + std::to_string(rows) + " rows, more than " +
                                                 std::to_string(ImportLimits::MAX_SIDE));
        }
        MatrixRows picture(rows, MatrixRow(width, 0));
        std::vector<int> keys;
        for (size_t i = 0; i < length; ++i) {
            const char c = digits[i];
            if (c < '0' || c > '9') {
                return PuzzleReadResult::failure(file, 0,
                                                 elementText(index) + "\"confirmation\" holds '" +
                                                     std::string(1, c) + "', not a digit");
            }
            const int value = valueForDigit(c - '0');
            picture[i / width][i % width] = value;
            if (value != 0) {
                keys.push_back(value);
            }
        }
        keys.push_back(1);
        ImportedPuzzle puzzle;
        puzzle.setGoalFromTopDown(picture);
        puzzle.clues = PuzzleClues::fromMatrix(puzzle.goal);
        puzzle.palette = Utility::filterColorMap(starter, keys);
        puzzle.palette[0] = engine::Color3B::WHITE;
        puzzle.name =
            element.HasMember("name") && element["name"].IsString() ? element["name"].GetString() : "";
        puzzle.origin = file + " element " + std::to_string(index + 1);
        const std::string problem = puzzle.problem();
        if (!problem.empty()) {
            return PuzzleReadResult::failure(file, 0, elementText(index) + problem);
        }
        result.puzzles.push_back(std::move(puzzle));
    }
    return result;
}
