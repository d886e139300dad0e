// Text as XML 1.0 takes it: valid UTF-8 made only of the characters XML 1.0 allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
namespace xmltext {

// The length of the valid UTF-8 sequence at `at` (before `end`), with its code point in `code`; 0 when
// the bytes there are not one (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code point beyond Unicode).
std::size_t decodeUtf8(const unsigned char* at, const unsigned char* end, std::uint32_t& code);

// Whether XML 1.0 allows the character anywhere in a document: tab, line feed, carriage return,
// U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 up.
bool isXmlChar(std::uint32_t code);

// The offset of the first fault in `size` bytes of `text`, with what it is in `what` ("invalid UTF-8",
// "U+0001, a character XML 1.0 does not allow"); std::string::npos when there is none.
std::size_t firstFault(const char* text, std::size_t size, std::string& what);

// The text with every invalid UTF-8 sequence replaced by U+FFFD and every character XML 1.0 does not
// allow left out; `changed` tells whether anything was.
std::string repaired(const char* text, std::size_t size, bool& changed);

// U+FFFD, the replacement character, in UTF-8.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

} // namespace xmltext
} // namespace engine
