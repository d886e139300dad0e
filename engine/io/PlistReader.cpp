// The single-pass XML property list reader.
#include "engine/io/PlistReader.h"

#include "engine/io/XmlText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace engine {
namespace plist {

namespace {

// Deeper documents are refused rather than risking the stack.
constexpr int maxDepth = 256;

enum : unsigned char {
    spaceChar = 1,     // XML white space
    nameStartChar = 2, // may begin a name
    nameChar = 4,      // may continue a name
    textStopChar = 8,  // ends a plain run of text: < & CR NUL
};

struct CharTable {
    unsigned char flags[256] = {};
    constexpr CharTable() {
        flags[static_cast<unsigned char>(' ')] = spaceChar;
        flags[static_cast<unsigned char>('\t')] = spaceChar;
        flags[static_cast<unsigned char>('\n')] = spaceChar;
        flags[static_cast<unsigned char>('\r')] = spaceChar | textStopChar;
        flags[static_cast<unsigned char>('<')] = textStopChar;
        flags[static_cast<unsigned char>('&')] = textStopChar;
        flags[0] = textStopChar;
        for (int c = 'a'; c <= 'z'; ++c)
            flags[c] = nameStartChar | nameChar;
        for (int c = 'A'; c <= 'Z'; ++c)
            flags[c] = nameStartChar | nameChar;
        for (int c = 0x80; c <= 0xff; ++c)
            flags[c] = nameStartChar | nameChar;
        flags[static_cast<unsigned char>('_')] = nameStartChar | nameChar;
        flags[static_cast<unsigned char>(':')] = nameStartChar | nameChar;
        for (int c = '0'; c <= '9'; ++c)
            flags[c] = nameChar;
        flags[static_cast<unsigned char>('-')] = nameChar;
        flags[static_cast<unsigned char>('.')] = nameChar;
    }
};

constexpr CharTable charTable;

inline bool has(char c, unsigned char flag) {
    return (charTable.flags[static_cast<unsigned char>(c)] & flag) != 0;
}

inline bool isSpace(char c) {
    return has(c, spaceChar);
}

// Whether `s` begins with `literal`; stops at the first difference, so never reads past a NUL.
inline bool startsWith(const char* s, const char* literal) {
    for (; *literal; ++s, ++literal)
        if (*s != *literal)
            return false;
    return true;
}

void trim(const char*& begin, const char*& end) {
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
}

bool parseInteger(const char* begin, const char* end, std::int64_t& out) {
    const char* start = begin;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || (begin != start && *begin == '-'))
        return false;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseReal(const char* begin, const char* end, double& out) {
    const char* start = begin;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || (begin != start && *begin == '-'))
        return false;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto result = std::from_chars(begin, end, out);
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
        // Too large or too small for a double: take the nearest, as strtod does.
        out = std::strtod(std::string(start, end).c_str(), nullptr);
        return true;
    }
    return result.ec == std::errc() && result.ptr == end;
#else
    // A standard library without floating-point from_chars: strtod on what from_chars would accept (no
    // space, no hexadecimal), the nearest double when out of range.
    const char first = *(begin < end && *begin == '-' ? begin + 1 : begin);
    const bool digitOrPoint = (first >= '0' && first <= '9') || first == '.';
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    const std::string text(begin, end);
    if ((!digitOrPoint && !word) || text.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    out = std::strtod(text.c_str(), &stop);
    return stop == text.c_str() + text.size();
#endif
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };

// The encoding named in an XML declaration at the very start, as "iso-8859-1" or "latin1" (any case) for
// Latin-1; everything else is read as UTF-8.
bool declaresLatin1(std::string_view text) {
    if (text.compare(0, 5, "<?xml") != 0)
        return false;
    std::size_t close = text.find("?>");
    std::size_t at = text.find("encoding", 5);
    if (at == std::string::npos || (close != std::string::npos && at > close))
        return false;
    at += 8;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '=')
        return false;
    ++at;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
        return false;
    std::size_t stop = text.find(text[at], at + 1);
    if (stop == std::string::npos)
        return false;
    std::string name(text.substr(at + 1, stop - at - 1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name == "iso-8859-1" || name == "latin1";
}

Encoding detectEncoding(std::string_view text) {
    auto byte = [&text](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u;
    };
    unsigned d0 = byte(0), d1 = byte(1), d2 = byte(2), d3 = byte(3);
    if (d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF)
        return Encoding::Utf32Be;
    if (d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0)
        return Encoding::Utf32Le;
    if (d0 == 0xFE && d1 == 0xFF)
        return Encoding::Utf16Be;
    if (d0 == 0xFF && d1 == 0xFE)
        return Encoding::Utf16Le;
    if (d0 == 0xEF && d1 == 0xBB && d2 == 0xBF)
        return Encoding::Utf8;
    if (d0 == 0 && d1 == 0 && d2 == 0 && d3 == '<')
        return Encoding::Utf32Be;
    if (d0 == '<' && d1 == 0 && d2 == 0 && d3 == 0)
        return Encoding::Utf32Le;
    if (d0 == 0 && d1 == '<')
        return Encoding::Utf16Be;
    if (d0 == '<' && d1 == 0)
        return Encoding::Utf16Le;
    return declaresLatin1(text) ? Encoding::Latin1 : Encoding::Utf8;
}

// `text` in UTF-8. Unpaired surrogates and code points beyond Unicode are left out; a last incomplete
// unit is dropped.
std::string toUtf8(std::string_view text, Encoding encoding) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (encoding == Encoding::Latin1) {
        for (std::size_t i = 0; i < size; ++i)
            appendUtf8(out, bytes[i]);
        return out;
    }
    if (encoding == Encoding::Utf32Le || encoding == Encoding::Utf32Be) {
        const bool little = encoding == Encoding::Utf32Le;
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            std::uint32_t code = little ? bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                              static_cast<std::uint32_t>(bytes[i + 3]) << 24
                                        : static_cast<std::uint32_t>(bytes[i]) << 24 | bytes[i + 1] << 16 |
                                              bytes[i + 2] << 8 | bytes[i + 3];
            if (code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                appendUtf8(out, code);
        }
        return out;
    }
    const bool little = encoding == Encoding::Utf16Le;
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return little ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1];
    };
    for (std::size_t i = 0; i + 2 <= size; i += 2) {
        std::uint32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 4 <= size) {
                std::uint32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                }
            }
            continue;
        }
        if (code >= 0xDC00 && code <= 0xDFFF)
            continue;
        appendUtf8(out, code);
    }
    return out;
}

} // namespace

