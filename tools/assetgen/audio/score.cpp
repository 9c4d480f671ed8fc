#include "audio/score.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace score {

namespace {

// A mistake in the written music is a fault of the generator itself: stop at once.
[[noreturn]] void Fail(const std::string& text, const std::string& token, const char* why) {
  std::fprintf(stderr, "assetgen: %s at \"%s\" in \"%s\"\n", why, token.c_str(), text.c_str());
  std::abort();
}

// Reads a letter with an optional accidental from the front of `symbol`, as a pitch class.
int PitchClass(const std::string& text, const std::string& symbol, std::size_t& pos) {
  static const int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (pos >= symbol.size() || symbol[pos] < 'A' || symbol[pos] > 'G') Fail(text, symbol, "no pitch letter");
  int pc = kNatural[symbol[pos++] - 'A'];
  if (pos < symbol.size() && (symbol[pos] == '#' || symbol[pos] == 'b')) {
    pc += symbol[pos++] == '#' ? 1 : -1;
  }
  return (pc + 12) % 12;
}

int Pitch(const std::string& text, const std::string& symbol) {
  std::size_t pos = 0;
  const int pc = PitchClass(text, symbol, pos);
  if (pos + 1 != symbol.size() || symbol[pos] < '0' || symbol[pos] > '9') Fail(text, symbol, "bad octave");
  return 12 * (symbol[pos] - '0' + 1) + pc;
}

// Walks the tokens of `text`, calling visit(symbol, start, length) for every symbol with its place.
template <typename Visit>
void Walk(const std::string& text, Visit visit) {
  std::istringstream in(text);
  std::string token;
  int at = 0;
  int length = 4;
  while (in >> token) {
    if (token == "|") {
      if (at % kBar != 0) Fail(text, token, "bar line inside a bar");
      continue;
    }
    const std::size_t colon = token.find(':');
    const std::string symbol = token.substr(0, colon);
    if (colon != std::string::npos) {
      length = std::atoi(token.c_str() + colon + 1);
      if (length <= 0) Fail(text, token, "bad length");
    }
    visit(symbol, at, length);
    at += length;
  }
}

}  // namespace

std::vector<Note> Notes(const std::string& text) {
  std::vector<Note> notes;
  Walk(text, [&](const std::string& symbol, int start, int length) {
    if (symbol == "r") return;
    std::size_t from = 0;
    while (from <= symbol.size()) {
      const std::size_t plus = symbol.find('+', from);
      const std::size_t end = plus == std::string::npos ? symbol.size() : plus;
      notes.push_back(Note{Pitch(text, symbol.substr(from, end - from)), start, length});
      from = end + 1;
    }
  });
  return notes;
}

std::vector<int> Chord::PitchClasses() const { return {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12}; }

std::vector<Chord> Chords(const std::string& text) {
  std::vector<Chord> chords;
  Walk(text, [&](const std::string& symbol, int start, int length) {
    std::size_t pos = 0;
    const int root = PitchClass(text, symbol, pos);
    const bool minor = pos < symbol.size() && symbol[pos] == 'm';
    if (pos + (minor ? 1 : 0) != symbol.size()) Fail(text, symbol, "unknown chord");
    chords.push_back(Chord{root, minor, start, length});
  });
  return chords;
}

}  // namespace score
