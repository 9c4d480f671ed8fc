#pragma once
// Looking the game's texts up in a compiled catalogue (gettext's .mo files, the "volukira"
// domain, keyed by the game's own Japanese texts).
#include <string>

namespace platform {

// Makes <folder>/<language>/LC_MESSAGES/volukira.mo the catalogue texts are looked up in;
// false, with one line said, when it cannot be used.
bool OpenCatalogue(const std::string& folder, const std::string& language);
void CloseCatalogue();

// The text's translation; the text itself without one (or without an open catalogue).
const char* LookUp(const char* text);

}  // namespace platform