bool PlistReader::read(const char* text, std::size_t size, Value& out, std::string& reason) {
    out = Value();
    _start = text;
    _end = text + size;
    Encoding encoding = detectEncoding(std::string_view(text, size));
    if (encoding != Encoding::Utf8) {
        _converted = toUtf8(std::string_view(text, size), encoding);
        _start = _converted.c_str();
        _end = _start + _converted.size();
    }
    const char* first = startsWith(_start, "\xEF\xBB\xBF") ? _start + 3 : _start;
    _why.clear();
    _where = nullptr;
    _xmlFault = false;
    _textRepaired = false;
    bool ok = readDocument(first, &out);
    // A plist fault found first stands only when the XML as a whole is well-formed.
    if (!ok && !_xmlFault)
        readDocument(first, nullptr);
    if (!ok) {
        out = Value();
        reason = failureText();
    }
    _lastArraySize.fill(0);
    _open.clear();
    _converted.clear();
    return ok;
}

std::string PlistReader::failureText() const {
    if (!_where)
        return _why;
    const auto line = 1 + std::count(_start, _where, '\n');
    std::string text = _xmlFault ? "malformed XML: " + _why : _why;
    text += " at line " + std::to_string(line);
    if (_xmlFault)
        text += ", byte " + std::to_string(_where - _start);
    return text;
}

