// tavlin-tools render: a puzzle drawn as a PNG with its clues (and its solved picture) in the game's
// colours and bitmap font, for previews and for checking imports.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#include "CommandLine.h"
#include "Commands.h"
#include "RgbaImage.h"
#include "engine/io/FileIO.h"
#include "tools/FastSolver.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

const std::vector<OptionSpec> kOptions = {
    {"--output", true, "-o", "PNG", "the picture to write (replaced atomically; required)", "--out"},
    {"--solution", false, "", "",
     "fill the grid with the solved picture (the file's, else the unique solution)"},
    {"--puzzle", true, "", "N", "the N-th puzzle of the file (default 1)"},
    {"--cell", true, "", "PX", "pixels per cell, 8 to 128 (default 32)"},
    formatOption("NAME"),
    {"--resources", true, "", "DIR",
     "the game's resource folder, for the font (default: Resources beside the program)"},
    {"--json", false, "", "", "print where the grid stands as one JSON document instead of text"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kIntro =
    "Usage: tavlin-tools render FILE --output PNG [--solution] [--puzzle N] [--cell PX] [--format NAME]\n"
    "                               [--resources DIR] [--json]\n"
    "\n"
    "Draws one puzzle of FILE (any format --format names; \"-\" is the standard input, with --format)\n"
    "as a PNG: the row clues at the left, the column clues on top, each\n"
    "run a tile of its colour with its count in the game's bitmap font, and the grid with a separator\n"
    "every five cells, as the game shows them.\n";

const char* kOutro =
    "Prints where the grid stands in the picture; with --json the fields are output, width, height\n"
    "(pixels), columns, rows, cell (pixels), gridLeft, gridTop (the top-left cell), pitch (from one cell\n"
    "to the next) and separator (the extra gap after every fifth). Exit codes: 0 written, 1 --solution\n"
    "asked for a puzzle without exactly one solution, 2 bad usage, an unreadable file or a picture that\n"
    "cannot be written.\n";

const char* const kFontFile = "BMFonts/BariolBold48.fnt";
const image::Rgb kBackground{203, 208, 218};
const image::Rgb kEmptyCell{255, 255, 255};
const image::Rgb kEmptyClue{222, 222, 222};
const image::Rgb kSeparator{99, 109, 121};
const image::Rgb kDarkText{46, 52, 58};
const image::Rgb kLightText{255, 255, 255};

struct Glyph {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

// An AngelCode text font with one page.
struct BitmapFont {
    std::map<int, Glyph> glyphs;
    image::RgbaImage page;

    bool load(const std::string& path, std::string& error) {
        std::string text;
        if (!engine::readWholeFile(path, text, error)) {
            error = path + ": " + error;
            return false;
        }
        std::istringstream lines(text);
        std::string line;
        std::string pageFile;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            std::map<std::string, std::string> fields;
            std::string word;
            while (words >> word) {
                const auto equals = word.find('=');
                if (equals != std::string::npos)
                    fields[word.substr(0, equals)] = word.substr(equals + 1);
            }
            auto number = [&fields](const char* key) {
                auto found = fields.find(key);
                return found == fields.end() ? 0 : std::atoi(found->second.c_str());
            };
            if (kind == "page" && pageFile.empty()) {
                pageFile = fields["file"];
                pageFile.erase(std::remove(pageFile.begin(), pageFile.end(), '"'), pageFile.end());
            } else if (kind == "char") {
                glyphs[number("id")] =
                    Glyph{number("x"),       number("y"),       number("width"),   number("height"),
                          number("xoffset"), number("yoffset"), number("xadvance")};
            }
        }
        if (pageFile.empty() || glyphs.empty()) {
            error = path + ": not a bitmap font";
            return false;
        }
        return page.loadPng((fs::path(path).parent_path() / pageFile).string(), error);
    }

    // The page's alpha at a point between pixels (bilinear); 0 outside the glyph's box.
    float alphaAt(const Glyph& g, float x, float y) const {
        const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(g.width - 1));
        const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(g.height - 1));
        const int x0 = static_cast<int>(fx);
        const int y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, g.width - 1);
        const int y1 = std::min(y0 + 1, g.height - 1);
        const float ax = fx - static_cast<float>(x0);
        const float ay = fy - static_cast<float>(y0);
        auto at = [&](int px, int py) {
            return static_cast<float>(page.pixel(g.x + px, g.y + py)[3]) / 255.0f;
        };
        return (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) +
               (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
    }
};

