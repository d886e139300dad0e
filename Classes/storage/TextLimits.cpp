// Cutting names to the length the game keeps.
#include "storage/TextLimits.h"

#include "engine/base/Log.h"

std::string limitedName(std::string_view text, const char* field, const std::string& where) {
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (characters == kMaxNameCharacters) {
            engine::log("\n%s: the %s is longer than %zu characters (%zu bytes); it is cut to %zu",
                        where.c_str(), field, kMaxNameCharacters, text.size(), kMaxNameCharacters);
            return std::string(text.substr(0, at));
        }
        // A character is its lead byte and the continuation bytes after it.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        ++characters;
    }
    return std::string(text);
}
