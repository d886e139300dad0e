// The single-pass reader of XML property list text: Values straight from the text, with no document tree.
#pragma once

#include "engine/base/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace plist {

// Reads one document. Text in UTF-16 or UTF-32 (told by its byte order mark or its first characters) or
// declared as Latin-1 is turned into UTF-8 first; a UTF-8 byte order mark is skipped. Comments,
// processing instructions and the DOCTYPE are skipped, CDATA sections, the five XML entities and
// character references are read, line ends are folded into line feeds. Elements nested inside a scalar
// (and their attributes anywhere) are checked for form and left out. A reader can be used again.
class PlistReader {
public:
    // Fills `out` with the root value and returns true; otherwise leaves `out` null, sets `reason` (with
    // the line of the fault, and its byte for a fault in the XML itself) and returns false. A document
    // that is not well-formed XML is reported as such even when it also holds a wrong plist element
    // earlier.
    // `text` holds `size` bytes followed by a NUL.
    bool read(const char* text, std::size_t size, Value& out, std::string& reason);
    // Keys and strings must be valid UTF-8 made of characters XML 1.0 allows (control characters other
    // than tab, line feed and carriage return, U+FFFE and U+FFFF are not, written out or as references);
    // a document breaking that is refused, naming the element, the fault and its byte. With `repair`,
    // such text is read repaired instead (invalid UTF-8 as U+FFFD, forbidden characters left out).
    void setRepairText(bool repair) { _repairText = repair; }
    // Strings longer than `bytes` are read cut to that length, at a character boundary, and never
    // copied whole (for readers that keep only short texts).
    void setMaxStringBytes(std::size_t bytes) { _maxStringBytes = bytes; }
    // Whether the last read repaired any text.
    bool textRepaired() const { return _textRepaired; }

private:
    struct Span {
        const char* begin;
        const char* end;
        std::size_t size() const { return static_cast<std::size_t>(end - begin); }
        template <std::size_t N> bool is(const char (&name)[N]) const {
            return size() == N - 1 && std::memcmp(begin, name, N - 1) == 0;
        }
    };
    enum class Item { Text, Cdata, Element, EndTag, EndOfDocument, Failed };

    bool readDocument(const char* start, Value* out);
    bool readRoot(Value& out);
    bool readValue(int depth, Value& out);
    bool readDict(bool empty, int depth, Value& out);
    bool readArray(bool empty, int depth, Value& out);
    bool readScalar(Span name, bool empty, const char* tag, Value& out);
    bool readPlainInteger(std::int64_t& out);
    bool readLeafText(Span name, bool empty);
    bool takeText(const char* tag, const char* element, std::string& out, std::size_t maxBytes);
    bool readLeafTextSlowly(Span name);
    bool checkBlank(Span text, const char* container);

    // The white space last seen between two elements, up to seven bytes of it.
    struct Gap {
        std::size_t length = 0;
        std::uint64_t mask = 0;
        std::uint64_t bytes = 0;
    };

    Item nextChild(const char* container, Gap* gap);
    bool atElement();
    bool atElement(Gap& gap);
    Item nextItem(bool topLevel);
    bool readStartTag(Span& name, bool& empty);
    bool readEndTag(Span name);
    bool skipElement();
    bool skipComment();
    bool skipProcessingInstruction();
    bool skipDoctype();
    bool takeCdata();
    void appendText(Span text, bool references);
    const char* appendReference(const char* at, const char* end);

    bool xmlError(const char* where, const char* what);
    bool plistError(const char* where, std::string what);
    std::string failureText() const;

    const char* _start = nullptr;
    const char* _end = nullptr; // the text's terminating NUL
    const char* _p = nullptr;
    Span _item{};                    // the last Text or Cdata item's characters
    Span _text{};                    // a leaf's text: all its text and CDATA joined
    const char* _firstEnd = nullptr; // where the leaf's first text or CDATA part ends within `_text`
    std::string _scratch;            // `_text` when it had to be put together
    // By depth, how many elements the array read last held.
    std::array<std::size_t, 258> _lastArraySize{};
    std::vector<Span> _open; // the open elements while skipping
    std::string _converted;  // the text as UTF-8, when it came in another encoding

    std::string _why;
    const char* _where = nullptr;
    bool _xmlFault = false;
    bool _repairText = false;
    std::size_t _maxStringBytes = static_cast<std::size_t>(-1);
    bool _textRepaired = false;
};

} // namespace plist
} // namespace engine
