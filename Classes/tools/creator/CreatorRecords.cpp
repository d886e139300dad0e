// The records the puzzle creator and its importers build: board sizes, saved pictures, imported cells and
// the screening packs.
#include "tools/creator/CreatorRecords.h"

#include "model/Defaults.h"
#include "model/Utility.h"
#include "tools/import/ImporterJsonReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

std::vector<int> valuesOf(const Matrix& picture) {
    const std::set<int> used(picture.cells().begin(), picture.cells().end());
    return std::vector<int>(used.begin(), used.end());
}

// "gridWidth" as a whole number or a string of digits; 0 when it is neither.
int widthOf(const rapidjson::Value& value) {
    if (value.IsInt())
        return value.GetInt();
    if (value.IsNumber()) {
        const double number = value.GetDouble();
        if (std::isfinite(number) && std::floor(number) == number && number >= 1.0 && number <= 1e6)
            return static_cast<int>(number);
        return 0;
    }
    if (!value.IsString())
        return 0;
    const std::string text = value.GetString();
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

PuzzlePack packOf(int identifier, const std::string& name, const std::string& description,
                  const std::vector<LevelParameters>& puzzles, size_t from, size_t to) {
    PuzzlePack pack;
    pack.identifier = identifier;
    pack.name = name;
    pack.description = description;
    pack.order = identifier;
    for (size_t i = from; i < to; ++i) {
        LevelParameters puzzle = puzzles[i];
        puzzle.packId = identifier;
        puzzle.order = static_cast<int>(pack.puzzles.size()) + 1;
        puzzle.puzzleIdentifier = identifier * 1000 + puzzle.order;
        pack.puzzles.push_back(puzzle);
    }
    return pack;
}

} // namespace

int CreatorRecords::sideForPercent(int percent) {
    const int clamped = std::max(0, std::min(percent, 100));
    return std::max(1, clamped * kMaxSide / 100);
}

int CreatorRecords::percentForSide(int side) {
    const int clamped = std::max(1, std::min(side, kMaxSide));
    return clamped == 1 ? 0 : (clamped * 100 + kMaxSide - 1) / kMaxSide;
}

LevelParameters CreatorRecords::newPuzzle() {
    LevelParameters puzzle;
    puzzle.colorMap = Defaults::starterColorMap();
    return resized(puzzle, 1, 1);
}

LevelParameters CreatorRecords::resized(const LevelParameters& puzzle, int rows, int columns) {
    LevelParameters result = puzzle;
    const MatrixSize size{std::max(1, rows), std::max(1, columns)};
    result.data = Matrix(size);
    result.progressData = Matrix(size);
    return result;
}

LevelParameters CreatorRecords::createdRecord(const LevelParameters& puzzle, const Matrix& shown,
                                              const ColorMap& colours) {
    LevelParameters record = puzzle;
    record.data = shown.removeX();
    record.progressData = Matrix(record.data.getSize());
    record.progressTime = 0.0;
    record.completed = false;
    record.completedInSeconds = 0.0;
    record.bestSeconds = -1.0;
    record.colorMap.clear();
    for (int value : valuesOf(record.data)) {
        auto colour = colours.find(value);
        record.colorMap[value] = colour != colours.end() ? colour->second : engine::Color3B::BLACK;
    }
    record.colorMap[1] = engine::Color3B::WHITE;
    record.colorMap[0] = Defaults::clearColor3B;
    return record;
}

bool CreatorRecords::pictureFromDigits(const std::string& digits, int width, Matrix& picture,
                                       std::string& reason) {
    if (width < 1 || width > kMaxSide) {
        reason = "the width " + std::to_string(width) + " is outside 1 to " + std::to_string(kMaxSide);
        return false;
    }
    const size_t columns = static_cast<size_t>(width);
    if (digits.empty() || digits.size() % columns != 0) {
        reason = std::to_string(digits.size()) + " cells do not fill rows of " + std::to_string(width);
        return false;
    }
    const size_t rows = digits.size() / columns;
    if (rows > static_cast<size_t>(kMaxSide)) {
        reason = std::to_string(rows) + " rows, more than " + std::to_string(kMaxSide);
        return false;
    }
    const auto position = digits.find_first_not_of("0123456789");
    if (position != std::string::npos) {
        reason = "the cells hold '" + digits.substr(position, 1) + "', not a digit";
        return false;
    }
    picture = Matrix(MatrixSize{static_cast<int>(rows), width});
    for (size_t i = 0; i < digits.size(); ++i) {
        const int row = static_cast<int>(rows - 1 - i / columns);
        picture[row][static_cast<int>(i % columns)] = ImporterJsonReader::valueForDigit(digits[i] - '0');
    }
    return true;
}

