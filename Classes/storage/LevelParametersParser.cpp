// LevelParametersParser: reads and writes the puzzle dictionary and the matrix encoding.
#include "storage/LevelParametersParser.h"

#include "storage/TextLimits.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The leading decimal digits of `text` (after an optional sign); 0 when there are none. False when they
// stand for a number no int holds.
bool decimalPrefix(const std::string& text, int& out) {
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN)
        return false;
    out = static_cast<int>(parsed);
    return true;
}

// Far beyond any puzzle (4096 x 4096); a damaged file claiming more would otherwise exhaust the memory.
constexpr long long kMaxCells = 1LL << 24;

// Fills a matrix straight from the array of rows: as many rows as elements, as many columns as the first
// row has entries; rows of another length are cut or padded with 0 so the matrix stays rectangular.
Matrix matrixFromValue(const ValueVector& array) {
    const int rows = static_cast<int>(array.size());
    const int columns = rows > 0 ? static_cast<int>(array.front().asValueVector().size()) : 0;
    if (static_cast<long long>(rows) * columns > kMaxCells) {
        engine::log("\npuzzle matrix of %d x %d cells is too large to be a puzzle; read as empty", rows,
                    columns);
        return Matrix();
    }
    Matrix matrix(MatrixSize{rows, columns});
    for (int r = 0; r < rows; ++r) {
        const ValueVector& row = array[static_cast<std::size_t>(r)].asValueVector();
        const int given = std::min(static_cast<int>(row.size()), columns);
        Matrix::Row target = matrix[r];
        for (int c = 0; c < given; ++c)
            target[c] = row[static_cast<std::size_t>(c)].asInt();
    }
    return matrix;
}

ColorMap colorMapFromValue(const ValueMap& map) {
    ColorMap colors;
    for (const auto& entry : map) {
        if (!entry.second.isMap())
            continue;
        const ValueMap& components = entry.second.asValueMap();
        auto component = [&components](const char* name) {
            auto found = components.find(name);
            return static_cast<std::uint8_t>(found == components.end() ? 0 : found->second.asInt64());
        };
        int key = 0;
        if (!decimalPrefix(entry.first, key)) {
            // Read as any other number, it would take the place of another colour (such as 0's).
            engine::log("\npuzzle colour key \"%s\" is out of range; the colour is left out",
                        entry.first.c_str());
            continue;
        }
        colors[key] = engine::Color3B(component("r"), component("g"), component("b"));
    }
    return colors;
}

Value colorMapToValue(const ColorMap& colors) {
    ValueMap map;
    for (const auto& entry : colors) {
        // Filled by emplace: a braced list would copy each key and value once more.
        ValueMap components;
        components.emplace("r", Value(static_cast<int>(entry.second.r)));
        components.emplace("g", Value(static_cast<int>(entry.second.g)));
        components.emplace("b", Value(static_cast<int>(entry.second.b)));
        map.emplace(std::to_string(entry.first), Value(std::move(components)));
    }
    return Value(std::move(map));
}

} // namespace

ValueVector dataToValue(const Matrix& matrix) {
    ValueVector rows;
    rows.reserve(static_cast<std::size_t>(matrix.rows));
    for (int r = 0; r < matrix.rows; ++r) {
        ValueVector row;
        row.reserve(static_cast<std::size_t>(matrix.columns));
        for (int value : matrix[r])
            row.emplace_back(value);
        rows.emplace_back(std::move(row));
    }
    return rows;
}

MatrixRows valueToData(const ValueVector& array) {
    MatrixRows rows;
    rows.reserve(array.size());
    for (const Value& element : array) {
        const ValueVector& entries = element.asValueVector();
        MatrixRow row;
        row.reserve(entries.size());
        for (const Value& entry : entries)
            row.push_back(entry.asInt());
        rows.push_back(std::move(row));
    }
    return rows;
}

ValueMap LevelParametersParser::toValueMap(const LevelParameters& puzzle) {
    // Filled by moves: a braced list would copy every nested array once more.
    ValueMap map;
    map.emplace("numColumns", Value(puzzle.getColumns()));
    map.emplace("numRows", Value(puzzle.getRows()));
    map.emplace("CollorMap", colorMapToValue(puzzle.colorMap));
    map.emplace("data", Value(dataToValue(puzzle.data)));
    map.emplace("progress_data", Value(dataToValue(puzzle.progressData)));
    map.emplace("completed", Value(puzzle.completed));
    map.emplace("completed_in_seconds", Value(puzzle.completedInSeconds));
    map.emplace("progress_time", Value(puzzle.progressTime));
    if (puzzle.bestSeconds >= 0.0)
        map.emplace("best_time", Value(puzzle.bestSeconds));
    map.emplace("name", Value(puzzle.name));
    map.emplace("pack_id", Value(puzzle.packId));
    map.emplace("created_by", Value(puzzle.createdBy));
    map.emplace("order", Value(puzzle.order));
    map.emplace("puzzleIdentifier", Value(puzzle.puzzleIdentifier));
    map.emplace("difficulty", Value(puzzle.difficulty));
    return map;
}

LevelParameters LevelParametersParser::createFromMap(const ValueMap& map) {
    LevelParameters puzzle;
    for (const auto& entry : map) {
        const std::string& key = entry.first;
        const Value& value = entry.second;
        if (key == "CollorMap") {
            if (value.isMap())
                puzzle.colorMap = colorMapFromValue(value.asValueMap());
        } else if (key == "data") {
            if (value.isVector())
                puzzle.data = matrixFromValue(value.asValueVector());
        } else if (key == "progress_data") {
            if (value.isVector())
                puzzle.progressData = matrixFromValue(value.asValueVector());
        } else if (key == "completed") {
            if (value.isBool())
                puzzle.completed = value.asBool();
            else if (value.isInteger())
                puzzle.completed = value.asInt64() > 0;
        } else if (key == "completed_in_seconds") {
            if (value.isReal())
                puzzle.completedInSeconds = value.asDouble();
        } else if (key == "best_time") {
            if (value.isReal() && value.asDouble() >= 0.0)
                puzzle.bestSeconds = value.asDouble();
        } else if (key == "progress_time") {
            if (value.isReal())
                puzzle.progressTime = value.asDouble();
        } else if (key == "name") {
            if (value.isString())
                puzzle.name = limitedName(value.asString(), "title", "a puzzle");
        } else if (key == "pack_id") {
            if (value.isInteger())
                puzzle.packId = value.asInt();
        } else if (key == "created_by") {
            if (value.isString())
                puzzle.createdBy = limitedName(value.asString(), "author", "a puzzle");
        } else if (key == "order") {
            if (value.isInteger())
                puzzle.order = value.asInt();
        } else if (key == "puzzleIdentifier") {
            if (value.isInteger())
                puzzle.puzzleIdentifier = value.asInt();
        } else if (key == "difficulty") {
            if (value.isInteger())
                puzzle.difficulty = value.asInt();
        }
    }
    if (puzzle.progressData.rows == 0 && puzzle.progressData.columns == 0)
        puzzle.progressData = Matrix(MatrixSize{puzzle.getRows(), puzzle.getColumns()});
    return puzzle;
}
