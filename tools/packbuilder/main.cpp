// tavlin-packbuilder: turns the puzzle text sources into the shipped pack index and pack files.
#include "PackBuilder.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string out;
    std::string sources;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (argv[i][0] != '-' && sources.empty()) {
            sources = argv[i];
        } else {
            sources.clear();
            break;
        }
    }
    if (sources.empty()) {
        std::fprintf(
            stderr,
            "usage: tavlin-packbuilder [--out DIR] [--quiet] SOURCES\n"
            "  reads SOURCES/LevelPacks.txt and SOURCES/<pack>/{pack.txt,*.txt}, proves every picture\n"
            "  has one solution, and with --out writes LevelPacks.plist and pack_<id>.plist into DIR\n");
        return 2;
    }
    PackBuilder builder;
    bool ok = builder.loadFolder(sources) && builder.checkSolutions();
    if (!quiet) {
        for (const PackBuilder::PuzzleReport& r : builder.reports()) {
            std::printf("%-6d %2dx%-2d %d colours  %-4s %-10s %s\n", r.identifier, r.columns, r.rows,
                        r.colours, r.result.solutionText().c_str(), difficultyName(r.result.difficulty),
                        r.path.c_str());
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
