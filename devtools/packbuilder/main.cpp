// tavlin-packbuilder: turns the puzzle text sources into the shipped pack index and pack files.
#include "PackBuilder.h"

#include "engine/base/ArgumentParser.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    engine::ArgumentParser arguments;
    std::string error;
    const bool parsed = arguments.parse(std::vector<std::string>(argv + 1, argv + argc),
                                        {{"--out", true}, {"--quiet", false}}, error);
    const std::string out = arguments.value("--out");
    const bool quiet = arguments.has("--quiet");
    if (!parsed || arguments.operands().size() != 1) {
        if (!parsed)
            std::fprintf(stderr, "tavlin-packbuilder: %s\n", error.c_str());
        std::fprintf(
            stderr,
            "usage: tavlin-packbuilder [--out DIR] [--quiet] SOURCES\n"
            "  reads SOURCES/LevelPacks.txt and SOURCES/<pack>/{pack.txt,*.txt}, proves every picture\n"
            "  has one solution, and with --out writes LevelPacks.plist and pack_<id>.plist into DIR\n");
        return 2;
    }
    const std::string& sources = arguments.operands().front();
    PackBuilder builder;
    bool ok = builder.loadFolder(sources) && builder.checkSolutions();
    if (!quiet) {
        for (const PackBuilder::PuzzleReport& r : builder.reports()) {
            std::printf("%-6d %2dx%-2d %d colours  %-4s %-10s grade %d %-4d %-3d %s\n", r.identifier,
                        r.columns, r.rows, r.colours, r.result.solutionText().c_str(),
                        difficultyName(r.result.difficulty), r.grade.grade, r.grade.lineSweeps,
                        r.grade.trialRounds, r.path.c_str());
        }
    }
    if (ok && !out.empty()) {
        ok = builder.write(out);
        if (ok) {
            std::printf("%s: %zu packs, version %g\n", out.c_str(), builder.packs().size(),
                        builder.version());
        }
    }
    for (const std::string& e : builder.errors()) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    return ok ? 0 : 1;
}
