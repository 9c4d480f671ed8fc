#include "platform/sdl/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace sdl_backend {
namespace {

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

void QuietAlsa() { snd_lib_error_set_handler(IgnoreAlsaMessage); }

}  // namespace sdl_backend
