#pragma once
// A compiled gettext catalogue (.mo file) read by the game itself, for the builds whose C library
// has no gettext (Windows, the browser): the file's bytes kept whole, its texts looked up by a
// binary search of its sorted table, so that a lookup allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/plural_forms.h"

namespace platform {

class MoCatalogue {
 public:
  // Reads the bytes of a .mo file; false, with `error` saying why, for one that cannot be used.
  bool Load(std::vector<std::uint8_t> bytes, std::string& error);
  // The translation of the text; the text itself when the catalogue has none.
  const char* LookUp(const char* text) const;
  // The form of the translation for the count n, by the catalogue's Plural-Forms (its first
  // form where it has only one); the text itself when the catalogue has none.
  const char* LookUpPlural(const char* text, unsigned long n) const;
  std::size_t size() const { return count_; }

 private:
  std::uint32_t Word(std::size_t at) const;
  const char* StringAt(std::size_t table, std::uint32_t index) const;
  std::vector<std::uint8_t> bytes_;
  bool swapped_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
  PluralForms plural_ = PluralForms::FromHeader("");
  // The index of the text in the table, or count_ when it is not there.
  std::uint32_t IndexOf(const char* text) const;
};

}  // namespace platform
