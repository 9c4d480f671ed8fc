#pragma once

namespace sdl_backend {

// ALSA prints lines of its own when it finds no sound card; the backend's one line about the
// missing device says it all, so ALSA's are silenced (Linux only: a port drops this).
void QuietAlsa();

}  // namespace sdl_backend
