// Reading and writing XML property lists (plist 1.0) as Value trees.
#pragma once

#include "engine/base/Value.h"
#include "engine/io/FileIO.h"

#include <cstddef>
#include <string>

namespace engine {
namespace plist {

// Parses a whole property list document. On success fills `out` with the root value and returns true;
// otherwise leaves `out` null, puts a short reason into `reason` (for a fault at a place in the text
// ending with "at line N", and ", byte B" when the XML itself is at fault) and returns false. Never logs,
// never throws. `<data>` and `<date>` elements read as strings (the base64 text without white space, the date
// text as written).
bool parse(const std::string& xml, Value& out, std::string& reason);

// Reads a file whose root must be a dictionary. Returns false with `reason` set when the file cannot be
// read (readWholeFile: not a regular file, or longer than `maxBytes`), is empty, is not a well-formed
// property list or has another kind of root. Strings longer than `maxStringBytes` are read cut to it
// (PlistReader::setMaxStringBytes). Never logs.
bool loadDictionary(const std::string& path, ValueMap& out, std::string& reason,
                    std::size_t maxBytes = kNoSizeLimit, std::size_t maxStringBytes = kNoSizeLimit);

// The same, but keys and strings that are not valid XML 1.0 text are read repaired (PlistReader) rather
// than refused; `repaired` tells whether any were. For files written before their text was checked.
bool loadDictionaryRepairingText(const std::string& path, ValueMap& out, std::string& reason,
                                 std::size_t maxBytes, bool& repaired,
                                 std::size_t maxStringBytes = kNoSizeLimit);

// The forms below read as an empty container when anything is wrong, and log exactly one line naming
// the file (or `nameForLog`) and the reason.
ValueMap readDictionary(const std::string& path);
ValueVector readArray(const std::string& path);
ValueMap parseDictionary(const std::string& xml, const std::string& nameForLog);
ValueVector parseArray(const std::string& xml, const std::string& nameForLog);

// The XML document for `root`, indented with tabs. Dictionary keys come out sorted; null values have no
// plist form and are left out (with their key), a null root is written as an empty dictionary; reals are
// written in the shortest form that reads back to the same double.
std::string serialize(const Value& root);

// Writes `serialize(root)` to `path` atomically: the old file stays whole until the new one is complete.
// Logs the file and the reason on failure.
bool writeFile(const Value& root, const std::string& path);

} // namespace plist
} // namespace engine
