// Reads webpbn XML puzzle sets: colours, row and column clues, goal pictures, several puzzles a file.
#include "tools/import/WebpbnXmlReader.h"

#include <cstring>
#include <pugixml.hpp>

#include "storage/TextLimits.h"
#include "tools/import/ColourNames.h"

namespace {

struct Colour {
    char code;
    engine::Color3B rgb;
    int value = -1; // game value once used; 0 for the background
};

class PuzzleElement {
public:
    PuzzleElement(const std::string& text, const std::string& file, pugi::xml_node node)
        : _text(text), _file(file), _node(node) {}

    bool read(ImportedPuzzle& out, std::string& error) {
        const char* type = _node.attribute("type").as_string("grid");
        if (std::strcmp(type, "grid") != 0) {
            return fail(_node, std::string("not supported: ") + type, error);
        }
        _colours["black"] = {'X', engine::Color3B::BLACK};
        _colours["white"] = {'.', engine::Color3B::WHITE};
        for (pugi::xml_node colour : _node.children("color")) {
            const std::string name = colour.attribute("name").as_string();
            const std::string code = colour.attribute("char").as_string();
            engine::Color3B rgb;
            if (name.empty() || !colourFromHex(trimmed(colour.child_value()), rgb)) {
                return fail(colour, "a colour needs a name and 3 or 6 hexadecimal digits", error);
            }
            if (_colours.size() > static_cast<size_t>(ImportLimits::MAX_COLOURS)) {
                return fail(colour, "more than " + std::to_string(ImportLimits::MAX_COLOURS + 1) + " colours",
                            error);
            }
            auto existing = _colours.find(name);
            const char oldCode = existing != _colours.end() ? existing->second.code : '\0';
            _colours[name] = {code.size() == 1 ? code[0] : oldCode, rgb};
        }
        _defaultName = _node.attribute("defaultcolor").as_string("black");
        const std::string background = _node.attribute("backgroundcolor").as_string("white");
        if (_colours.count(_defaultName) == 0 || _colours.count(background) == 0) {
            return fail(_node, "unknown default or background colour", error);
        }
        _colours[background].value = 0;
        out.palette[0] = _colours[background].rgb;
        out.name = limitedName(trimmedView(_node.child_value("title")), "title", _file);
        out.author = limitedName(trimmedView(_node.child_value("author")), "author", _file);

        std::vector<LineClue> rows;
        std::vector<LineClue> columns;
        pugi::xml_node rowClues = _node.find_child_by_attribute("clues", "type", "rows");
        pugi::xml_node columnClues = _node.find_child_by_attribute("clues", "type", "columns");
        if (rowClues && columnClues) {
            const int width = countLines(columnClues);
            const int height = countLines(rowClues);
            if (width > ImportLimits::MAX_SIDE || height > ImportLimits::MAX_SIDE) {
                return fail(_node, "more than " + std::to_string(ImportLimits::MAX_SIDE) + " lines", error);
            }
            if (!readClues(rowClues, rows, out, error) || !readClues(columnClues, columns, out, error)) {
                return false;
            }
        } else if (rowClues || columnClues) {
            return fail(rowClues ? rowClues : columnClues, "row clues and column clues come together", error);
        }
        if (!readGoal(out, error)) {
            return false;
        }
        if (!rows.empty() || !columns.empty()) {
            out.setFromTopDown(rows, columns);
        } else if (out.hasGoal()) {
            out.clues = PuzzleClues::fromMatrix(out.goal);
        } else {
            return fail(_node, "neither clues nor a goal picture", error);
        }
        const std::string problem = out.problem();
        if (!problem.empty()) {
            return fail(_node, problem, error);
        }
        return true;
    }

private:
    bool fail(pugi::xml_node node, const std::string& reason, std::string& error) const {
        const std::ptrdiff_t offset = node.offset_debug();
        error = placeText(_file, offset >= 0 ? lineOfOffset(_text, static_cast<size_t>(offset)) : 0, reason);
        return false;
    }

    static int countLines(pugi::xml_node clues) {
        int count = 0;
        for (pugi::xml_node line = clues.child("line"); line && count <= ImportLimits::MAX_SIDE;
             line = line.next_sibling("line")) {
            ++count;
        }
        return count;
    }

    // The game value of a colour, given on first use.
    bool valueOf(const std::string& name, pugi::xml_node where, int& value, ImportedPuzzle& out,
                 std::string& error) {
        auto found = _colours.find(name);
        if (found == _colours.end()) {
            return fail(where, "unknown colour \"" + name + "\"", error);
        }
        if (found->second.value < 0) {
            found->second.value = _nextValue++;
            out.palette[found->second.value] = found->second.rgb;
        }
        value = found->second.value;
        return true;
    }

