// PackBuilder: cross-file checks, the uniqueness proof and writing the pack files.
#include "PackBuilder.h"

#include "engine/io/Plist.h"
#include "storage/PuzzlePackParser.h"
#include "tools/PuzzleClues.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Where two solutions of one puzzle part, in the source's terms (picture rows counted from the top).
std::string describeDifference(const Matrix& a, const Matrix& b) {
    if (a.getSize() != b.getSize()) {
        return "";
    }
    int count = 0;
    int firstRow = 0;
    int firstColumn = 0;
    for (int r = a.rows - 1; r >= 0; --r) {
        for (int c = 0; c < a.columns; ++c) {
            if (a[r][c] != b[r][c]) {
                if (count++ == 0) {
                    firstRow = a.rows - r;
                    firstColumn = c + 1;
                }
            }
        }
    }
    return " (two of them differ in " + std::to_string(count) + " cells, the first at picture row " +
           std::to_string(firstRow) + ", column " + std::to_string(firstColumn) + ")";
}

std::vector<fs::path> sortedEntries(const fs::path& folder, bool directories) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (directories ? e.is_directory() : (e.is_regular_file() && e.path().extension() == ".txt")) {
            out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

bool PackBuilder::loadFolder(const std::string& folder) {
    const size_t errorsBefore = _errors.size();
    const std::string indexPath = (fs::path(folder) / "LevelPacks.txt").string();
    std::vector<SourceLine> lines;
    if (!readSourceLines(indexPath, lines)) {
        _errors.push_back(indexPath + ": cannot be read");
        return false;
    }
    bool haveVersion = false;
    for (const SourceLine& line : lines) {
        std::string text = trimmed(line.text);
        std::string key;
        std::string value;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        char* end = nullptr;
        if (!splitKeyValue(text, key, value) || key != "version" || value.empty() ||
            (_version = std::strtod(value.c_str(), &end), *end != '\0') || _version <= 0.0) {
            _errors.push_back(sourceError(indexPath, line.number, "expected \"version: <number above 0>\""));
            continue;
        }
        haveVersion = true;
    }
    if (!haveVersion && _errors.size() == errorsBefore) {
        _errors.push_back(sourceError(indexPath, 1, "\"version\" is missing"));
    }
    for (const fs::path& packFolder : sortedEntries(folder, true)) {
        const std::string packPath = (packFolder / "pack.txt").string();
        if (!fs::exists(packPath)) {
            continue;
        }
        PackSource pack;
        if (!readSourceLines(packPath, lines)) {
            _errors.push_back(packPath + ": cannot be read");
            continue;
        }
        bool packOk = PackSource::parse(packPath, lines, pack, _errors);
        std::vector<PuzzleSource> puzzles;
        for (const fs::path& file : sortedEntries(packFolder, false)) {
            if (file.filename() == "pack.txt") {
                continue;
            }
            PuzzleSource puzzle;
            if (!readSourceLines(file.string(), lines)) {
                _errors.push_back(file.string() + ": cannot be read");
                continue;
            }
            if (PuzzleSource::parse(file.string(), lines, puzzle, _errors)) {
                puzzles.push_back(std::move(puzzle));
            }
        }
        if (packOk) {
            add(pack, puzzles);
        }
    }
    if (_packs.empty() && _errors.size() == errorsBefore) {
        _errors.push_back(folder + ": holds no pack folder with a pack.txt");
    }
    return _errors.size() == errorsBefore;
}

bool PackBuilder::add(const PackSource& source, const std::vector<PuzzleSource>& puzzles) {
    const size_t errorsBefore = _errors.size();
    for (size_t i = 0; i < _packs.size(); ++i) {
        if (_packs[i].identifier == source.identifier) {
            _errors.push_back(sourceError(source.path, source.identifierLine,
                                          "pack identifier " + std::to_string(source.identifier) +
                                              " is already used by another pack"));
            return false;
        }
    }
    // Where every identifier already shipped was written, to name both files on a repeat.
    std::map<int, Origin> identifiers;
    for (size_t p = 0; p < _packs.size(); ++p) {
        for (size_t i = 0; i < _packs[p].puzzles.size(); ++i) {
            identifiers[_packs[p].puzzles[i].puzzleIdentifier] = _origins[p][i];
        }
    }
    std::map<int, Origin> orders;
    std::vector<std::pair<LevelParameters, Origin>> accepted;
    for (const PuzzleSource& puzzle : puzzles) {
        bool ok = true;
        if (puzzle.packId != source.identifier) {
            _errors.push_back(sourceError(puzzle.path, puzzle.packLine,
                                          "the puzzle names pack " + std::to_string(puzzle.packId) +
                                              " but lies in the folder of pack " +
                                              std::to_string(source.identifier)));
            ok = false;
        }
        auto id = identifiers.find(puzzle.identifier);
        if (id != identifiers.end()) {
            _errors.push_back(sourceError(puzzle.path, puzzle.identifierLine,
                                          "identifier " + std::to_string(puzzle.identifier) +
                                              " is already used by " + id->second.path + ":" +
                                              std::to_string(id->second.line)));
            ok = false;
        }
        auto order = orders.find(puzzle.order);
        if (order != orders.end()) {
            _errors.push_back(sourceError(puzzle.path, puzzle.orderLine,
                                          "order " + std::to_string(puzzle.order) + " is already used by " +
                                              order->second.path + ":" + std::to_string(order->second.line)));
            ok = false;
        }
        // A pack owns the identifiers above its number times 1000; the order is only the position, so
        // a pack can be reordered while every puzzle keeps the identifier progress is saved under.
        const long first = static_cast<long>(source.identifier) * 1000 + 1;
        const long last = first + 998;
        if (!source.scripted && (puzzle.identifier < first || puzzle.identifier > last)) {
            _errors.push_back(sourceError(puzzle.path, puzzle.identifierLine,
                                          "identifier " + std::to_string(puzzle.identifier) +
                                              " lies outside the block of pack " +
                                              std::to_string(source.identifier) + " (" +
                                              std::to_string(first) + " to " + std::to_string(last) + ")"));
            ok = false;
        }
        if (puzzle.order < 1) {
            _errors.push_back(sourceError(puzzle.path, puzzle.orderLine,
                                          "order " + std::to_string(puzzle.order) + " is below 1"));
            ok = false;
        }
        identifiers[puzzle.identifier] = {puzzle.path, puzzle.identifierLine};
        orders[puzzle.order] = {puzzle.path, puzzle.orderLine};
        if (ok) {
            accepted.emplace_back(puzzle.toLevelParameters(), Origin{puzzle.path, puzzle.identifierLine});
        }
    }
    if (_errors.size() != errorsBefore) {
        return false;
    }
    std::sort(accepted.begin(), accepted.end(),
              [](const auto& a, const auto& b) { return a.first.order < b.first.order; });
    PuzzlePack pack;
    pack.name = source.name;
    pack.identifier = source.identifier;
    pack.description = source.description;
    pack.image = source.image;
    pack.order = source.order;
    std::vector<Origin> origins;
    for (auto& [puzzle, origin] : accepted) {
        pack.puzzles.push_back(std::move(puzzle));
        origins.push_back(origin);
    }
    _packs.push_back(std::move(pack));
    _packSources.push_back(source);
    _origins.push_back(std::move(origins));
    return true;
}

bool PackBuilder::checkSolutions() {
    const size_t errorsBefore = _errors.size();
    _reports.clear();
    for (size_t p = 0; p < _packs.size(); ++p) {
        const PackSource& source = _packSources[p];
        long previous = -1; // the report of the puzzle before, when it was graded
        for (size_t i = 0; i < _packs[p].puzzles.size(); ++i) {
            LevelParameters& puzzle = _packs[p].puzzles[i];
            const Origin& origin = _origins[p][i];
            PuzzleReport report;
            report.path = origin.path;
            report.identifier = puzzle.puzzleIdentifier;
            report.rows = puzzle.getRows();
            report.columns = puzzle.getColumns();
            PuzzleClues clues = PuzzleClues::fromMatrix(puzzle.data);
            report.colours = static_cast<int>(clues.colours().size());
            FastSolver solver(clues);
            solver.setTimeout(_solverTimeout);
            report.result = solver.solve();
            const FastSolverResult& r = report.result;
            if (r.outcome == FastSolverResult::Outcome::Unique && r.solution == puzzle.data) {
                puzzle.difficulty = difficultyRating(r.difficulty);
                checkGrade(source, clues, origin, report);
                checkPosition(source, previous < 0 ? nullptr : &_reports[static_cast<size_t>(previous)],
                              origin, report);
            } else if (r.outcome == FastSolverResult::Outcome::Multiple) {
                _errors.push_back(origin.path + ": the picture's clues have more than one solution" +
                                  describeDifference(r.solution, r.secondSolution));
            } else if (r.outcome == FastSolverResult::Outcome::TimedOut) {
                _errors.push_back(origin.path + ": the solver found no answer within " +
                                  std::to_string(static_cast<int>(_solverTimeout)) + " seconds");
            } else {
                _errors.push_back(origin.path + ": the solver cannot rebuild the picture from its clues" +
                                  (r.message.empty() ? std::string() : " (" + r.message + ")"));
            }
            _reports.push_back(std::move(report));
            previous = _reports.back().grade.solved() ? static_cast<long>(_reports.size()) - 1 : -1;
        }
    }
    return _errors.size() == errorsBefore;
}

void PackBuilder::checkGrade(const PackSource& source, const PuzzleClues& clues, const Origin& origin,
                             PuzzleReport& report) {
    HumanSolver human(clues);
    human.setTimeout(_solverTimeout);
    report.grade = human.grade();
    const HumanGrade& g = report.grade;
    if (g.outcome == HumanGrade::Outcome::TimedOut) {
        _errors.push_back(origin.path + ": grading found no answer within " +
                          std::to_string(static_cast<int>(_solverTimeout)) + " seconds");
    } else if (!g.solved()) {
        _errors.push_back(origin.path + ": line logic with trials of depth 2 cannot finish the puzzle (" +
                          std::to_string(g.openCells) + " cells stay open): a player would have to guess");
    } else if (g.grade > source.grade) {
        _errors.push_back(origin.path + ": the puzzle needs grade " + std::to_string(g.grade) + " (" +
                          g.gradeName() + "), above the grade " + std::to_string(source.grade) +
                          " its pack allows (" + source.path +
                          (source.gradeLine ? ":" + std::to_string(source.gradeLine) : std::string()) + ")");
    }
}

void PackBuilder::checkPosition(const PackSource& source, const PuzzleReport* previous, const Origin& origin,
                                const PuzzleReport& report) {
    if (source.scripted || !previous || !report.grade.solved()) {
        return;
    }
    const int grade = report.grade.grade;
    const int before = previous->grade.grade;
    const int cells = report.rows * report.columns;
    const int cellsBefore = previous->rows * previous->columns;
    if (grade < before) {
        _errors.push_back(origin.path + ": grade " + std::to_string(grade) + " comes after grade " +
                          std::to_string(before) + " (" + previous->path +
                          "): a pack's order rises by grade");
    } else if (grade == before && cells < cellsBefore) {
        _errors.push_back(origin.path + ": " + std::to_string(cells) + " cells come after " +
                          std::to_string(cellsBefore) + " of the same grade (" + previous->path +
                          "): within a grade the order rises by size");
    }
}

int PackBuilder::gradeAllowed(int packIdentifier) const {
    for (const PackSource& source : _packSources) {
        if (source.identifier == packIdentifier) {
            return source.grade;
        }
    }
    return 0;
}

bool PackBuilder::write(const std::string& outDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        _errors.push_back(outDir + ": cannot be created (" + ec.message() + ")");
        return false;
    }
    engine::ValueMap index;
    for (const PuzzlePack& pack : _packs) {
        const std::string file = "pack_" + std::to_string(pack.identifier) + ".plist";
        index[std::to_string(pack.identifier)] = engine::Value(file);
        if (!engine::plist::writeFile(engine::Value(PuzzlePackParser::toValueMap(pack)),
                                      outDir + "/" + file)) {
            _errors.push_back(outDir + "/" + file + ": cannot be written");
            return false;
        }
    }
    index["Version"] = engine::Value(_version);
    if (!engine::plist::writeFile(engine::Value(index), outDir + "/LevelPacks.plist")) {
        _errors.push_back(outDir + "/LevelPacks.plist: cannot be written");
        return false;
    }
    return true;
}
