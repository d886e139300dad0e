// Shared pieces of the tavlin-tools subcommands: options, exit codes, output and puzzle file lists.
#include "CommandLine.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "tools/GameSolver.h"

namespace cli {

int usageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "tavlin-tools %s: %s\nTry 'tavlin-tools %s --help'.\n", command.c_str(),
                 message.c_str(), command.c_str());
    return EXIT_BAD_INPUT;
}

int inputError(const std::string& message) {
    std::fprintf(stderr, "tavlin-tools: %s\n", message.c_str());
    return EXIT_BAD_INPUT;
}

std::string helpText(const char* intro, const std::vector<OptionSpec>& options, const char* outro) {
    return std::string(intro) + "\n" + Arguments::describe(options) + "\n" + outro;
}

InputFile::InputFile(const std::string& operand, const char* suffix) : _path(operand) {
    if (operand != "-") {
        return;
    }
    const char* folder = std::getenv("TMPDIR");
    std::string name =
        std::string(folder && *folder ? folder : "/tmp") + "/tavlin-tools-stdin-XXXXXX" + suffix;
    const int fd = ::mkstemps(name.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0) {
        _error = std::string("standard input: no temporary file to hold it (") + std::strerror(errno) + ")";
        return;
    }
    _path = name;
    _temporary = true;
    char block[65536];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, stdin);
        if (n > 0 && ::write(fd, block, n) != static_cast<ssize_t>(n)) {
            _error = std::string("standard input: cannot be copied (") + std::strerror(errno) + ")";
            break;
        }
        if (n < sizeof block) {
            if (std::ferror(stdin)) {
                _error = "standard input: cannot be read";
            }
            break;
        }
    }
    ::close(fd);
}

std::string InputFile::shown(const std::string& text) const {
    if (!_temporary) {
        return text;
    }
    std::string out = text;
    for (size_t at = out.find(_path); at != std::string::npos; at = out.find(_path, at + 1)) {
        out.replace(at, _path.size(), "-");
    }
    return out;
}

InputFile::~InputFile() {
    if (_temporary) {
        ::unlink(_path.c_str());
    }
}

void JsonOutput::flush() {
    std::fwrite(_buffer.GetString(), 1, _buffer.GetSize(), stdout);
    std::fflush(stdout);
    _buffer.Clear();
}

