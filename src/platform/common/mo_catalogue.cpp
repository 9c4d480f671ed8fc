/*
 * Checks a .mo file in full when it is loaded, so that lookups can follow its offsets without
 * bounds checks. Load sets count_ only after the tables, closing zeros and sorting have passed;
 * until then it is 0 and lookups return their argument. A position found among the originals
 * serves for the translations too. Results are the caller's own pointer or point into bytes_,
 * valid until the next Load.
 */
#include "platform/common/mo_catalogue.h"

#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kMagic = 0x950412DEu;
constexpr std::uint32_t kSwappedMagic = 0xDE120495u;

}  // namespace

// Builds the number byte by byte, so the machine's byte order and alignment do not matter. The
// caller must ensure four bytes at `at`.
std::uint32_t MoCatalogue::Word(std::size_t at) const {
  const std::uint8_t* b = bytes_.data() + at;
  return swapped_ ? (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3]
                  : (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0];
}

// The string of the index-th entry of a table of (length, offset) pairs; its closing zero is
// checked when the catalogue is loaded.
const char* MoCatalogue::StringAt(std::size_t table, std::uint32_t index) const {
  return reinterpret_cast<const char*>(bytes_.data() + Word(table + 8u * index + 4));
}

bool MoCatalogue::Load(std::vector<std::uint8_t> bytes, std::string& error) {
  bytes_ = std::move(bytes);
  count_ = 0;
  if (bytes_.size() < 28) {
    error = "too short for a catalogue";
    return false;
  }
  // Reset before the magic is read, since an earlier Load may have left it true.
  swapped_ = false;
  const std::uint32_t magic = Word(0);
  if (magic != kMagic && magic != kSwappedMagic) {
    error = "not a compiled catalogue";
    return false;
  }
  swapped_ = magic == kSwappedMagic;
  if (Word(4) >> 16 != 0) {
    error = "a catalogue of a revision not known";
    return false;
  }
  const std::uint32_t count = Word(8);
  originals_ = Word(12);
  translations_ = Word(16);
  // In 64 bits count * 8 cannot overflow; testing table > size first keeps the subtraction from
  // wrapping.
  const std::uint64_t size = bytes_.size();
  for (const std::uint32_t table : {originals_, translations_}) {
    if (table > size || std::uint64_t{count} * 8 > size - table) {
      error = "its tables reach past its end";
      return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t length = Word(table + 8u * i);
      const std::uint64_t offset = Word(table + 8u * i + 4);
      // With >= there is room for the closing zero at offset + length.
      if (offset > size || length >= size - offset || bytes_[offset + length] != 0) {
        error = "a text reaches past its end";
        return false;
      }
    }
  }
  // The originals must be sorted, as msgfmt writes them, for the search.
  for (std::uint32_t i = 1; i < count; ++i) {
    // Equal neighbours are refused too. strcmp stops at the first zero, so a plural entry is
    // ordered, and found, by its singular.
    if (std::strcmp(StringAt(originals_, i - 1), StringAt(originals_, i)) >= 0) {
      error = "its texts are not sorted";
      return false;
    }
  }
  count_ = count;
  // The empty text sorts first, so the header can only be entry 0.
  plural_ = PluralForms::FromHeader(count > 0 && !*StringAt(originals_, 0) ? StringAt(translations_, 0) : "");
  return true;
}

std::uint32_t MoCatalogue::IndexOf(const char* text) const {
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const int order = std::strcmp(StringAt(originals_, middle), text);
    if (order == 0) return middle;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return count_;
}

const char* MoCatalogue::LookUpPlural(const char* text, unsigned long n) const {
  if (!*text) return text;
  const std::uint32_t index = IndexOf(text);
  if (index == count_) return text;
  // The forms follow each other, each closed by a zero, within the translation's length.
  const char* form = StringAt(translations_, index);
  // `end` is the last form's closing zero. For "soul\0souls" (length 10), form 1 starts at 5;
  // asking for form 2 stops there, as 5 + 5 reaches the end.
  const char* end = form + Word(translations_ + 8u * index);
  for (unsigned long wanted = plural_.FormOf(n); wanted > 0 && form + std::strlen(form) < end; --wanted) {
    form += std::strlen(form) + 1;
  }
  return *form ? form : text;
}

const char* MoCatalogue::LookUp(const char* text) const {
  if (!*text) return text;  // the empty text names the catalogue's header
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const int order = std::strcmp(StringAt(originals_, middle), text);
    if (order == 0) {
      const char* translation = StringAt(translations_, middle);
      // An empty translation counts as none.
      return *translation ? translation : text;
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return text;
}

}  // namespace platform
