// Loading every pack and saving one, at the size of a full game: 20 packs of 50 puzzles of 30 x 30
// with the player's progress on every puzzle.
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/UserDefault.h"
#include "storage/FileReader.h"
#include "storage/PuzzlePackParser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kPacks = 20;
constexpr int kPuzzles = 50;
constexpr int kSide = 30;

PuzzlePack fullPack(int identifier) {
    PuzzlePack pack;
    pack.identifier = identifier;
    pack.name = "Pack " + std::to_string(identifier);
    pack.description = "Fifty large puzzles";
    pack.image = "pack.png";
    pack.order = identifier;
    for (int i = 0; i < kPuzzles; ++i) {
        LevelParameters p;
        p.data = Matrix(MatrixSize{kSide, kSide});
        p.progressData = Matrix(MatrixSize{kSide, kSide});
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                p.data[r][c] = (r * 7 + c * 3 + i) % 5 == 0 ? 0 : 2 + (r + c + i) % 9;
                p.progressData[r][c] = (r + c) % 3 == 0 ? 1 : p.data[r][c];
            }
        }
        for (int key = 0; key < 11; ++key)
            p.colorMap[key] = engine::Color3B(static_cast<std::uint8_t>(key * 20), 100, 200);
        p.progressTime = 123.5 + i;
        p.completed = i % 2 == 0;
        p.completedInSeconds = p.completed ? 300.25 : 0.0;
        p.name = "Puzzle " + std::to_string(i);
        p.packId = identifier;
        p.order = i + 1;
        p.puzzleIdentifier = identifier * 1000 + i;
        p.difficulty = 1 + i % 5;
        pack.puzzles.push_back(p);
    }
    return pack;
}

// A data folder holding the installed index and the 20 pack files, removed at exit.
class DataFolder {
public:
    DataFolder() {
        char pattern[] = "/tmp/tavlin-storage-bench-XXXXXX";
        _path = ::mkdtemp(pattern);
        ::unsetenv("TAVLIN_DATA_DIR");
        engine::FileUtils::getInstance()->setWritablePath(_path);
        engine::UserDefault::getInstance()->reload();
        for (int id = 1; id <= kPacks; ++id)
            FileReader::savePack(fullPack(id));
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

DataFolder& folder() {
    static DataFolder instance;
    return instance;
}

void BM_LoadAllPacks(benchmark::State& state) {
    folder();
    std::size_t puzzles = 0;
    for (auto _ : state) {
        std::vector<PuzzlePack> packs = FileReader::getAllPacks();
        puzzles = 0;
        for (const PuzzlePack& pack : packs)
            puzzles += pack.puzzles.size();
        benchmark::DoNotOptimize(packs.data());
    }
    if (puzzles != static_cast<std::size_t>(kPacks * kPuzzles))
        state.SkipWithError("not every puzzle was loaded");
    state.counters["puzzles"] = static_cast<double>(puzzles);
}
BENCHMARK(BM_LoadAllPacks)->Unit(benchmark::kMillisecond);

void BM_SavePack(benchmark::State& state) {
    folder();
    PuzzlePack pack = fullPack(3);
    for (auto _ : state) {
        pack.puzzles[0].progressTime += 1.0;
        if (!FileReader::savePack(pack))
            state.SkipWithError("the pack could not be written");
    }
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(folder().file(fileNameForPackIdentifier(3))));
}
BENCHMARK(BM_SavePack)->Unit(benchmark::kMillisecond);

// The parts of one pack's load: the plist text into values, then the values into records.
void BM_ParseOnePackFile(benchmark::State& state) {
    const std::string path = folder().file(fileNameForPackIdentifier(3));
    for (auto _ : state) {
        engine::ValueMap map;
        std::string reason;
        engine::plist::loadDictionary(path, map, reason);
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_ParseOnePackFile)->Unit(benchmark::kMillisecond);

void BM_RecordsFromOnePackDictionary(benchmark::State& state) {
    const engine::ValueMap map = PuzzlePackParser::toValueMap(fullPack(3));
    for (auto _ : state) {
        PuzzlePack pack = PuzzlePackParser::createFromMap(map);
        benchmark::DoNotOptimize(pack.puzzles.data());
    }
}
BENCHMARK(BM_RecordsFromOnePackDictionary)->Unit(benchmark::kMillisecond);

// The parts of one pack's save before the file write: records into values, values into plist text.
void BM_DictionaryFromOnePack(benchmark::State& state) {
    const PuzzlePack pack = fullPack(3);
    for (auto _ : state) {
        engine::ValueMap map = PuzzlePackParser::toValueMap(pack);
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_DictionaryFromOnePack)->Unit(benchmark::kMillisecond);

void BM_SerializeOnePack(benchmark::State& state) {
    const engine::Value root(PuzzlePackParser::toValueMap(fullPack(3)));
    for (auto _ : state) {
        std::string text = engine::plist::serialize(root);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SerializeOnePack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