void JsonOutput::print() {
    flush();
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        size_t length = 0;
        unsigned long code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0u) == 0x80u;
            code = (code << 6) | (byte(i + k) & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8 either.
        valid = valid && !(length == 3 && code < 0x800) &&
                !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

void writeString(JsonWriter& writer, const std::string& key, const std::string& value) {
    const std::string text = validUtf8(value);
    writer.Key(key.c_str());
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

namespace {

void writeRows(JsonWriter& writer, const Matrix& matrix, bool topFirst) {
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    writer.StartArray();
    for (int i = 0; i < matrix.rows; ++i) {
        writer.StartArray();
        for (int value : matrix[topFirst ? matrix.rows - 1 - i : i]) {
            writer.Int(value);
        }
        writer.EndArray();
    }
    writer.EndArray();
    writer.SetFormatOptions(rapidjson::kFormatDefault);
}

} // namespace

void writeMatrix(JsonWriter& writer, const Matrix& matrix) {
    writeRows(writer, matrix, false);
}

void writePicture(JsonWriter& writer, const Matrix& picture) {
    writeRows(writer, picture, true);
}

void writeColorMap(JsonWriter& writer, const ColorMap& colorMap) {
    writer.StartObject();
    for (const auto& entry : colorMap) {
        writer.Key(std::to_string(entry.first).c_str());
        writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
        writer.StartArray();
        writer.Int(entry.second.r);
        writer.Int(entry.second.g);
        writer.Int(entry.second.b);
        writer.EndArray();
        writer.SetFormatOptions(rapidjson::kFormatDefault);
    }
    writer.EndObject();
}

std::string matrixRowsText(const Matrix& matrix, const std::string& indent) {
    if (matrix.rows == 0) {
        return indent + "[]\n";
    }
    std::string text;
    for (int r = 0; r < matrix.rows; ++r) {
        text += indent + "[";
        for (int c = 0; c < matrix.columns; ++c) {
            text += (c ? ", " : "") + std::to_string(matrix[r][c]);
        }
        text += "]\n";
    }
    return text;
}

std::string pictureText(const Matrix& picture, const std::string& indent) {
    static const char letters[] = "#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$%&*+=";
    std::map<int, char> codes;
    for (int value : picture.cells()) {
        if (value >= 2) {
            codes[value] = ' ';
        }
    }
    size_t next = codes.size() == 1 ? 0 : 1;
    for (auto& entry : codes) {
        entry.second = next < sizeof(letters) - 1 ? letters[next] : '?';
        ++next;
    }
    std::string text;
    for (int r = picture.rows - 1; r >= 0; --r) {
        text += indent;
        for (int value : picture[r]) {
            text += value >= 2 ? codes[value] : '.';
        }
        text += '\n';
    }
    return text;
}

OptionSpec formatOption(const char* valueName) {
    return {"--format", true, "", valueName,
            PuzzleFile::nameList(PuzzleFile::any) + "; default: from the file's extension (taai never is)"};
}

bool formatFor(const Arguments& arguments, const std::string& path, PuzzleFormat& format,
               std::string& error) {
    if (arguments.has("--format")) {
        if (!PuzzleFile::formatFromName(arguments.value("--format"), format)) {
            error = "unknown format \"" + arguments.value("--format") + "\" (" +
                    PuzzleFile::nameList(PuzzleFile::any) + ")";
            return false;
        }
        return true;
    }
    if (path == "-") {
        error = "standard input has no name to tell the format by; use --format " +
                PuzzleFile::nameList(PuzzleFile::readFromText);
        return false;
    }
    if (!PuzzleFile::formatForPath(path, format)) {
        error = path + ": cannot tell the format from the name; use --format " +
                PuzzleFile::nameList(PuzzleFile::any);
        return false;
    }
    return true;
}

bool readAllPuzzles(const Arguments& arguments, std::vector<ImportedPuzzle>& puzzles, std::string& error) {
    error.clear();
    PuzzleFormat named;
    if (arguments.has("--format") && !formatFor(arguments, "", named, error)) {
        std::fprintf(stderr, "tavlin-tools: %s\n", error.c_str());
        return false;
    }
    for (const std::string& path : arguments.operands()) {
        PuzzleFormat format;
        std::string problem;
        PuzzleReadResult read;
        if (!formatFor(arguments, path, format, problem)) {
            read.error = problem;
        } else if (path == "-" && format == PuzzleFormat::Pack) {
            // Packs are read by name, so the standard input is read from a copy.
            const InputFile input(path, ".plist");
            read = input.ok() ? PuzzleFile::read(input.path(), format) : PuzzleReadResult{};
            read.error = input.shown(input.ok() ? read.error : input.error());
            for (ImportedPuzzle& puzzle : read.puzzles) {
                puzzle.origin = input.shown(puzzle.origin);
            }
        } else {
            read = PuzzleFile::read(path, format);
        }
        if (!read.ok()) {
            // Every unreadable file is named; the caller goes on with the others.
            std::fprintf(stderr, "tavlin-tools: %s\n", read.error.c_str());
            error += (error.empty() ? "" : "\n") + read.error;
            continue;
        }
        for (ImportedPuzzle& puzzle : read.puzzles) {
            puzzles.push_back(std::move(puzzle));
        }
    }
    return error.empty();
}

Progress::Progress(const char* verb, size_t total)
    : _verb(verb), _total(total), _shown(total >= MANY && isatty(fileno(stderr)) != 0) {}

Progress::~Progress() {
    if (_shown && _drawn) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
}

void Progress::step(size_t done) {
    if (!_shown) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (_drawn && now - _last < std::chrono::milliseconds(100) && done < _total) {
        return;
    }
    _last = now;
    _drawn = true;
    std::fprintf(stderr, "\r%s %zu of %zu puzzles\033[K", _verb, done, _total);
    std::fflush(stderr);
}

struct MessageCapture::Shared {
    std::mutex mutex;
    std::string text;
};

MessageCapture::MessageCapture() : _shared(std::make_shared<Shared>()) {
    std::shared_ptr<Shared> shared = _shared;
    SolverMessages::setSink([shared](const std::string& text) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->text += text;
    });
}

MessageCapture::~MessageCapture() {
    SolverMessages::setSink({});
}

std::string MessageCapture::text() const {
    std::lock_guard<std::mutex> lock(_shared->mutex);
    return _shared->text;
}

} // namespace cli
