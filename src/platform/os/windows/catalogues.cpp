// Windows' C library has no gettext: the game reads the compiled catalogue itself.
#include "platform/os/catalogues.h"

#include <fstream>
#include <iterator>

#include "platform/common/diagnostics.h"
#include "platform/common/mo_catalogue.h"
#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {

MoCatalogue catalogue;
bool open = false;

}  // namespace

bool OpenCatalogue(const std::string& folder, const std::string& language) {
  // Dropped first, so a failed load leaves LookUp returning the texts it is given, not the
  // previous language's.
  open = false;
  const std::string path = folder + "\\" + language + "\\LC_MESSAGES\\volukira.mo";
  std::ifstream in(Wide(path).c_str(), std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::string error;
  // A file that did not open has its fail bit set without the end-of-file bit, which is what this
  // catches; an empty file passes on to Load.
  if (!in.good() && !in.eof()) error = "cannot be read";
  if (error.empty() && catalogue.Load(std::move(bytes), error)) {
    open = true;
    return true;
  }
  Diagnose("cannot use the catalogue %s: %s; the game's texts are shown in Japanese", path.c_str(), error.c_str());
  return false;
}

void CloseCatalogue() { open = false; }

// With no catalogue open the caller gets its own pointer back.
const char* LookUp(const char* text) { return open ? catalogue.LookUp(text) : text; }

}  // namespace platform
