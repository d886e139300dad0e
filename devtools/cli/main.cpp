// tavlin-tools: puzzle pack tools for Tavlin, one program with a subcommand each.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "engine/base/Log.h"
#include "tools/import/PuzzleFile.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* summary;
};

const Command kCommands[] = {
    {"show", cli::runShow, "print the packs and puzzles of a pack file or pack index as the game reads them"},
    {"solve", cli::runSolve, "count the solutions of every puzzle with the fast solver"},
    {"measure", cli::runMeasure, "measure puzzles with the exhaustive uniqueness and difficulty search"},
    {"validate", cli::runValidate, "check a pack index or a folder of packs before shipping"},
    {"import", cli::runImport, "turn puzzle files into a pack in the game's format"},
    {"from-image", cli::runFromImage, "draft a puzzle source from a PNG picture and check it is unique"},
    {"render", cli::runRender, "draw a puzzle with its clues (and its solution) as a PNG"},
};

void printHelp(FILE* out) {
    std::fprintf(out, "Usage: tavlin-tools COMMAND [OPTIONS] [FILE...]\n"
                      "       tavlin-tools help COMMAND | --help | --version\n\nCommands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
    }
    std::fprintf(out, "\nFormats (--format NAME, else chosen by the extension):\n");
    for (const PuzzleFormatInfo& format : PuzzleFile::formats()) {
        std::string extensions;
        for (const std::string& extension : format.extensions) {
            extensions += (extensions.empty() ? "" : " ") + extension;
        }
        std::fprintf(out, "  %-10s %-16s %s\n", format.name, extensions.c_str(), format.description);
    }
    std::fprintf(
        out, "\nEvery command takes --help and --json, and \"-\" for the standard input where it reads a\n"
             "FILE; output goes to the standard output, problems to the standard error. Exit codes:\n"
             "0 success, 1 a failed check, 2 bad usage or unreadable input.\n");
}

} // namespace

int main(int argc, char** argv) {
    // The readers' and solvers' diagnostics are never mixed into the output a command prints.
    engine::setLogConsole(stderr, stderr);
    if (argc < 2) {
        printHelp(stderr);
        return cli::EXIT_BAD_INPUT;
    }
    const std::string name = argv[1];
    if (name == "--version") {
        std::printf("tavlin-tools %s\n", TAVLIN_VERSION);
        return cli::EXIT_OK;
    }
    if (name == "help" && argc > 2) {
        // "help COMMAND" is "COMMAND --help".
        for (const Command& command : kCommands) {
            if (std::strcmp(argv[2], command.name) == 0) {
                return command.run({"--help"});
            }
        }
        std::fprintf(stderr, "tavlin-tools: no command \"%s\" to explain\n\n", argv[2]);
        printHelp(stderr);
        return cli::EXIT_BAD_INPUT;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(stdout);
        return cli::EXIT_OK;
    }
    for (const Command& command : kCommands) {
        if (name == command.name) {
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "tavlin-tools: unknown command \"%s\"\n\n", name.c_str());
    printHelp(stderr);
    return cli::EXIT_BAD_INPUT;
}
