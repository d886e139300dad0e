// The puzzle file formats the tools read, in one table, chosen by name or by file extension, and reading any
// of them.
#pragma once

#include <string>
#include <vector>

#include "tools/import/ImportedPuzzle.h"

enum class PuzzleFormat { Pack, ImporterJson, WebpbnXml, Non, OlsakG, Taai };

// One format: every name and extension that chooses it, its reader, and what may read it.
struct PuzzleFormatInfo {
    PuzzleFormat format;
    const char* name;                    // what --format takes and the messages say: "non"
    std::vector<std::string> aliases;    // other names --format takes: "plist"
    std::vector<std::string> extensions; // lower case, with the dot; empty: never chosen by extension
    const char* description;             // "Steve Simpson's .non text"
    bool playable;                       // a player may open it in the game (--open)
    // Reads the whole text of a file; null for packs, which are read by path (a pack index names files
    // beside it, a folder holds several).
    PuzzleReadResult (*readText)(const std::string& text, const std::string& origin);
};

class PuzzleFile {
public:
    // Every format, in the order help texts list them.
    static const std::vector<PuzzleFormatInfo>& formats();
    static const PuzzleFormatInfo& info(PuzzleFormat format);

    // A format's name or alias; false for another name.
    static bool formatFromName(const std::string& name, PuzzleFormat& format);
    // A folder is a pack; else the extension, compared without case; false when none matches.
    static bool formatForPath(const std::string& path, PuzzleFormat& format);
    static const char* formatName(PuzzleFormat format);

    // The names of the formats `which` keeps, as a person lists them: "pack, json, xml, non, g or taai".
    static std::string nameList(bool (*which)(const PuzzleFormatInfo&));
    // The extensions a player may open: ".json, .xml, .non, .nonpack or .g".
    static std::string playableExtensions();
    // Filters for nameList.
    static bool any(const PuzzleFormatInfo&) { return true; }
    static bool readFromText(const PuzzleFormatInfo& format) { return format.readText != nullptr; }
    static bool byExtension(const PuzzleFormatInfo& format) { return !format.extensions.empty(); }

    // The puzzles of the file at `path` in `format`. Files over ImportLimits::MAX_FILE_BYTES are refused
    // unread.
    // The path "-" reads the standard input to its end (any format but a pack).
    static PuzzleReadResult read(const std::string& path, PuzzleFormat format);

private:
    static PuzzleReadResult readStandardInput(PuzzleFormat format);
    // Every title and author cut to the length the game keeps.
    static PuzzleReadResult limited(PuzzleReadResult result, const std::string& path);
};
