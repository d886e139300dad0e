// PuzzlePackParser: reads and writes the pack dictionary.
#include "storage/PuzzlePackParser.h"

#include "storage/LevelParametersParser.h"
#include "storage/TextLimits.h"

#include <algorithm>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

ValueMap PuzzlePackParser::toValueMap(const PuzzlePack& pack) {
    ValueVector puzzles;
    puzzles.reserve(pack.puzzles.size());
    for (const LevelParameters& puzzle : pack.puzzles)
        puzzles.emplace_back(LevelParametersParser::toValueMap(puzzle));
    // Filled by moves: a braced list would copy every puzzle once more.
    ValueMap map;
    map.emplace("name", Value(pack.name));
    map.emplace("identifier", Value(pack.identifier));
    map.emplace("order", Value(pack.order));
    map.emplace("description", Value(pack.description));
    map.emplace("image", Value(pack.image));
    map.emplace("puzzles", Value(std::move(puzzles)));
    return map;
}

PuzzlePack PuzzlePackParser::createFromMap(const ValueMap& map) {
    PuzzlePack pack;
    for (const auto& entry : map) {
        const std::string& key = entry.first;
        const Value& value = entry.second;
        if (key == "name") {
            if (value.isString())
                pack.name = limitedName(value.asString(), "pack name", "a pack");
        } else if (key == "identifier") {
            if (value.isInteger())
                pack.identifier = value.asInt();
        } else if (key == "order") {
            if (value.isInteger())
                pack.order = value.asInt();
        } else if (key == "description") {
            if (value.isString())
                pack.description = value.asString();
        } else if (key == "image") {
            if (value.isString())
                pack.image = value.asString();
        } else if (key == "puzzles" && value.isVector()) {
            pack.puzzles.reserve(value.asValueVector().size());
            for (const Value& element : value.asValueVector()) {
                if (element.isMap())
                    pack.puzzles.push_back(LevelParametersParser::createFromMap(element.asValueMap()));
            }
        }
    }
    std::sort(pack.puzzles.begin(), pack.puzzles.end(),
              [](const LevelParameters& a, const LevelParameters& b) { return a.order < b.order; });
    return pack;
}
