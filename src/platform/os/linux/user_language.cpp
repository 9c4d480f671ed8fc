#include "platform/os/user_language.h"

namespace platform {

// On Linux the locale variables (LANG and the others) are the player's choice of language.
std::string UserInterfaceLanguage() { return {}; }

}  // namespace platform