bool PlistReader::xmlError(const char* where, const char* what) {
    _why = what;
    _where = where;
    _xmlFault = true;
    return false;
}

bool PlistReader::plistError(const char* where, std::string what) {
    _why = std::move(what);
    _where = where;
    _xmlFault = false;
    return false;
}

// With `out`, reads the document element into it; without, only checks the document's form.
bool PlistReader::readDocument(const char* start, Value* out) {
    _p = start;
    bool haveRoot = false;
    for (;;) {
        switch (nextItem(true)) {
        case Item::Text:
        case Item::Cdata:
            break;
        case Item::EndTag:
            return xmlError(_p, "an end tag with no element open");
        case Item::Element:
            if (haveRoot || !out) {
                if (!skipElement())
                    return false;
            } else if (!readRoot(*out)) {
                return false;
            }
            haveRoot = true;
            break;
        case Item::EndOfDocument:
            if (!haveRoot) {
                _why = "no XML element in the file";
                _where = nullptr;
                _xmlFault = true;
                return false;
            }
            return true;
        case Item::Failed:
            return false;
        }
    }
}

// A <plist> element holds the root value as its first element; any other document element is the
// value itself.
bool PlistReader::readRoot(Value& out) {
    const char* tag = _p;
    Span name;
    bool empty;
    if (!readStartTag(name, empty))
        return false;
    if (!name.is("plist")) {
        _p = tag;
        return readValue(0, out);
    }
    if (empty)
        return plistError(tag, "<plist> holds no value");
    bool haveValue = false;
    for (;;) {
        switch (nextItem(false)) {
        case Item::Text:
        case Item::Cdata:
            break;
        case Item::EndTag:
            if (!readEndTag(name))
                return false;
            return haveValue || plistError(tag, "<plist> holds no value");
        case Item::Element:
            if (haveValue ? !skipElement() : !readValue(0, out))
                return false;
            haveValue = true;
            break;
        case Item::EndOfDocument:
        case Item::Failed:
            return false;
        }
    }
}

// Reads the element whose start tag is at `_p`.
bool PlistReader::readValue(int depth, Value& out) {
    const char* tag = _p;
    Span name;
    bool empty;
    if (!readStartTag(name, empty))
        return false;
    if (depth > maxDepth)
        return plistError(tag, "nested deeper than " + std::to_string(maxDepth) + " levels");
    if (*name.begin == 'a' && name.is("array"))
        return readArray(empty, depth, out);
    if (*name.begin == 'd' && name.is("dict"))
        return readDict(empty, depth, out);
    return readScalar(name, empty, tag, out);
}

bool PlistReader::readScalar(Span name, bool empty, const char* tag, Value& out) {
    if (name.is("integer")) {
        if (!readLeafText(name, empty))
            return false;
        const char* begin = _text.begin;
        const char* end = _firstEnd;
        trim(begin, end);
        std::int64_t number = 0;
        if (!parseInteger(begin, end, number))
            return plistError(tag, "bad <integer> \"" + std::string(begin, end) + "\"");
        out = Value(number);
        return true;
    }
    if (name.is("string")) {
        if (!readLeafText(name, empty))
            return false;
        std::string text;
        if (!takeText(tag, "<string>", text, _maxStringBytes))
            return false;
        out = Value(std::move(text));
        return true;
    }
    if (name.is("real")) {
        if (!readLeafText(name, empty))
            return false;
        const char* begin = _text.begin;
        const char* end = _firstEnd;
        trim(begin, end);
        double number = 0.0;
        if (!parseReal(begin, end, number))
            return plistError(tag, "bad <real> \"" + std::string(begin, end) + "\"");
        out = Value(number);
        return true;
    }
    if (name.is("true") || name.is("false")) {
        if (!readLeafText(name, empty))
            return false;
        out = Value(*name.begin == 't');
        return true;
    }
    if (name.is("data")) {
        if (!readLeafText(name, empty))
            return false;
        std::string text;
        if (!takeText(tag, "<data>", text, static_cast<std::size_t>(-1)))
            return false;
        text.erase(std::remove_if(text.begin(), text.end(), isSpace), text.end());
        out = Value(std::move(text));
        return true;
    }
    if (name.is("date")) {
        if (!readLeafText(name, empty))
            return false;
        // Read as text, held to the same rules as a string's: a date that could not be written back as
        // it was read is refused (or repaired) here.
        _text.end = _firstEnd;
        trim(_text.begin, _text.end);
        std::string text;
        if (!takeText(tag, "<date>", text, static_cast<std::size_t>(-1)))
            return false;
        out = Value(std::move(text));
        return true;
    }
    return plistError(tag, "unknown element <" + std::string(name.begin, name.end) + ">");
}

