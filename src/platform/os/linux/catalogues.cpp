// The catalogues are read by the C library's gettext.
#include "platform/os/catalogues.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

#include "platform/common/diagnostics.h"

namespace platform {
namespace {

constexpr char kDomain[] = "volukira";
bool open = false;

}  // namespace

bool OpenCatalogue(const std::string& folder, const std::string& language) {
  open = false;
  // gettext reads the catalogues of the languages in LANGUAGE only where the locale of
  // messages is not C, and the player's own locale may not be installed: C.UTF-8, which glibc
  // always has, is the locale of messages, and LANGUAGE names the catalogue.
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) {
    Diagnose("no C.UTF-8 locale: the game's texts are shown in Japanese");
    return false;
  }
  setenv("LANGUAGE", language.c_str(), 1);
  textdomain(textdomain(nullptr));  // the same domain set again: gettext's sign that LANGUAGE changed
  bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  open = true;
  return true;
}

void CloseCatalogue() { open = false; }

// (An empty text would fetch the catalogue's header.)
const char* LookUp(const char* text) { return open && *text ? dgettext(kDomain, text) : text; }

}  // namespace platform
