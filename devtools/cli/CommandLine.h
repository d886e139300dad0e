// Shared pieces of the tavlin-tools subcommands: options, exit codes, output and puzzle file lists.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/ArgumentParser.h"
#include "model/ColorMap.h"
#include "model/Matrix.h"
#include "tools/import/PuzzleFile.h"

namespace cli {

// Exit codes of every subcommand.
constexpr int EXIT_OK = 0;
constexpr int EXIT_CHECK_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

// Every subcommand reads its options with the parser the game uses too.
using engine::OptionSpec;
using Arguments = engine::ArgumentParser;

// Writes "tavlin-tools COMMAND: message" and a hint to the standard error; returns EXIT_BAD_INPUT.
int usageError(const std::string& command, const std::string& message);
// Writes the message to the standard error; returns EXIT_BAD_INPUT.
int inputError(const std::string& message);

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The help of a command: its usage and description, then the options of the table it parses with,
// then what follows them (output fields, exit codes).
std::string helpText(const char* intro, const std::vector<OptionSpec>& options, const char* outro);

// A FILE operand as a path to read: "-" is the standard input, copied to a private temporary file that
// goes with this object (its name ends with `suffix`, e.g. ".plist", for readers that go by the name);
// any other operand is the path itself.
class InputFile {
public:
    InputFile(const std::string& operand, const char* suffix);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool ok() const { return _error.empty(); }
    const std::string& path() const { return _path; }
    const std::string& error() const { return _error; }
    // `text` (a message or an origin) with the copy's name put back as "-".
    std::string shown(const std::string& text) const;

private:
    std::string _path;
    std::string _error;
    bool _temporary = false;
};

// Builds a JSON document and prints it to the standard output as it grows: flush() prints what is
// written so far, so a long list of puzzles appears one puzzle at a time.
class JsonOutput {
public:
    JsonOutput() : _writer(_buffer) { _writer.SetIndent(' ', 2); }
    JsonWriter& writer() { return _writer; }
    void flush();
    // The rest of the document and its closing line break.
    void print();

private:
    rapidjson::StringBuffer _buffer;
    JsonWriter _writer;
};

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, so JSON output stays
// valid whatever a puzzle file held.
std::string validUtf8(const std::string& text);
// A key and a string value; the value passes through validUtf8.
void writeString(JsonWriter& writer, const std::string& key, const std::string& value);
// The matrix as an array of rows, row 0 first as the game stores it, on one line.
void writeMatrix(JsonWriter& writer, const Matrix& matrix);
// A picture as an array of rows, top row (the last) first as puzzle files list them, on one line.
void writePicture(JsonWriter& writer, const Matrix& picture);
void writeColorMap(JsonWriter& writer, const ColorMap& colorMap);

// The matrix as text rows of numbers, row 0 first, as the game stores it.
std::string matrixRowsText(const Matrix& matrix, const std::string& indent);
// The picture as it looks on screen: top row (the last) first, '.' empty, one letter a colour.
std::string pictureText(const Matrix& picture, const std::string& indent);

// The --format option of the commands that read puzzle files, its help line naming every format.
OptionSpec formatOption(const char* valueName = "F");

// The format option ("--format NAME") or the file's extension; false with `error` when neither tells.
bool formatFor(const Arguments& arguments, const std::string& path, PuzzleFormat& format, std::string& error);

// Reads every operand as a puzzle file ("-" is the standard input, with --format); an unreadable
// file is named on the standard error and the others are still read. False when any was unreadable,
// with all their messages in `error`.
bool readAllPuzzles(const Arguments& arguments, std::vector<ImportedPuzzle>& puzzles, std::string& error);

// "solving 12 of 1000 puzzles" on the standard error while a command works through many puzzles,
// redrawn in place at most ten times a second and wiped at the end; shown only on a terminal.
class Progress {
public:
    static constexpr size_t MANY = 20;
    Progress(const char* verb, size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void step(size_t done);

private:
    const char* _verb;
    size_t _total;
    bool _shown;
    bool _drawn = false;
    std::chrono::steady_clock::time_point _last;
};

// Collects what the solvers and checks print while it lives; the standard output gets it again
// afterwards.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    std::string text() const;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

} // namespace cli