bool PlistReader::checkBlank(Span text, const char* container) {
    const char* c = text.begin;
    while (c < text.end && isSpace(*c))
        ++c;
    if (c == text.end)
        return true;
    // References may stand for white space.
    _scratch.clear();
    appendText(text, true);
    if (std::all_of(_scratch.begin(), _scratch.end(), isSpace))
        return true;
    return plistError(text.begin, std::string("text outside any element in <") + container + ">");
}

// The next child of a <dict> or <array>: white space between the elements is passed over, any other
// text or CDATA refused. Element leaves `_p` at the child's '<', EndTag at the container's end tag;
// Failed has the reason set. `gap`, when given, steps over repeated white space in one go.
PlistReader::Item PlistReader::nextChild(const char* container, Gap* gap) {
    for (;;) {
        const bool atChild = gap != nullptr ? atElement(*gap) : atElement();
        const Item item = atChild ? Item::Element : nextItem(false);
        if (item == Item::Element || item == Item::EndTag)
            return item;
        if (item == Item::Text) {
            if (!checkBlank(_item, container))
                return Item::Failed;
            continue;
        }
        if (item == Item::Cdata)
            plistError(_item.begin, std::string("text outside any element in <") + container + ">");
        return Item::Failed;
    }
}

bool PlistReader::readDict(bool empty, int depth, Value& out) {
    ValueMap map;
    static constexpr char dictText[] = "dict";
    static const Span dictName{dictText, dictText + 4};
    while (!empty) {
        Item item = nextChild(dictText, nullptr);
        if (item == Item::EndTag) {
            if (!readEndTag(dictName))
                return false;
            break;
        }
        if (item != Item::Element)
            return false;
        const char* keyTag = _p;
        Span name;
        bool keyEmpty;
        if (!readStartTag(name, keyEmpty))
            return false;
        if (!name.is("key"))
            return plistError(keyTag, "<" + std::string(name.begin, name.end) +
                                          "> where a <key> was expected in <dict>");
        if (!readLeafText(name, keyEmpty))
            return false;
        std::string key;
        if (!takeText(keyTag, "<key>", key, static_cast<std::size_t>(-1)))
            return false;
        item = nextChild(dictText, nullptr);
        if (item == Item::EndTag)
            return plistError(keyTag, "key \"" + key + "\" has no value");
        if (item != Item::Element)
            return false;
        auto slot = map.emplace_hint(map.end(), std::move(key), Value());
        if (!readValue(depth + 1, slot->second))
            return false;
    }
    out = Value(std::move(map));
    return true;
}

