// The puzzle file formats the tools read, chosen by name or by file extension, and reading any of them.
#pragma once

#include <string>

#include "tools/import/ImportedPuzzle.h"

enum class PuzzleFormat { Pack, ImporterJson, WebpbnXml, Non, OlsakG, Taai };

class PuzzleFile {
public:
    // "pack" (or "plist"), "json", "xml" (or "webpbn"), "non", "g", "taai" (the tournament format, never
    // chosen by extension); false for another name.
    static bool formatFromName(const std::string& name, PuzzleFormat& format);
    // By extension: ".plist" or a folder, ".json", ".xml", ".non" or ".nonpack", ".g"; false otherwise.
    static bool formatForPath(const std::string& path, PuzzleFormat& format);
    static const char* formatName(PuzzleFormat format);

    // The puzzles of the file at `path` in `format`. Files over ImportLimits::MAX_FILE_BYTES are refused
    // unread.
    // The path "-" reads the standard input to its end (any format but a pack).
    static PuzzleReadResult read(const std::string& path, PuzzleFormat format);

private:
    static PuzzleReadResult readStandardInput(PuzzleFormat format);
    static PuzzleReadResult parse(const std::string& text, const std::string& path, PuzzleFormat format);
    // Every title and author cut to the length the game keeps.
    static PuzzleReadResult limited(PuzzleReadResult result, const std::string& path);
};
