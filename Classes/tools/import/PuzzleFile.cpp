// The puzzle file formats the tools read, chosen by name or by file extension, and reading any of them.
#include "tools/import/PuzzleFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/io/FileIO.h"
#include "storage/TextLimits.h"
#include "tools/import/ImporterJsonReader.h"
#include "tools/import/NonReader.h"
#include "tools/import/OlsakReader.h"
#include "tools/import/PackReader.h"
#include "tools/import/TaaiReader.h"
#include "tools/import/WebpbnXmlReader.h"

namespace fs = std::filesystem;

const std::vector<PuzzleFormatInfo>& PuzzleFile::formats() {
    static const std::vector<PuzzleFormatInfo> table = {
        {PuzzleFormat::Pack,
         "pack",
         {"plist"},
         {".plist"},
         "the game's pack files, pack indexes and folders of them",
         false,
         nullptr},
        {PuzzleFormat::ImporterJson,
         "json",
         {},
         {".json"},
         "the game's importer JSON",
         true,
         ImporterJsonReader::read},
        {PuzzleFormat::WebpbnXml, "xml", {"webpbn"}, {".xml"}, "webpbn XML", true, WebpbnXmlReader::read},
        {PuzzleFormat::Non,
         "non",
         {},
         {".non", ".nonpack"},
         "Steve Simpson's .non text, with colours",
         true,
         NonReader::read},
        {PuzzleFormat::OlsakG, "g", {}, {".g"}, "Olšák's .g text, with colours", true, OlsakReader::read},
        {PuzzleFormat::Taai,
         "taai",
         {},
         {},
         "the nonogram tournaments' format (\"$N\" lines, then the clues)",
         false,
         TaaiReader::read},
    };
    return table;
}

const PuzzleFormatInfo& PuzzleFile::info(PuzzleFormat format) {
    const auto& table = formats();
    return *std::find_if(table.begin(), table.end(),
                         [format](const PuzzleFormatInfo& entry) { return entry.format == format; });
}

bool PuzzleFile::formatFromName(const std::string& name, PuzzleFormat& format) {
    for (const PuzzleFormatInfo& entry : formats()) {
        if (name == entry.name ||
            std::find(entry.aliases.begin(), entry.aliases.end(), name) != entry.aliases.end()) {
            format = entry.format;
            return true;
        }
    }
    return false;
}

bool PuzzleFile::formatForPath(const std::string& path, PuzzleFormat& format) {
    std::error_code code;
    if (fs::is_directory(path, code)) {
        format = PuzzleFormat::Pack;
        return true;
    }
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const PuzzleFormatInfo& entry : formats()) {
        if (std::find(entry.extensions.begin(), entry.extensions.end(), extension) !=
            entry.extensions.end()) {
            format = entry.format;
            return true;
        }
    }
    return false;
}

const char* PuzzleFile::formatName(PuzzleFormat format) {
    return info(format).name;
}

namespace {

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    }
    return text;
}

} // namespace

std::string PuzzleFile::nameList(bool (*which)(const PuzzleFormatInfo&)) {
    std::vector<std::string> names;
    for (const PuzzleFormatInfo& entry : formats()) {
        if (which(entry)) {
            names.emplace_back(entry.name);
        }
    }
    return listed(names);
}

std::string PuzzleFile::playableExtensions() {
    std::vector<std::string> extensions;
    for (const PuzzleFormatInfo& entry : formats()) {
        if (entry.playable) {
            extensions.insert(extensions.end(), entry.extensions.begin(), entry.extensions.end());
        }
    }
    return listed(extensions);
}

PuzzleReadResult PuzzleFile::read(const std::string& path, PuzzleFormat format) {
    if (path == "-") {
        return readStandardInput(format);
    }
    if (format == PuzzleFormat::Pack) {
        return PackReader::read(path);
    }
    // The kind and the size are checked on the opened file: a device or a FIFO is refused at once.
    std::string text;
    std::string reason;
    if (!engine::readWholeFile(path, text, reason, static_cast<std::size_t>(ImportLimits::MAX_FILE_BYTES))) {
        return PuzzleReadResult::failure(path, 0, reason);
    }
    if (format == PuzzleFormat::WebpbnXml) {
        // Parsed in place, so that a large file is held once; a file refused is read again for the
        // exact place of the fault.
        PuzzleReadResult inPlace = limited(WebpbnXmlReader::readInPlace(text, path), path);
        if (inPlace.ok())
            return inPlace;
        if (!engine::readWholeFile(path, text, reason,
                                   static_cast<std::size_t>(ImportLimits::MAX_FILE_BYTES)))
            return PuzzleReadResult::failure(path, 0, reason);
    }
    return limited(info(format).readText(text, path), path);
}

PuzzleReadResult PuzzleFile::readStandardInput(PuzzleFormat format) {
    const std::string name = "standard input";
    if (format == PuzzleFormat::Pack) {
        return PuzzleReadResult::failure(name, 0,
                                         "packs are folders or property lists, not read from a pipe");
    }
    std::string text;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), stdin)) > 0) {
        text.append(chunk, got);
        if (text.size() > static_cast<size_t>(ImportLimits::MAX_FILE_BYTES)) {
            return PuzzleReadResult::failure(
                name, 0, "larger than " + std::to_string(ImportLimits::MAX_FILE_BYTES) + " bytes");
        }
    }
    if (std::ferror(stdin)) {
        return PuzzleReadResult::failure(name, 0, "could not be read");
    }
    return limited(info(format).readText(text, name), name);
}

PuzzleReadResult PuzzleFile::limited(PuzzleReadResult result, const std::string& path) {
    for (ImportedPuzzle& puzzle : result.puzzles) {
        const std::string& where = puzzle.origin.empty() ? path : puzzle.origin;
        puzzle.name = limitedName(puzzle.name, "title", where);
        puzzle.author = limitedName(puzzle.author, "author", where);
    }
    return result;
}