// The elements go straight into the array, made room for as many as the array read last at this
// depth held: the rows of a matrix all have the same length.
bool PlistReader::readArray(bool empty, int depth, Value& out) {
    static constexpr char arrayText[] = "array";
    static const Span arrayName{arrayText, arrayText + 5};
    ValueVector vector;
    std::size_t& sizeHere = _lastArraySize[static_cast<std::size_t>(depth)];
    vector.reserve(sizeHere);
    Gap gap;
    while (!empty) {
        const Item item = nextChild(arrayText, &gap);
        if (item == Item::EndTag) {
            if (!readEndTag(arrayName))
                return false;
            break;
        }
        if (item != Item::Element)
            return false;
        std::int64_t number;
        if (depth < maxDepth && readPlainInteger(number)) {
            vector.emplace_back(number);
            continue;
        }
        vector.emplace_back();
        if (!readValue(depth + 1, vector.back()))
            return false;
    }
    sizeHere = vector.size();
    if (vector.capacity() > vector.size() + vector.size() / 2)
        vector.shrink_to_fit();
    out = Value(std::move(vector));
    return true;
}

// The common "<integer>digits</integer>" at `_p`, with at most a minus sign and 19 digits; anything else
// is left to the general path.
bool PlistReader::readPlainInteger(std::int64_t& out) {
    const char* s = _p;
    constexpr std::size_t shortest = sizeof "<integer>0</integer>" - 1;
    if (static_cast<std::size_t>(_end - s) < shortest || std::memcmp(s, "<integer>", 9) != 0)
        return false;
    s += 9;
    const bool negative = *s == '-';
    if (negative)
        ++s;
    const char* digits = s;
    std::uint64_t magnitude = 0;
    while (*s >= '0' && *s <= '9' && s - digits < 19)
        magnitude = magnitude * 10 + static_cast<unsigned>(*s++ - '0');
    const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0);
    if (s == digits || magnitude > limit || static_cast<std::size_t>(_end - s) < 10 ||
        std::memcmp(s, "</integer>", 10) != 0)
        return false;
    out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    _p = s + 10;
    return true;
}

// The text of the leaf just read, when it is valid UTF-8 of characters XML 1.0 allows; repaired
// (xmltext::repaired) when the reader repairs text, a fault otherwise.
bool PlistReader::takeText(const char* tag, const char* element, std::string& out, std::size_t maxBytes) {
    std::size_t size = _text.size();
    if (size > maxBytes) {
        size = maxBytes;
        while (size > 0 && (static_cast<unsigned char>(_text.begin[size]) & 0xC0) == 0x80)
            --size;
    }
    std::string what;
    const std::size_t fault = xmltext::firstFault(_text.begin, size, what);
    if (fault == std::string::npos) {
        out.assign(_text.begin, size);
        return true;
    }
    if (_repairText) {
        bool changed = false;
        out = xmltext::repaired(_text.begin, size, changed);
        _textRepaired = true;
        return true;
    }
    return plistError(tag,
                      std::string(element) + " holds " + what + " at its byte " + std::to_string(fault + 1));
}

// A scalar's content through its end tag into `_text` and `_firstEnd`.
bool PlistReader::readLeafText(Span name, bool empty) {
    if (empty) {
        _text = Span{_p, _p};
        _firstEnd = _p;
        return true;
    }
    // Mostly one run of plain text right before the end tag: then the text stays where it is.
    const char* s = _p;
    while (!has(*s, textStopChar))
        ++s;
    if (s[0] == '<' && s[1] == '/') {
        const char* start = _p;
        _p = s;
        if (!readEndTag(name))
            return false;
        _text = Span{start, s};
        _firstEnd = s;
        return true;
    }
    return readLeafTextSlowly(name);
}

