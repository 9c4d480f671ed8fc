#pragma once
// The language the system shows its own user interface in, where the locale variables of a
// program do not say it (Windows, the browser).
#include <string>

namespace platform {

// A language tag such as ja_JP or en_US; empty where the system leaves the choice to the
// locale variables (Linux) or cannot tell.
std::string UserInterfaceLanguage();

}  // namespace platform