    bool readClues(pugi::xml_node clues, std::vector<LineClue>& out, ImportedPuzzle& puzzle,
                   std::string& error) {
        for (pugi::xml_node line : clues.children("line")) {
            LineClue clue;
            for (pugi::xml_node count : line.children("count")) {
                int cells = 0;
                size_t used = 0;
                std::string reason;
                if (!readCount(trimmed(count.child_value()), ImportLimits::MAX_SIDE, cells, used, reason)) {
                    return fail(count, reason, error);
                }
                int value = 0;
                if (!valueOf(count.attribute("color").as_string(_defaultName.c_str()), count, value, puzzle,
                             error)) {
                    return false;
                }
                if (value == 0) {
                    return fail(count, "a count in the background colour", error);
                }
                if (static_cast<int>(clue.size()) >= ImportLimits::MAX_SIDE) {
                    return fail(count, "more runs than a line can hold", error);
                }
                if (cells > 0) {
                    clue.push_back({cells, value});
                }
            }
            out.push_back(clue);
        }
        return true;
    }

    pugi::xml_node goalImage() const {
        for (const char* type : {"goal", "solution", "saved"}) {
            for (pugi::xml_node solution : _node.children("solution")) {
                const char* kind = solution.attribute("type").as_string("goal");
                if (std::strcmp(kind, type) == 0 && solution.child("image")) {
                    const std::string image = solution.child_value("image");
                    if (image.find('?') == std::string::npos) {
                        return solution.child("image");
                    }
                }
            }
        }
        return pugi::xml_node();
    }

    bool readGoal(ImportedPuzzle& out, std::string& error) {
        pugi::xml_node image = goalImage();
        if (!image) {
            return true;
        }
        std::map<char, std::string> byCode;
        for (const auto& entry : _colours) {
            if (entry.second.code != '\0') {
                byCode[entry.second.code] = entry.first;
            }
        }
        MatrixRows rows;
        MatrixRow row;
        bool inside = false;
        for (const char* c = image.child_value(); *c; ++c) {
            if (*c == '|') {
                if (inside) {
                    if (rows.size() >= static_cast<size_t>(ImportLimits::MAX_SIDE)) {
                        return fail(image, "the picture has too many rows", error);
                    }
                    rows.push_back(row);
                    row.clear();
                }
                inside = !inside;
                continue;
            }
            if (!inside || *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') {
                continue;
            }
            auto name = byCode.find(*c);
            if (name == byCode.end()) {
                return fail(image, std::string("unknown colour character '") + *c + "' in the picture",
                            error);
            }
            if (row.size() >= static_cast<size_t>(ImportLimits::MAX_SIDE)) {
                return fail(image, "a picture row is too long", error);
            }
            int value = 0;
            if (!valueOf(name->second, image, value, out, error)) {
                return false;
            }
            row.push_back(value);
        }
        if (rows.empty()) {
            return fail(image, "the picture has no rows", error);
        }
        for (const MatrixRow& r : rows) {
            if (r.size() != rows[0].size() || r.empty()) {
                return fail(image, "the picture's rows differ in length", error);
            }
        }
        out.setGoalFromTopDown(rows);
        return true;
    }

    const std::string& _text;
    const std::string& _file;
    pugi::xml_node _node;
    std::map<std::string, Colour> _colours;
    std::string _defaultName;
    int _nextValue = 2;
};

} // namespace

namespace {

// The puzzles of the document already parsed from `text` (which names the places in messages).
PuzzleReadResult readDocument(const pugi::xml_document& document, const pugi::xml_parse_result& parsed,
                              const std::string& text, const std::string& file) {
    if (!parsed) {
        return PuzzleReadResult::failure(file, lineOfOffset(text, static_cast<size_t>(parsed.offset)),
                                         std::string("malformed XML: ") + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    std::vector<pugi::xml_node> puzzles;
    if (std::strcmp(root.name(), "puzzle") == 0) {
        puzzles.push_back(root);
    } else if (std::strcmp(root.name(), "puzzleset") == 0) {
        for (pugi::xml_node puzzle : root.children("puzzle")) {
            if (puzzles.size() >= static_cast<size_t>(ImportLimits::MAX_PUZZLES)) {
                return PuzzleReadResult::failure(file, 0, "too many puzzles");
            }
            puzzles.push_back(puzzle);
        }
    } else {
        return PuzzleReadResult::failure(
            file, 1, std::string("the root element is <") + root.name() + ">, not <puzzleset> or <puzzle>");
    }
    if (puzzles.empty()) {
        return PuzzleReadResult::failure(file, 0, "no puzzle in the file");
    }
    PuzzleReadResult result;
    int index = 1;
    for (pugi::xml_node node : puzzles) {
        ImportedPuzzle puzzle;
        std::string error;
        if (!PuzzleElement(text, file, node).read(puzzle, error)) {
            return PuzzleReadResult{{}, error};
        }
        puzzle.origin = file + " puzzle " + std::to_string(index++);
        result.puzzles.push_back(std::move(puzzle));
    }
    return result;
}

} // namespace

PuzzleReadResult WebpbnXmlReader::read(const std::string& text, const std::string& file) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default);
    return readDocument(document, parsed, text, file);
}

PuzzleReadResult WebpbnXmlReader::readInPlace(std::string& text, const std::string& file) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default);
    return readDocument(document, parsed, text, file);
}
