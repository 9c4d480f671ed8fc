#include "platform/os/install_hint.h"

namespace platform {

// The page's files come with the page: loading it again fetches them anew.
const char* HowToPutTheFilesInPlace() { return "load the page again"; }

}  // namespace platform