LevelParameters CreatorRecords::parametersForPicture(const Matrix& picture) {
    LevelParameters puzzle;
    puzzle.data = picture;
    puzzle.progressData = picture;
    std::vector<int> keys;
    for (int value : valuesOf(picture)) {
        if (value >= 2)
            keys.push_back(value);
    }
    keys.push_back(1);
    puzzle.colorMap = Utility::filterColorMap(Defaults::starterColorMap(), keys);
    return puzzle;
}

bool CreatorRecords::readImportList(const std::string& text, std::vector<LevelParameters>& puzzles,
                                    std::vector<std::string>& skipped, std::string& error) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        error = std::string("malformed JSON at byte ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    if (!document.IsArray()) {
        error = "the document is not an array of puzzles";
        return false;
    }
    for (rapidjson::SizeType index = 0; index < document.Size(); ++index) {
        const std::string where = "element " + std::to_string(index + 1) + ": ";
        const rapidjson::Value& element = document[index];
        if (!element.IsObject() || !element.HasMember("confirmation") || !element.HasMember("gridWidth") ||
            !element["confirmation"].IsString()) {
            skipped.push_back(where + "expected a string \"confirmation\" and a \"gridWidth\"");
            continue;
        }
        const int width = widthOf(element["gridWidth"]);
        if (width < 1) {
            skipped.push_back(where + "\"gridWidth\" is not a positive whole number");
            continue;
        }
        Matrix picture;
        std::string reason;
        const rapidjson::Value& cells = element["confirmation"];
        if (!pictureFromDigits(std::string(cells.GetString(), cells.GetStringLength()), width, picture,
                               reason)) {
            skipped.push_back(where + reason);
            continue;
        }
        puzzles.push_back(parametersForPicture(picture));
    }
    return true;
}

int CreatorRecords::nextOrder(const std::vector<PuzzlePack>& packs, int packId) {
    auto found = std::find_if(packs.begin(), packs.end(),
                              [packId](const PuzzlePack& pack) { return pack.identifier == packId; });
    return found != packs.end() ? static_cast<int>(found->puzzles.size()) + 1 : 1;
}

int CreatorRecords::freeIdentifier(const std::vector<PuzzlePack>& packs, int packId, int order) {
    std::set<int> used;
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles)
            used.insert(puzzle.puzzleIdentifier);
    }
    const long preferred = static_cast<long>(packId) * 1000 + order;
    if (preferred > 0 && preferred < 2147483647L && used.count(static_cast<int>(preferred)) == 0)
        return static_cast<int>(preferred);
    return used.empty() ? 1 : std::max(1, *used.rbegin() + 1);
}

std::pair<PuzzlePack, PuzzlePack> CreatorRecords::screeningPacks(const std::vector<LevelParameters>& puzzles,
                                                                 int shown) {
    const size_t split = static_cast<size_t>(std::max(0, std::min(shown, static_cast<int>(puzzles.size()))));
    return {packOf(kAcceptedPackIdentifier, "Accepted pack", "Pack of puzzles passed initial screening",
                   puzzles, 0, split),
            packOf(kRemainingPackIdentifier, "Remaining Pack", "Pack of puzzles still waiting for screening",
                   puzzles, split, puzzles.size())};
}

std::pair<PuzzlePack, PuzzlePack>
CreatorRecords::mergedScreeningPacks(const std::vector<PuzzlePack>& installed,
                                     const std::pair<PuzzlePack, PuzzlePack>& run) {
    auto heldOrRun = [&installed](const PuzzlePack& fromRun) {
        auto held = std::find(installed.begin(), installed.end(), fromRun);
        PuzzlePack pack = held != installed.end() ? *held : fromRun;
        if (held == installed.end())
            pack.puzzles.clear();
        return pack;
    };
    std::pair<PuzzlePack, PuzzlePack> merged{heldOrRun(run.first), heldOrRun(run.second)};
    std::vector<PuzzlePack> inUse = installed;
    inUse.push_back(merged.first);
    inUse.push_back(merged.second);
    auto isHeld = [&merged](const LevelParameters& puzzle) {
        for (const PuzzlePack* pack : {&merged.first, &merged.second})
            for (const LevelParameters& held : pack->puzzles)
                if (held.data == puzzle.data && held.colorMap == puzzle.colorMap)
                    return true;
        return false;
    };
    auto add = [&](const PuzzlePack& fromRun, PuzzlePack& into, std::size_t slot) {
        for (const LevelParameters& puzzle : fromRun.puzzles) {
            if (isHeld(puzzle))
                continue;
            LevelParameters added = puzzle;
            int order = 1;
            for (const LevelParameters& held : into.puzzles)
                order = std::max(order, held.order + 1);
            added.order = order;
            added.puzzleIdentifier = freeIdentifier(inUse, into.identifier, order);
            into.puzzles.push_back(added);
            inUse[inUse.size() - 2 + slot].puzzles.push_back(std::move(added));
        }
    };
    add(run.first, merged.first, 0);
    add(run.second, merged.second, 1);
    return merged;
}