// Text and CDATA parts are joined; a part of white space alone counts only when it is all the element
// holds (comments and processing instructions aside).
bool PlistReader::readLeafTextSlowly(Span name) {
    _scratch.clear();
    std::size_t firstLength = std::string::npos;
    bool anyPart = false;
    for (;;) {
        switch (nextItem(false)) {
        case Item::Text: {
            const char* c = _item.begin;
            while (c < _item.end && isSpace(*c))
                ++c;
            if (c == _item.end && (anyPart || _p[0] != '<' || _p[1] != '/'))
                break;
            appendText(_item, true);
            anyPart = true;
            if (firstLength == std::string::npos)
                firstLength = _scratch.size();
            break;
        }
        case Item::Cdata:
            appendText(_item, false);
            anyPart = true;
            if (firstLength == std::string::npos)
                firstLength = _scratch.size();
            break;
        case Item::Element:
            if (!skipElement())
                return false;
            anyPart = true;
            break;
        case Item::EndTag:
            if (!readEndTag(name))
                return false;
            _text = Span{_scratch.data(), _scratch.data() + _scratch.size()};
            _firstEnd = _text.begin + (firstLength == std::string::npos ? 0 : firstLength);
            return true;
        case Item::EndOfDocument:
        case Item::Failed:
            return false;
        }
    }
}

// Steps over white space at `_p`; true when a start tag follows.
bool PlistReader::atElement() {
    const char* s = _p;
    while (isSpace(*s))
        ++s;
    _p = s;
    return s[0] == '<' && has(s[1], nameStartChar);
}

// Between the elements of an array the white space is mostly the same each time (a line end and the
// indent): when the eight bytes at `_p` begin with the gap seen last, it is stepped over in one go.
bool PlistReader::atElement(Gap& gap) {
    const char* s = _p;
    if (gap.length > 0 && _end - s >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s, 8);
        if ((word & gap.mask) == gap.bytes && !isSpace(s[gap.length])) {
            _p = s + gap.length;
            return _p[0] == '<' && has(_p[1], nameStartChar);
        }
    }
    const char* start = s;
    while (isSpace(*s))
        ++s;
    _p = s;
    const auto length = static_cast<std::size_t>(s - start);
    if (length > 0 && length < 8 && _end - start >= 8) {
        gap.length = length;
        gap.mask = ~std::uint64_t{0} >> (64 - 8 * length);
        std::memcpy(&gap.bytes, start, 8);
        gap.bytes &= gap.mask;
    }
    return s[0] == '<' && has(s[1], nameStartChar);
}

// The next thing at `_p` inside an element (or, with `topLevel`, outside the document element). Text
// and CDATA leave their characters in `_item` and `_p` after them; an element or end tag leaves `_p`
// at its '<'. Comments and processing instructions are skipped.
PlistReader::Item PlistReader::nextItem(bool topLevel) {
    for (;;) {
        const char* s = _p;
        if (*s != '<') {
            if (*s == '\0') {
                if (topLevel)
                    return Item::EndOfDocument;
                xmlError(s, s == _end ? "the document ends inside an element" : "a NUL character");
                return Item::Failed;
            }
            const char* begin = s;
            while (*s != '<' && *s != '\0')
                ++s;
            _item = Span{begin, s};
            _p = s;
            return Item::Text;
        }
        const char next = s[1];
        if (next == '/')
            return Item::EndTag;
        if (has(next, nameStartChar))
            return Item::Element;
        if (next == '?') {
            if (!skipProcessingInstruction())
                return Item::Failed;
            continue;
        }
        if (next == '!') {
            if (s[2] == '-') {
                if (!skipComment())
                    return Item::Failed;
                continue;
            }
            if (s[2] == '[') {
                if (!takeCdata())
                    return Item::Failed;
                return Item::Cdata;
            }
            if (startsWith(s + 2, "DOCTYPE")) {
                if (!topLevel) {
                    xmlError(s, "a DOCTYPE inside an element");
                    return Item::Failed;
                }
                if (!skipDoctype())
                    return Item::Failed;
                continue;
            }
        }
        xmlError(s, "an unrecognised tag");
        return Item::Failed;
    }
}