void blend(image::RgbaImage& picture, int x, int y, image::Rgb colour, float alpha) {
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height() || alpha <= 0.0f)
        return;
    uint8_t* p = picture.pixel(x, y);
    const float a = std::min(alpha, 1.0f);
    p[0] = static_cast<uint8_t>(std::lround(p[0] * (1 - a) + colour.r * a));
    p[1] = static_cast<uint8_t>(std::lround(p[1] * (1 - a) + colour.g * a));
    p[2] = static_cast<uint8_t>(std::lround(p[2] * (1 - a) + colour.b * a));
    p[3] = 255;
}

// A square tile shaped like the game's leaves: the top-left and bottom-right corners round, the
// other two barely; edges smoothed over one pixel.
void drawLeaf(image::RgbaImage& picture, int left, int top, int side, image::Rgb colour) {
    const float big = static_cast<float>(side) * 0.42f;
    const float small = static_cast<float>(side) * 0.1f;
    const float s = static_cast<float>(side);
    for (int dy = 0; dy < side; ++dy) {
        for (int dx = 0; dx < side; ++dx) {
            const float px = static_cast<float>(dx) + 0.5f;
            const float py = static_cast<float>(dy) + 0.5f;
            // The corner this pixel lies nearest to, and its radius.
            const bool right = px > s * 0.5f;
            const bool bottom = py > s * 0.5f;
            const float radius = (right == bottom) ? big : small;
            const float cx = right ? s - radius : radius;
            const float cy = bottom ? s - radius : radius;
            float coverage = 1.0f;
            const bool inCorner = (right ? px > cx : px < cx) && (bottom ? py > cy : py < cy);
            if (inCorner) {
                const float distance = std::hypot(px - cx, py - cy);
                coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
            }
            blend(picture, left + dx, top + dy, colour, coverage);
        }
    }
}

void fillRect(image::RgbaImage& picture, int x, int y, int w, int h, image::Rgb colour) {
    picture.fillRect(x, y, w, h,
                     (static_cast<uint32_t>(colour.r) << 24) | (static_cast<uint32_t>(colour.g) << 16) |
                         (static_cast<uint32_t>(colour.b) << 8) | 0xffu);
}

