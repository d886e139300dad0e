// Checking and repairing text for XML 1.0 documents.
#include "engine/io/XmlText.h"

#include <cstdio>

namespace engine {
namespace xmltext {

// Decodes UTF-8 one character at a time and tests code points against the XML 1.0 ranges.
// firstFault() stops at the first bad place and names it, while repaired() walks the whole text
// and builds a corrected copy; both rely on decodeUtf8() returning the length to step over, or 0
// for invalid bytes. The first byte is read before any bounds check, so callers must pass `at`
// below `end`, and `code` has meaning only when the result is not 0.
std::size_t decodeUtf8(const unsigned char* at, const unsigned char* end, std::uint32_t& code) {
    const unsigned char lead = at[0];
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only code points past
    // U+10FFFF, so they end in the final branch along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - at) < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = code << 6 | (at[i] & 0x3Fu);
    }
    // The minimum catches overlong forms that the lead byte does not reveal: E0 80 80 decodes to
    // 0, below 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isXmlChar(std::uint32_t code) {
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    return code <= 0xD7FF || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::size_t firstFault(const char* text, std::size_t size, std::string& what) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + size;
    for (const unsigned char* at = begin; at < end;) {
        if (*at >= 0x20 && *at < 0x80) {
            ++at;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8(at, end, code);
        if (length == 0) {
            what = "invalid UTF-8";
            return static_cast<std::size_t>(at - begin);
        }
        if (!isXmlChar(code)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            what = std::string(name) + ", a character XML 1.0 does not allow";
            return static_cast<std::size_t>(at - begin);
        }
        at += length;
    }
    return std::string::npos;
}

std::string repaired(const char* text, std::size_t size, bool& changed) {
    changed = false;
    std::string out;
    out.reserve(size);
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = at + size;
    while (at < end) {
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8(at, end, code);
        if (length == 0) {
            out += kReplacement;
            changed = true;
            // Moves on by one byte only, so that decoding resumes at the next possible lead; E2 82
            // at the end of the text becomes two replacement characters.
            ++at;
        } else if (!isXmlChar(code)) {
            changed = true;
            at += length;
        } else {
            out.append(reinterpret_cast<const char*>(at), length);
            at += length;
        }
    }
    return out;
}

} // namespace xmltext
} // namespace engine