// At "<name": reads the name and the attributes (checked, not kept) through ">" or "/>".
bool PlistReader::readStartTag(Span& name, bool& empty) {
    const char* s = _p + 1;
    name.begin = s;
    while (has(*s, nameChar))
        ++s;
    name.end = s;
    if (*s == '>') {
        _p = s + 1;
        empty = false;
        return true;
    }
    for (bool spaced = false;; spaced = false) {
        while (isSpace(*s)) {
            ++s;
            spaced = true;
        }
        if (*s == '>') {
            _p = s + 1;
            empty = false;
            return true;
        }
        if (*s == '/') {
            if (s[1] != '>')
                return xmlError(s, "a bad start tag");
            _p = s + 2;
            empty = true;
            return true;
        }
        if (!spaced || !has(*s, nameStartChar))
            return xmlError(s, *s == '\0' && s == _end ? "the document ends inside a start tag"
                                                       : "a bad start tag");
        while (has(*s, nameChar))
            ++s;
        while (isSpace(*s))
            ++s;
        if (*s != '=')
            return xmlError(s, "a bad attribute");
        ++s;
        while (isSpace(*s))
            ++s;
        const char quote = *s;
        if (quote != '"' && quote != '\'')
            return xmlError(s, "a bad attribute");
        const char* close =
            static_cast<const char*>(std::memchr(s + 1, quote, static_cast<std::size_t>(_end - s - 1)));
        if (!close)
            return xmlError(s, "an attribute value with no end");
        if (std::memchr(s + 1, '\0', static_cast<std::size_t>(close - s - 1)))
            return xmlError(s, "a NUL character");
        s = close + 1;
    }
}

// At "</": the end tag, which must close `name`.
bool PlistReader::readEndTag(Span name) {
    const char* s = _p + 2;
    for (const char* n = name.begin; n < name.end; ++n, ++s)
        if (*s != *n)
            return xmlError(_p, "an end tag that does not match its start tag");
    if (has(*s, nameChar))
        return xmlError(_p, "an end tag that does not match its start tag");
    while (isSpace(*s))
        ++s;
    if (*s != '>')
        return xmlError(s, "a bad end tag");
    _p = s + 1;
    return true;
}

// Checks the element at `_p` and everything in it, without recursion, and steps over it.
bool PlistReader::skipElement() {
    Span name;
    bool empty;
    if (!readStartTag(name, empty))
        return false;
    if (empty)
        return true;
    const std::size_t base = _open.size();
    _open.push_back(name);
    while (_open.size() > base) {
        switch (nextItem(false)) {
        case Item::Text:
        case Item::Cdata:
            break;
        case Item::Element:
            if (!readStartTag(name, empty))
                return false;
            if (!empty)
                _open.push_back(name);
            break;
        case Item::EndTag:
            if (!readEndTag(_open.back()))
                return false;
            _open.pop_back();
            break;
        case Item::EndOfDocument:
        case Item::Failed:
            return false;
        }
    }
    return true;
}

bool PlistReader::skipComment() {
    if (_p[3] != '-')
        return xmlError(_p, "a bad comment");
    const char* close = std::strstr(_p + 4, "-->");
    if (!close)
        return xmlError(_p, "a comment with no end");
    _p = close + 3;
    return true;
}

bool PlistReader::skipProcessingInstruction() {
    const char* s = _p + 2;
    if (!has(*s, nameStartChar))
        return xmlError(_p, "a bad processing instruction");
    const char* close = std::strstr(s, "?>");
    if (!close)
        return xmlError(_p, "a processing instruction with no end");
    _p = close + 2;
    return true;
}

// At "<![": a CDATA section's characters into `_item`.
bool PlistReader::takeCdata() {
    if (!startsWith(_p + 3, "CDATA["))
        return xmlError(_p, "a bad CDATA section");
    const char* begin = _p + 9;
    const char* close = std::strstr(begin, "]]>");
    if (!close)
        return xmlError(_p, "a CDATA section with no end");
    _item = Span{begin, close};
    _p = close + 3;
    return true;
}