// Draws `text` with its glyphs' ink centred on (centreX, centreY), `height` pixels for a digit.
void drawText(image::RgbaImage& picture, const BitmapFont& font, const std::string& text, float centreX,
              float centreY, float height, image::Rgb colour, bool leftAligned = false) {
    const auto digit = font.glyphs.find('0');
    const float digitHeight = digit != font.glyphs.end() && digit->second.height > 0
                                  ? static_cast<float>(digit->second.height)
                                  : 35.0f;
    const float scale = height / digitHeight;
    float width = 0.0f;
    int top = 1 << 20;
    int bottom = -(1 << 20);
    for (unsigned char c : text) {
        auto found = font.glyphs.find(c);
        if (found == font.glyphs.end())
            continue;
        width += static_cast<float>(found->second.xadvance);
        if (found->second.height > 0) {
            top = std::min(top, found->second.yoffset);
            bottom = std::max(bottom, found->second.yoffset + found->second.height);
        }
    }
    if (bottom < top)
        return;
    float penX = leftAligned ? centreX : centreX - width * scale * 0.5f;
    const float originY = centreY - static_cast<float>(top + bottom) * 0.5f * scale;
    for (unsigned char c : text) {
        auto found = font.glyphs.find(c);
        if (found == font.glyphs.end())
            continue;
        const Glyph& g = found->second;
        const float left = penX + static_cast<float>(g.xoffset) * scale;
        const float glyphTop = originY + static_cast<float>(g.yoffset) * scale;
        const int x0 = static_cast<int>(std::floor(left));
        const int y0 = static_cast<int>(std::floor(glyphTop));
        const int x1 = static_cast<int>(std::ceil(left + static_cast<float>(g.width) * scale));
        const int y1 = static_cast<int>(std::ceil(glyphTop + static_cast<float>(g.height) * scale));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float sx = (static_cast<float>(x) + 0.5f - left) / scale;
                const float sy = (static_cast<float>(y) + 0.5f - glyphTop) / scale;
                if (sx < 0 || sy < 0 || sx >= static_cast<float>(g.width) ||
                    sy >= static_cast<float>(g.height))
                    continue;
                blend(picture, x, y, colour, font.alphaAt(g, sx, sy));
            }
        }
        penX += static_cast<float>(g.xadvance) * scale;
    }
}

image::Rgb rgbOf(const ImportedPuzzle& puzzle, int value) {
    auto found = puzzle.palette.find(value);
    if (found == puzzle.palette.end()) {
        found = puzzle.record.colorMap.find(value);
        if (found == puzzle.record.colorMap.end())
            return image::Rgb{0, 0, 0};
    }
    return image::Rgb{found->second.r, found->second.g, found->second.b};
}

// Light text on dark tiles, dark text on light ones, as the game's clue tiles choose their font.
image::Rgb textOn(image::Rgb tile) {
    const int brightness = (tile.r + tile.g + tile.b) / 3;
    return brightness > 170 ? kDarkText : kLightText;
}

std::string programFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    return fs::path(path).parent_path().string();
}

// Where the pieces stand: x of each column's cells, y of each row's (display rows, top first).
struct Layout {
    int cell = 32;
    int pitch = 33;
    int separator = 4;
    int margin = 16;
    int titleHeight = 0;
    int rowClueWidth = 0;
    int columnClueHeight = 0;
    int gridLeft = 0;
    int gridTop = 0;
    int width = 0;
    int height = 0;

    int cellX(int column) const { return gridLeft + column * pitch + (column / 5) * separator; }
    int cellY(int displayRow) const { return gridTop + displayRow * pitch + (displayRow / 5) * separator; }
};

} // namespace

