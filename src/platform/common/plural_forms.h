#pragma once
// The choice among a translation's plural forms, as a catalogue's header says it
// ("Plural-Forms: nplurals=2; plural=(n != 1);"): the C expression of gettext, read once.
#include <memory>
#include <optional>
#include <string>

namespace platform {

class PluralForms {
 public:
  // Reads the header of a catalogue. Without a Plural-Forms line, or with one that cannot be
  // read, English's rule holds (one form for 1, another for every other count), as in gettext.
  static PluralForms FromHeader(const std::string& header);
  // The form (0 .. count - 1) for the number n.
  unsigned long FormOf(unsigned long n) const;
  unsigned long count() const { return count_; }

  struct Node;
  ~PluralForms();
  PluralForms(PluralForms&&) noexcept;
  PluralForms& operator=(PluralForms&&) noexcept;

 private:
  PluralForms();
  unsigned long count_ = 2;
  std::unique_ptr<Node> rule_;
};

}  // namespace platform