// At "<!DOCTYPE": steps over it with its internal subset, whose quoted strings, comments and processing
// instructions may hold '>'.
bool PlistReader::skipDoctype() {
    const char* s = _p + 2;
    int depth = 0;
    while (*s) {
        if (s[0] == '<' && s[1] == '!' && s[2] != '-') {
            if (s[2] == '[') {
                // A conditional section, which may nest.
                int sections = 0;
                for (s += 3; *s; ++s) {
                    if (s[0] == '<' && s[1] == '!' && s[2] == '[') {
                        ++sections;
                        s += 2;
                    } else if (s[0] == ']' && s[1] == ']' && s[2] == '>') {
                        s += 2;
                        if (sections-- == 0) {
                            ++s;
                            break;
                        }
                    }
                }
                if (sections >= 0)
                    return xmlError(_p, "a bad DOCTYPE");
                continue;
            }
            ++depth;
            s += 2;
        } else if (s[0] == '"' || s[0] == '\'') {
            const char* close = std::strchr(s + 1, s[0]);
            if (!close)
                return xmlError(_p, "a bad DOCTYPE");
            s = close + 1;
        } else if (s[0] == '<' && s[1] == '?') {
            const char* close = std::strstr(s + 2, "?>");
            if (!close)
                return xmlError(_p, "a bad DOCTYPE");
            s = close + 2;
        } else if (s[0] == '<' && s[1] == '!' && s[2] == '-' && s[3] == '-') {
            const char* close = std::strstr(s + 4, "-->");
            if (!close)
                return xmlError(_p, "a bad DOCTYPE");
            s = close + 3;
        } else if (s[0] == '<') {
            return xmlError(s, "a bad DOCTYPE");
        } else if (s[0] == '>') {
            if (depth == 0) {
                _p = s + 1;
                return true;
            }
            --depth;
            ++s;
        } else {
            ++s;
        }
    }
    return xmlError(_p, "a DOCTYPE with no end");
}

// Appends `text` to `_scratch` with line ends folded into line feeds and, with `references`, references
// resolved.
void PlistReader::appendText(Span text, bool references) {
    const char* c = text.begin;
    while (c < text.end) {
        const char* run = c;
        while (c < text.end && *c != '\r' && (*c != '&' || !references))
            ++c;
        _scratch.append(run, c);
        if (c == text.end)
            break;
        if (*c == '\r') {
            _scratch.push_back('\n');
            c += (c + 1 < text.end && c[1] == '\n') ? 2 : 1;
        } else {
            c = appendReference(c, text.end);
        }
    }
}

// At '&': a known entity or a character reference of a Unicode character is resolved; anything else is
// kept as written.
const char* PlistReader::appendReference(const char* at, const char* end) {
    static const struct {
        const char* name;
        char character;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    if (at[1] == '#') {
        const char* s = at + 2;
        const bool hex = *s == 'x';
        if (hex)
            ++s;
        const char* digits = s;
        std::uint32_t code = 0;
        for (; s < end; ++s) {
            unsigned digit;
            if (*s >= '0' && *s <= '9')
                digit = static_cast<unsigned>(*s - '0');
            else if (hex && (*s | 0x20) >= 'a' && (*s | 0x20) <= 'f')
                digit = static_cast<unsigned>((*s | 0x20) - 'a' + 10);
            else
                break;
            code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        // A reference to U+0000 is resolved too, so that the check of the text refuses it.
        if (s < end && *s == ';' && s > digits && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            appendUtf8(_scratch, code);
            return s + 1;
        }
    } else {
        for (const auto& entity : entities) {
            if (startsWith(at, entity.name)) {
                _scratch.push_back(entity.character);
                return at + std::strlen(entity.name);
            }
        }
    }
    _scratch.push_back('&');
    return at + 1;
}

} // namespace plist
} // namespace engine