int runRender(const std::vector<std::string>& args) {
    Arguments arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("render", error);
    }
    if (arguments.has("--help")) {
        std::fputs(helpText(kIntro, kOptions, kOutro).c_str(), stdout);
        return EXIT_OK;
    }
    if (arguments.operands().size() != 1) {
        return usageError("render", "expected one FILE");
    }
    if (!arguments.has("--output") || arguments.value("--output").empty()) {
        return usageError("render", "expected --output PNG");
    }
    int which = 1;
    int cell = 32;
    if ((arguments.has("--puzzle") && !arguments.intValue("--puzzle", which, error, 1)) ||
        (arguments.has("--cell") && !arguments.intValue("--cell", cell, error, 8, 128))) {
        return usageError("render", error);
    }
    std::vector<ImportedPuzzle> puzzles;
    if (!readAllPuzzles(arguments, puzzles, error)) {
        return EXIT_BAD_INPUT; // each unreadable file is named already
    }
    if (static_cast<size_t>(which) > puzzles.size()) {
        return inputError(arguments.operands().front() + ": holds " + std::to_string(puzzles.size()) +
                          " puzzle(s), not " + std::to_string(which));
    }
    const ImportedPuzzle& puzzle = puzzles[static_cast<size_t>(which - 1)];
    const std::string problem = puzzle.problem();
    if (!problem.empty()) {
        return inputError(puzzle.origin + ": " + problem);
    }
    const PuzzleClues& clues = puzzle.clues;
    if (static_cast<long>(clues.rows) * clues.columns > 250000L) {
        return inputError(puzzle.origin + ": too large to draw (" + std::to_string(clues.columns) + " x " +
                          std::to_string(clues.rows) + ")");
    }

    Matrix solution;
    if (arguments.has("--solution")) {
        if (puzzle.hasGoal()) {
            solution = puzzle.goal;
        } else {
            const FastSolverResult solved = FastSolver(clues).solve();
            if (solved.outcome != FastSolverResult::Outcome::Unique) {
                std::fprintf(stderr, "%s: no single solution to draw (%s solutions)\n", puzzle.origin.c_str(),
                             solved.solutionText().c_str());
                return EXIT_CHECK_FAILED;
            }
            solution = solved.solution;
        }
    }

    const std::string resources =
        arguments.has("--resources") ? arguments.value("--resources") : programFolder() + "/Resources";
    BitmapFont font;
    if (!font.load((fs::path(resources) / kFontFile).string(), error)) {
        return inputError(error + " (pass the game's resource folder with --resources)");
    }

    std::vector<LineClue> rowRuns(static_cast<size_t>(clues.rows));
    std::vector<LineClue> columnRuns(static_cast<size_t>(clues.columns));
    size_t mostRowRuns = 1;
    size_t mostColumnRuns = 1;
    for (int i = 0; i < clues.rows; ++i) {
        // Display row i is the matrix row rows - 1 - i; its runs read from the left.
        rowRuns[static_cast<size_t>(i)] = realRuns(clues.rowClues[static_cast<size_t>(clues.rows - 1 - i)]);
        mostRowRuns = std::max(mostRowRuns, rowRuns[static_cast<size_t>(i)].size());
    }
    for (int c = 0; c < clues.columns; ++c) {
        // Column clues are read from row 0 upwards; on screen they stand top first.
        LineClue runs = realRuns(clues.columnClues[static_cast<size_t>(c)]);
        std::reverse(runs.begin(), runs.end());
        mostColumnRuns = std::max(mostColumnRuns, runs.size());
        columnRuns[static_cast<size_t>(c)] = runs;
    }

    Layout layout;
    layout.cell = cell;
    const int gap = std::max(1, cell / 16);
    layout.pitch = cell + gap;
    layout.separator = std::max(2, cell / 8);
    layout.margin = cell / 2;
    const std::string title = puzzle.name.empty() ? puzzle.record.name : puzzle.name;
    layout.titleHeight = title.empty() ? 0 : cell;
    layout.rowClueWidth = static_cast<int>(mostRowRuns) * layout.pitch;
    layout.columnClueHeight = static_cast<int>(mostColumnRuns) * layout.pitch;
    layout.gridLeft = layout.margin + layout.rowClueWidth + layout.separator;
    layout.gridTop = layout.margin + layout.titleHeight + layout.columnClueHeight + layout.separator;
    const int gridWidth = layout.cellX(clues.columns - 1) + cell - layout.gridLeft;
    const int gridHeight = layout.cellY(clues.rows - 1) + cell - layout.gridTop;
    layout.width = layout.gridLeft + gridWidth + layout.margin;
    layout.height = layout.gridTop + gridHeight + layout.margin;

    image::RgbaImage picture(layout.width, layout.height);
    picture.fill(kBackground, 255);
    const float digitHeight = static_cast<float>(cell) * 0.5f;
    if (!title.empty()) {
        drawText(picture, font, title, static_cast<float>(layout.margin),
                 static_cast<float>(layout.margin) + static_cast<float>(cell) * 0.4f, digitHeight, kDarkText,
                 true);
    }
    const float half = static_cast<float>(cell) * 0.5f;
    auto drawClue = [&](int left, int top, const InfoData* run) {
        const image::Rgb tile = run ? rgbOf(puzzle, run->value) : kEmptyClue;
        drawLeaf(picture, left, top, cell, tile);
        drawText(picture, font, run ? std::to_string(run->count) : "0", static_cast<float>(left) + half,
                 static_cast<float>(top) + half, digitHeight, textOn(tile));
    };
    for (int i = 0; i < clues.rows; ++i) {
        const LineClue& runs = rowRuns[static_cast<size_t>(i)];
        const int count = std::max<int>(1, static_cast<int>(runs.size()));
        for (int k = 0; k < count; ++k) {
            const int left = layout.gridLeft - layout.separator - (count - k) * layout.pitch;
            drawClue(left, layout.cellY(i), runs.empty() ? nullptr : &runs[static_cast<size_t>(k)]);
        }
    }
    for (int c = 0; c < clues.columns; ++c) {
        const LineClue& runs = columnRuns[static_cast<size_t>(c)];
        const int count = std::max<int>(1, static_cast<int>(runs.size()));
        for (int k = 0; k < count; ++k) {
            const int top = layout.gridTop - layout.separator - (count - k) * layout.pitch;
            drawClue(layout.cellX(c), top, runs.empty() ? nullptr : &runs[static_cast<size_t>(k)]);
        }
    }
    // The separators: the grid's frame and a line after every five cells, in the gaps between tiles.
    fillRect(picture, layout.gridLeft - layout.separator, layout.gridTop - layout.separator,
             gridWidth + 2 * layout.separator, gridHeight + 2 * layout.separator, kSeparator);
    fillRect(picture, layout.gridLeft - gap, layout.gridTop - gap, gridWidth + 2 * gap, gridHeight + 2 * gap,
             image::Rgb{225, 228, 234});
    for (int c = 5; c < clues.columns; c += 5) {
        fillRect(picture, layout.cellX(c) - layout.separator - gap, layout.gridTop, layout.separator,
                 gridHeight, kSeparator);
    }
    for (int r = 5; r < clues.rows; r += 5) {
        fillRect(picture, layout.gridLeft, layout.cellY(r) - layout.separator - gap, gridWidth,
                 layout.separator, kSeparator);
    }
    for (int i = 0; i < clues.rows; ++i) {
        for (int c = 0; c < clues.columns; ++c) {
            const int value = solution.rows > 0 ? solution[clues.rows - 1 - i][c] : 0;
            fillRect(picture, layout.cellX(c), layout.cellY(i), cell, cell,
                     value >= 2 ? rgbOf(puzzle, value) : kEmptyCell);
        }
    }

    const std::string out = arguments.value("--output");
    if (!picture.savePng(out, error)) {
        return inputError(error);
    }
    if (arguments.has("--json")) {
        JsonOutput json;
        JsonWriter& w = json.writer();
        w.StartObject();
        writeString(w, "output", out);
        for (const auto& [key, value] : {std::pair<const char*, int>{"width", layout.width},
                                         {"height", layout.height},
                                         {"columns", clues.columns},
                                         {"rows", clues.rows},
                                         {"cell", cell},
                                         {"gridLeft", layout.gridLeft},
                                         {"gridTop", layout.gridTop},
                                         {"pitch", layout.pitch},
                                         {"separator", layout.separator}}) {
            w.Key(key);
            w.Int(value);
        }
        w.EndObject();
        json.print();
        return EXIT_OK;
    }
    std::printf(
        "wrote %s: %d x %d pixels, %d x %d cells of %d px, the top-left cell at (%d, %d), %d px apart "
        "(%d more after every fifth)\n",
        out.c_str(), layout.width, layout.height, clues.columns, clues.rows, cell, layout.gridLeft,
        layout.gridTop, layout.pitch, layout.separator);
    return EXIT_OK;
}

} // namespace cli
