// XML property lists: reading through PlistReader, writing straight into a string.
#include "engine/io/Plist.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/PlistReader.h"
#include "engine/io/XmlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {
namespace plist {

namespace {

bool isBlank(const char* text, std::size_t size) {
    for (const char* end = text + size; text < end; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// `xml` holds `size` bytes followed by a NUL. With `repaired`, faulty text is read repaired and
// `*repaired` tells whether any was.
bool parseBuffer(const char* xml, std::size_t size, Value& out, std::string& reason, bool* repaired = nullptr,
                 std::size_t maxStringBytes = kNoSizeLimit) {
    out = Value();
    if (isBlank(xml, size)) {
        reason = size == 0 ? "the file is empty" : "the file holds only white space";
        return false;
    }
    if (size >= 6 && std::memcmp(xml, "bplist", 6) == 0) {
        reason = "a binary property list (only XML ones are read)";
        return false;
    }
    PlistReader reader;
    reader.setRepairText(repaired != nullptr);
    reader.setMaxStringBytes(maxStringBytes);
    const bool ok = reader.read(xml, size, out, reason);
    if (repaired)
        *repaired = reader.textRepaired();
    return ok;
}

bool parseBuffer(const std::string& xml, Value& out, std::string& reason) {
    return parseBuffer(xml.c_str(), xml.size(), out, reason);
}

// Pack files run to megabytes: read into a buffer that is not cleared first.
bool loadFile(const std::string& path, Value& out, std::string& reason, std::size_t maxBytes = kNoSizeLimit,
              bool* repaired = nullptr, std::size_t maxStringBytes = kNoSizeLimit) {
    std::unique_ptr<char[]> contents;
    std::size_t size = 0;
    if (!readWholeFile(path, contents, size, reason, maxBytes))
        return false;
    return parseBuffer(contents.get(), size, out, reason, repaired, maxStringBytes);
}

const char* kindName(const Value& value) {
    switch (value.getType()) {
    case Value::Type::MAP:
        return "a dictionary";
    case Value::Type::VECTOR:
        return "an array";
    case Value::Type::STRING:
        return "a string";
    case Value::Type::INTEGER:
        return "an integer";
    case Value::Type::REAL:
        return "a real";
    case Value::Type::BOOLEAN:
        return "a boolean";
    case Value::Type::NONE:
        break;
    }
    return "nothing";
}

template <typename Container>
bool takeRoot(Value& root, Value::Type wanted, Container& out, std::string& reason, const char* wantedName) {
    if (root.getType() != wanted) {
        reason = std::string("the root is ") + kindName(root) + ", not " + wantedName;
        return false;
    }
    if constexpr (std::is_same_v<Container, ValueMap>)
        out = std::move(root.asValueMap());
    else
        out = std::move(root.asValueVector());
    return true;
}

} // namespace

bool parse(const std::string& xml, Value& out, std::string& reason) {
    return parseBuffer(xml, out, reason);
}

bool loadDictionary(const std::string& path, ValueMap& out, std::string& reason, std::size_t maxBytes,
                    std::size_t maxStringBytes) {
    out.clear();
    Value root;
    return loadFile(path, root, reason, maxBytes, nullptr, maxStringBytes) &&
           takeRoot(root, Value::Type::MAP, out, reason, "a dictionary");
}

bool loadDictionaryRepairingText(const std::string& path, ValueMap& out, std::string& reason,
                                 std::size_t maxBytes, bool& repaired, std::size_t maxStringBytes) {
    out.clear();
    repaired = false;
    Value root;
    return loadFile(path, root, reason, maxBytes, &repaired, maxStringBytes) &&
           takeRoot(root, Value::Type::MAP, out, reason, "a dictionary");
}

ValueMap readDictionary(const std::string& path) {
    ValueMap map;
    std::string reason;
    if (!loadDictionary(path, map, reason))
        logWarning("plist \"%s\": %s; reading it as an empty dictionary", path.c_str(), reason.c_str());
    return map;
}

ValueVector readArray(const std::string& path) {
    ValueVector vector;
    Value root;
    std::string reason;
    if (!loadFile(path, root, reason) || !takeRoot(root, Value::Type::VECTOR, vector, reason, "an array"))
        logWarning("plist \"%s\": %s; reading it as an empty array", path.c_str(), reason.c_str());
    return vector;
}

ValueMap parseDictionary(const std::string& xml, const std::string& nameForLog) {
    ValueMap map;
    Value root;
    std::string reason;
    if (!parseBuffer(xml, root, reason) || !takeRoot(root, Value::Type::MAP, map, reason, "a dictionary"))
        logWarning("plist \"%s\": %s; reading it as an empty dictionary", nameForLog.c_str(), reason.c_str());
    return map;
}

ValueVector parseArray(const std::string& xml, const std::string& nameForLog) {
    ValueVector vector;
    Value root;
    std::string reason;
    if (!parseBuffer(xml, root, reason) || !takeRoot(root, Value::Type::VECTOR, vector, reason, "an array"))
        logWarning("plist \"%s\": %s; reading it as an empty array", nameForLog.c_str(), reason.c_str());
    return vector;
}

namespace {

// The document text, written through a pointer into room made beforehand: no length check per piece.
class TextOutput {
public:
    // Room for `size` more characters, at the returned position.
    char* room(std::size_t size) {
        if (_text.size() - _used < size)
            _text.resize(std::max(_text.size() * 2, _used + size));
        return &_text[_used];
    }
    // Everything up to `end` has been written.
    void wrote(const char* end) { _used = static_cast<std::size_t>(end - _text.data()); }
    void append(const char* text, std::size_t size) {
        char* at = room(size);
        std::memcpy(at, text, size);
        wrote(at + size);
    }
    std::string take() {
        _text.resize(_used);
        return std::move(_text);
    }

private:
    std::string _text = std::string(std::size_t{64} * 1024, '\0');
    std::size_t _used = 0;
};

template <std::size_t N> char* put(char* at, const char (&literal)[N]) {
    std::memcpy(at, literal, N - 1);
    return at + N - 1;
}

char* indent(char* at, int depth) {
    std::memset(at, '\t', static_cast<std::size_t>(depth));
    return at + depth;
}

// The longest one byte of text grows to ("&#13;"; a byte of invalid UTF-8 becomes U+FFFD, three).
constexpr std::size_t maxEscapedLength = 5;

// The text as XML 1.0 takes it: the markup characters escaped, a carriage return as a reference (a
// reader would fold it into a line feed), invalid UTF-8 replaced by U+FFFD, and the characters XML 1.0
// does not allow (other controls, U+FFFE, U+FFFF) left out.
char* putEscaped(char* at, const std::string& text) {
    const auto* c = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = c + text.size();
    while (c < end) {
        const unsigned char byte = *c;
        if (byte >= 0x80) {
            std::uint32_t code = 0;
            const std::size_t length = xmltext::decodeUtf8(c, end, code);
            if (length == 0) {
                at = put(at, xmltext::kReplacement);
                ++c;
                continue;
            }
            if (xmltext::isXmlChar(code)) {
                std::memcpy(at, c, length);
                at += length;
            }
            c += length;
            continue;
        }
        if (byte == '&')
            at = put(at, "&amp;");
        else if (byte == '<')
            at = put(at, "&lt;");
        else if (byte == '>')
            at = put(at, "&gt;");
        else if (byte == '\r')
            at = put(at, "&#13;");
        else if (byte >= 0x20 || byte == '\t' || byte == '\n')
            *at++ = static_cast<char>(byte);
        ++c;
    }
    return at;
}

// `<tag>escaped text</tag>` on its own line.
void putTextElement(TextOutput& out, int depth, const char* open, const char* close,
                    const std::string& text) {
    const std::size_t openLength = std::strlen(open);
    const std::size_t closeLength = std::strlen(close);
    char* at = out.room(static_cast<std::size_t>(depth) + openLength + closeLength + 1 +
                        text.size() * maxEscapedLength);
    at = indent(at, depth);
    std::memcpy(at, open, openLength);
    at = putEscaped(at + openLength, text);
    std::memcpy(at, close, closeLength);
    at += closeLength;
    *at++ = '\n';
    out.wrote(at);
}

char* putReal(char* at, double number) {
    if (std::isnan(number))
        return put(at, "nan");
    if (std::isinf(number))
        return number > 0 ? put(at, "+infinity") : put(at, "-infinity");
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(at, at + 32, number).ptr;
#else
    // A standard library without floating-point to_chars: the fewest digits that read back the same.
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(at, 32, "%.*g", digits, number);
        if (std::strtod(at, nullptr) == number)
            break;
    }
    return at + length;
#endif
}

// Room for a line holding one scalar element other than a string: the indent and at most this much.
constexpr std::size_t maxScalarLine = 64;

void putValue(TextOutput& out, const Value& value, int depth) {
    switch (value.getType()) {
    case Value::Type::MAP: {
        const ValueMap& map = value.asValueMap();
        bool any = false;
        for (const auto& entry : map) {
            if (entry.second.isNull())
                continue;
            if (!any) {
                char* at = indent(out.room(static_cast<std::size_t>(depth) + 7), depth);
                out.wrote(put(at, "<dict>\n"));
            }
            any = true;
            putTextElement(out, depth + 1, "<key>", "</key>", entry.first);
            putValue(out, entry.second, depth + 1);
        }
        char* at = indent(out.room(static_cast<std::size_t>(depth) + 8), depth);
        out.wrote(any ? put(at, "</dict>\n") : put(at, "<dict/>\n"));
        return;
    }
    case Value::Type::VECTOR: {
        const ValueVector& vector = value.asValueVector();
        bool any = false;
        for (const Value& item : vector) {
            if (item.isNull())
                continue;
            if (!any) {
                char* at = indent(out.room(static_cast<std::size_t>(depth) + 8), depth);
                out.wrote(put(at, "<array>\n"));
            }
            any = true;
            putValue(out, item, depth + 1);
        }
        char* at = indent(out.room(static_cast<std::size_t>(depth) + 9), depth);
        out.wrote(any ? put(at, "</array>\n") : put(at, "<array/>\n"));
        return;
    }
    case Value::Type::STRING:
        putTextElement(out, depth, "<string>", "</string>", value.asString());
        return;
    case Value::Type::INTEGER: {
        char* at = indent(out.room(static_cast<std::size_t>(depth) + maxScalarLine), depth);
        at = put(at, "<integer>");
        at = std::to_chars(at, at + 24, value.asInt64()).ptr;
        out.wrote(put(at, "</integer>\n"));
        return;
    }
    case Value::Type::REAL: {
        char* at = indent(out.room(static_cast<std::size_t>(depth) + maxScalarLine), depth);
        at = put(at, "<real>");
        at = putReal(at, value.asDouble());
        out.wrote(put(at, "</real>\n"));
        return;
    }
    case Value::Type::BOOLEAN: {
        char* at = indent(out.room(static_cast<std::size_t>(depth) + maxScalarLine), depth);
        out.wrote(value.asBool() ? put(at, "<true/>\n") : put(at, "<false/>\n"));
        return;
    }
    case Value::Type::NONE: {
        char* at = indent(out.room(static_cast<std::size_t>(depth) + maxScalarLine), depth);
        out.wrote(put(at, "<dict/>\n"));
        return;
    }
    }
}

} // namespace

std::string serialize(const Value& root) {
    static const char head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n";
    TextOutput out;
    out.append(head, sizeof head - 1);
    putValue(out, root, 0);
    out.append("</plist>\n", 9);
    return out.take();
}

bool writeFile(const Value& root, const std::string& path) {
    std::string text = serialize(root);
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace plist
} // namespace engine
