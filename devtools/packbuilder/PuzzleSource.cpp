// Parsing and checking one puzzle source file, and turning it into a puzzle record.
#include "PuzzleSource.h"

#include "model/ClueContrast.h"
#include "tools/ColourDistance.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

bool parseHexColor(const std::string& text, engine::Color3B& color) {
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return false;
    }
    unsigned long v = std::stoul(text.substr(1), nullptr, 16);
    color =
        engine::Color3B(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
    return true;
}

enum class Section { Header, Palette, Picture };

std::string ratioText(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f:1", ratio);
    return text;
}

} // namespace

bool PuzzleSource::parse(const std::string& path, const std::vector<SourceLine>& lines, PuzzleSource& out,
                         std::vector<std::string>& errors) {
    out = PuzzleSource();
    out.path = path;
    const size_t errorsBefore = errors.size();
    auto fail = [&](int line, const std::string& message) {
        errors.push_back(sourceError(path, line, message));
    };

    std::map<std::string, int> seen; // header key -> line
    Section section = Section::Header;
    int paletteLine = 0;
    int pictureLine = 0;
    for (const SourceLine& line : lines) {
        const std::string text = trimmed(line.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        if (text == "palette:" && section == Section::Header) {
            section = Section::Palette;
            paletteLine = line.number;
            continue;
        }
        if (text == "picture:" && section != Section::Picture) {
            section = Section::Picture;
            pictureLine = line.number;
            continue;
        }
        if (section == Section::Picture) {
            out.rows.push_back({line.number, text});
            continue;
        }
        if (section == Section::Palette) {
            // "<character> <key> #RRGGBB"
            PaletteEntry entry;
            entry.line = line.number;
            size_t space = text.find_first_of(" \t");
            std::string rest = space == std::string::npos ? "" : trimmed(text.substr(space));
            size_t keyEnd = rest.find_first_of(" \t");
            std::string key = rest.substr(0, keyEnd);
            std::string color = keyEnd == std::string::npos ? "" : trimmed(rest.substr(keyEnd));
            if (space != 1 || !parseInteger(key, entry.key) || !parseHexColor(color, entry.color)) {
                fail(line.number, "expected a palette entry \"<character> <key> #RRGGBB\"");
                continue;
            }
            entry.symbol = text[0];
            if (entry.symbol == '.' || entry.symbol == '#') {
                fail(line.number, std::string("'") + entry.symbol +
                                      "' cannot be a colour: '.' is an empty cell "
                                      "and '#' starts a comment");
                continue;
            }
            if (entry.key < 2) {
                fail(line.number, "colour key " + key + " is below 2 (0 is empty, 1 is crossed)");
                continue;
            }
            const double contrast = ClueContrast::digitContrast(entry.color);
            if (contrast < ClueContrast::kMinimumDigitContrast) {
                fail(line.number, "colour " + color + " gives its " +
                                      (ClueContrast::usesDarkDigits(entry.color) ? "black" : "white") +
                                      " clue numbers a contrast of " + ratioText(contrast) + ", below " +
                                      ratioText(ClueContrast::kMinimumDigitContrast) +
                                      ": make it lighter or darker");
            }
            for (const PaletteEntry& other : out.palette) {
                if (other.symbol == entry.symbol) {
                    fail(line.number, std::string("'") + entry.symbol + "' is already in the palette (line " +
                                          std::to_string(other.line) + ")");
                }
                if (other.key == entry.key) {
                    fail(line.number, "colour key " + key + " is already in the palette (line " +
                                          std::to_string(other.line) + ")");
                }
            }
            out.palette.push_back(entry);
            continue;
        }
        std::string key;
        std::string value;
        if (!splitKeyValue(text, key, value)) {
            fail(line.number, "expected \"key: value\", \"palette:\" or \"picture:\"");
            continue;
        }
        if (seen.count(key)) {
            fail(line.number,
                 "\"" + key + "\" is given twice (first on line " + std::to_string(seen[key]) + ")");
            continue;
        }
        seen[key] = line.number;
        bool ok = true;
        if (key == "name") {
            out.name = value;
            ok = !value.empty();
        } else if (key == "by") {
            out.createdBy = value;
            ok = !value.empty();
        } else if (key == "identifier") {
            ok = parseInteger(value, out.identifier);
            out.identifierLine = line.number;
        } else if (key == "pack") {
            ok = parseInteger(value, out.packId);
            out.packLine = line.number;
        } else if (key == "order") {
            ok = parseInteger(value, out.order);
            out.orderLine = line.number;
        } else {
            fail(line.number, "unknown key \"" + key + "\"");
            continue;
        }
        if (!ok) {
            fail(line.number, "\"" + key + "\" has a bad value \"" + value + "\"");
        }
    }

    const int lastLine = lines.empty() ? 1 : lines.back().number;
    for (const char* key : {"name", "by", "identifier", "pack", "order"}) {
        if (!seen.count(key)) {
            fail(1, std::string("\"") + key + "\" is missing");
        }
    }
    if (out.palette.empty() && errors.size() == errorsBefore) {
        fail(paletteLine ? paletteLine : lastLine, "the palette is missing or empty");
    }
    if (out.rows.empty()) {
        fail(pictureLine ? pictureLine : lastLine, "the picture is missing or has no rows");
    }

    std::map<char, const PaletteEntry*> symbols;
    std::vector<PaletteColour> colours;
    for (const PaletteEntry& e : out.palette) {
        symbols[e.symbol] = &e;
        colours.push_back({e.key, {e.color.r, e.color.g, e.color.b}});
    }
    for (const ColourConfusion& confusion : paletteConfusions(colours)) {
        const PaletteEntry* first = nullptr;
        const PaletteEntry* second = nullptr;
        for (const PaletteEntry& e : out.palette) {
            if (e.key == confusion.firstKey) {
                first = &e;
            } else if (e.key == confusion.secondKey) {
                second = &e;
            }
        }
        fail(second->line, std::string("colours '") + first->symbol + "' and '" + second->symbol +
                               "': " + confusion.describe() + ": players would confuse them");
    }
    std::set<char> reported;
    for (const SourceLine& row : out.rows) {
        if (row.text.size() != out.rows.front().text.size()) {
            fail(row.number, "the row has " + std::to_string(row.text.size()) +
                                 " cells, the first row (line " + std::to_string(out.rows.front().number) +
                                 ") has " + std::to_string(out.rows.front().text.size()));
        }
        for (size_t column = 0; column < row.text.size(); ++column) {
            char c = row.text[column];
            if (c != '.' && !symbols.count(c) && !reported.count(c)) {
                reported.insert(c);
                fail(row.number, std::string("'") + c + "' (column " + std::to_string(column + 1) +
                                     ") is not in the palette");
            }
        }
    }
    return errors.size() == errorsBefore;
}

LevelParameters PuzzleSource::toLevelParameters() const {
    std::map<char, int> keys;
    LevelParameters puzzle;
    puzzle.colorMap[0] = engine::Color3B(255, 255, 255);
    puzzle.colorMap[1] = engine::Color3B(255, 255, 255);
    for (const PaletteEntry& e : palette) {
        keys[e.symbol] = e.key;
        puzzle.colorMap[e.key] = e.color;
    }
    MatrixRows cells;
    // The text lists the top row first; the matrix keeps the bottom row as row 0.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        MatrixRow row;
        for (char c : it->text) {
            row.push_back(c == '.' ? 0 : keys.at(c));
        }
        cells.push_back(row);
    }
    puzzle.data = Matrix(cells);
    puzzle.progressData = Matrix(puzzle.data.getSize());
    puzzle.name = name;
    puzzle.createdBy = createdBy;
    puzzle.packId = packId;
    puzzle.order = order;
    puzzle.puzzleIdentifier = identifier;
    return puzzle;
}
