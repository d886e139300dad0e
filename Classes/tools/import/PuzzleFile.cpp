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

bool PuzzleFile::formatFromName(const std::string& name, PuzzleFormat& format) {
    if (name == "pack" || name == "plist") {
        format = PuzzleFormat::Pack;
    } else if (name == "json") {
        format = PuzzleFormat::ImporterJson;
    } else if (name == "xml" || name == "webpbn") {
        format = PuzzleFormat::WebpbnXml;
    } else if (name == "non") {
        format = PuzzleFormat::Non;
    } else if (name == "g") {
        format = PuzzleFormat::OlsakG;
    } else if (name == "taai") {
        format = PuzzleFormat::Taai;
    } else {
        return false;
    }
    return true;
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
    if (extension == ".nonpack") {
        extension = ".non";
    }
    return !extension.empty() && formatFromName(extension.substr(1), format);
}

const char* PuzzleFile::formatName(PuzzleFormat format) {
    switch (format) {
    case PuzzleFormat::Pack:
        return "pack";
    case PuzzleFormat::ImporterJson:
        return "json";
    case PuzzleFormat::WebpbnXml:
        return "xml";
    case PuzzleFormat::Non:
        return "non";
    case PuzzleFormat::OlsakG:
        return "g";
    case PuzzleFormat::Taai:
        return "taai";
    }
    return "unknown";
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
    return parse(text, path, format);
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
    return parse(text, name, format);
}

PuzzleReadResult PuzzleFile::parse(const std::string& text, const std::string& path, PuzzleFormat format) {
    PuzzleReadResult result;
    switch (format) {
    case PuzzleFormat::ImporterJson:
        result = ImporterJsonReader::read(text, path);
        break;
    case PuzzleFormat::WebpbnXml:
        result = WebpbnXmlReader::read(text, path);
        break;
    case PuzzleFormat::Non:
        result = NonReader::read(text, path);
        break;
    case PuzzleFormat::OlsakG:
        result = OlsakReader::read(text, path);
        break;
    case PuzzleFormat::Taai:
        result = TaaiReader::read(text, path);
        break;
    case PuzzleFormat::Pack:
        return PuzzleReadResult::failure(path, 0, "unknown format");
    }
    return limited(std::move(result), path);
}

PuzzleReadResult PuzzleFile::limited(PuzzleReadResult result, const std::string& path) {
    for (ImportedPuzzle& puzzle : result.puzzles) {
        const std::string& where = puzzle.origin.empty() ? path : puzzle.origin;
        puzzle.name = limitedName(puzzle.name, "title", where);
        puzzle.author = limitedName(puzzle.author, "author", where);
    }
    return result;
}
