#pragma once
// A player's name on the board: 1 to 16 characters once trimmed, of letters (Latin, Greek,
// Cyrillic, kana and kanji), digits, spaces and common punctuation.
#include <optional>
#include <string>

namespace board {

constexpr int kMostNameCharacters = 16;

// The name trimmed, or nothing when it is not one.
std::optional<std::string> CleanName(const std::string& given);

// Text made safe inside HTML, between tags or in a quoted attribute.
std::string EscapeHtml(const std::string& text);

}  // namespace board
