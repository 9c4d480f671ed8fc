/*
 * Turns what a player typed into a name the board can keep, and prepares text for HTML. CleanName
 * has Decode split the bytes into code points, since the length limit and the allowed ranges apply
 * to characters, then cuts its result from the original bytes. EscapeHtml is a separate step that
 * an accepted name still needs, because & and ' may stand in one.
 */
#include "board/names.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace board {
namespace {

constexpr char kPunctuation[] = " !#$%&'()*+,-./:;=?@[]^_{}~";

// The code points of well-formed UTF-8 (no overlong forms, no surrogates); nothing if it is not.
std::optional<std::vector<char32_t>> Decode(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t point = 0;
    if (lead < 0x80) {
      point = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      extra = 3, point = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // With two more bytes due, i = 0 and a size of 2 give 2 >= 2, so the reads of text[i + k]
    // below stay inside the string.
    if (i + extra >= text.size()) return std::nullopt;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1, then 0x3042 (あ).
      point = (point << 6) | (next & 0x3F);
    }
    if ((extra == 2 && point < 0x800) || (extra == 3 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    points.push_back(point);
    i += 1 + extra;
  }
  return points;
}

bool Allowed(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminator of its string, so without the test for 0 a NUL character
  // would pass as punctuation.
  if (c < 0x80) return c != 0 && std::strchr(kPunctuation, static_cast<char>(c)) != nullptr;
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||           // Latin letters with marks
         (c >= 0x386 && c <= 0x3CE && c != 0x387) ||                      // Greek
         (c >= 0x400 && c <= 0x45F) ||                                    // Cyrillic
         (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||  // hiragana, katakana
         c == 0x30FC || c == 0x30FB || c == 0x3001 || c == 0x3002 ||      // ー ・ 、 。
         (c >= 0x4E00 && c <= 0x9FFF) ||                                  // kanji
         (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||  // full-width digits, letters
         (c >= 0xFF41 && c <= 0xFF5A);
}

}  // namespace

std::optional<std::string> CleanName(const std::string& given) {
  const std::optional<std::vector<char32_t>> points = Decode(given);
  if (!points) return std::nullopt;
  std::size_t first = 0;
  std::size_t last = points->size();
  while (first < last && (*points)[first] == ' ') ++first;
  while (last > first && (*points)[last - 1] == ' ') --last;
  // Counted in code points: sixteen kanji pass although they take 48 bytes. Empty or all-space
  // input ends with last == first.
  if (last == first || last - first > static_cast<std::size_t>(kMostNameCharacters)) return std::nullopt;
  for (std::size_t i = first; i < last; ++i) {
    if (!Allowed((*points)[i])) return std::nullopt;
  }
  // Trimmed of its spaces, which are one byte each: the bytes between are the name's.
  const std::size_t leading = given.find_first_not_of(' ');
  const std::size_t trailing = given.find_last_not_of(' ');
  return given.substr(leading, trailing - leading + 1);
}

std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace board
