// The longest names the game keeps: puzzle titles, authors and pack names, whatever file they come from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Titles, authors and pack names hold at most this many characters.
constexpr std::size_t kMaxNameCharacters = 256;

// `text` cut after kMaxNameCharacters characters (UTF-8 sequences; a byte that starts none counts as
// one), never inside one. A cut is logged with `where` and `field` ("title", "author", "pack name").
// Only the kept part is copied.
std::string limitedName(std::string_view text, const char* field, const std::string& where);
