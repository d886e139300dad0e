// The largest files the readers accept (just under the 64 MiB limit), each holding one giant title: the
// time of a read and, in the counter "peak_MB", the most memory it held at once (every allocation of the
// program is counted, so the figure is exact and covers the file's own buffer).
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "storage/FileReader.h"
#include "tools/import/ImportedPuzzle.h"
#include "tools/import/PuzzleFile.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>

namespace {

// Measures how much memory the file readers hold at their worst, by replacing the global
// allocation operators with versions that keep a running total and its highest value. Each
// benchmark has a file written to a temporary folder and passes a reading function to measure(),
// which sets the peak back to the current total before each read and reports the largest rise. The
// total is shared by the whole program, so anything allocated by another thread during a read
// would count as well.
std::atomic<long long> liveBytes{0};
// The highest value of liveBytes since measure() last set it.
std::atomic<long long> peakBytes{0};

// Counts the block's usable size, which can exceed the size asked for, because uncounted() can
// find the same figure again from the pointer alone. A request for 0 bytes becomes 1, as operator
// new must not return null.
void* counted(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(block));
    long long peak = peakBytes.load();
    // A failed exchange loads the current peak into `peak`, so the loop tests again. With now =
    // 500 and peak = 400, a thread that stores 450 meanwhile causes another try, while one that
    // stores 600 ends the loop.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return block;
}

// The size has to be read before the block is freed. Deleting null is allowed and changes nothing.
void uncounted(void* block) {
    if (!block)
        return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

} // namespace

// Replaces the operator for the whole program, so strings and containers inside the readers are
// counted too.
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* block) noexcept {
    uncounted(block);
}
void operator delete[](void* block) noexcept {
    uncounted(block);
}
// The given size is ignored: it is the size requested, while the total was raised by the usable
// size.
void operator delete(void* block, std::size_t) noexcept {
    uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    uncounted(block);
}

namespace {

// Bytes left for the rest of a file whose title fills it to just under the limit.
constexpr std::size_t kTitleBytes = static_cast<std::size_t>(ImportLimits::MAX_FILE_BYTES) - 4096;

const std::string& folder() {
    static const std::string path = [] {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char pattern[] = "/tmp/tavlin-read-limits-XXXXXX";
        const std::string made = ::mkdtemp(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        // Ends with a slash, so callers append a file name directly.
        return made + "/";
    }();
    return path;
}

// The file `name` with `before`, a title of kTitleBytes letters, and `after`; written once.
std::string largest(const std::string& name, const std::string& before, const std::string& after) {
    const std::string path = folder() + name;
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        out << before;
        const std::string block(1 << 20, 'A');
        // Writes in pieces of 1 MiB and cuts the last to fit: with a 64 MiB limit the title has
        // 67,104,768 bytes, which is 63 full pieces and one of 1,044,480.
        for (std::size_t written = 0; written < kTitleBytes; written += block.size())
            out.write(block.data(),
                      static_cast<std::streamsize>(std::min(block.size(), kTitleBytes - written)));
        out << after;
    }
    return path;
}

// Runs `read` and reports its time and the memory it held at most beyond what was held before.
template <typename Read> void measure(benchmark::State& state, Read read) {
    long long peak = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        // Without this reset the peak of an earlier read, or of writing the file, would remain.
        // With 10 MB held before and a peak of 150 MB, the read is charged 140.
        peakBytes = before;
        if (!read())
            state.SkipWithError("the file was not read");
        // Keeps the worst iteration. The reader's result is already destroyed here, but the peak
        // still includes it.
        peak = std::max(peak, peakBytes.load() - before);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void readPuzzleFile(benchmark::State& state, const std::string& path, PuzzleFormat format) {
    measure(state, [&] {
        const PuzzleReadResult result = PuzzleFile::read(path, format);
        // The reader must cut the giant title to 256 characters; a missing, shorter or uncut title
        // counts as a failed read.
        return result.ok() && result.puzzles.size() == 1 && result.puzzles[0].name.size() == 256;
    });
}

void BM_LargestNonFile(benchmark::State& state) {
    // The file is written while the arguments are evaluated, before the timed loop starts. Its
    // puzzle is only 2 x 2, so nearly all the cost comes from the title.
    readPuzzleFile(state,
                   largest("largest.non", "width 2\nheight 2\ntitle \"", "\"\nrows\n2\n1\ncolumns\n2\n1\n"),
                   PuzzleFormat::Non);
}
// Three fixed iterations, as each one reads a file of nearly 64 MiB.
BENCHMARK(BM_LargestNonFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargestWebpbnFile(benchmark::State& state) {
    readPuzzleFile(state,
                   largest("largest.xml", "<?xml version=\"1.0\"?><puzzleset><puzzle><title>",
                           "</title><clues type=\"rows\"><line><count>2</count></line><line><count>1</count>"
                           "</line></clues><clues type=\"columns\"><line><count>2</count></line><line>"
                           "<count>1</count></line></clues></puzzle></puzzleset>"),
                   PuzzleFormat::WebpbnXml);
}
BENCHMARK(BM_LargestWebpbnFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargestOlsakFile(benchmark::State& state) {
    readPuzzleFile(state, largest("largest.g", "", "\n#d\n: rows\n2\n1\n: columns\n2\n1\n:\n"),
                   PuzzleFormat::OlsakG);
}
BENCHMARK(BM_LargestOlsakFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The head stops inside the name string and the tail closes it, so the title written between them
// becomes the puzzle's name.
const char* const kPackHead = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>identifier</key>"
                              "<integer>99</integer><key>puzzles</key><array><dict><key>name</key><string>";
const char* const kPackTail = "</string><key>CollorMap</key><dict><key>2</key><dict><key>r</key><integer>9"
                              "</integer></dict></dict><key>data</key><array><array><integer>2</integer>"
                              "<integer>0</integer></array></array><key>puzzleIdentifier</key><integer>9901"
                              "</integer></dict></array></dict></plist>";

void BM_LargestPackFileInTheTools(benchmark::State& state) {
    readPuzzleFile(state, largest("tools_pack_99.plist", kPackHead, kPackTail), PuzzleFormat::Pack);
}
BENCHMARK(BM_LargestPackFileInTheTools)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reads the same pack by its id through FileReader, so the folder also needs an index that maps
// "99" to the pack's file name.
void BM_LargestPackFileInTheDataFolder(benchmark::State& state) {
    const std::string data = folder() + "data/";
    std::filesystem::create_directories(data);
    ::unsetenv("TAVLIN_DATA_DIR");
    engine::FileUtils::getInstance()->setWritablePath(data);
    engine::UserDefault::getInstance()->reload();
    // A second call of this function finds the copy already there, and copy_file would fail
    // without the overwrite option.
    std::filesystem::copy_file(largest("tools_pack_99.plist", kPackHead, kPackTail), data + "pack_99.plist",
                               std::filesystem::copy_options::overwrite_existing);
    writeToFile({{"99", engine::Value("pack_99.plist")}}, "LevelPacks.plist");
    measure(state, [] {
        const PuzzlePack pack = FileReader::getPackForId(99);
        return pack.puzzles.size() == 1 && pack.puzzles[0].name.size() == 256;
    });
}
BENCHMARK(BM_LargestPackFileInTheDataFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
