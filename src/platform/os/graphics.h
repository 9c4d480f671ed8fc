#pragma once

namespace platform {

// Whether a hardware-accelerated renderer is worth trying: false where it could only be a
// slow software rasteriser (no GPU for it), which costs a third of a second to find out.
bool AcceleratedRendererWorthTrying();

// Before the display is opened: what the system's display library needs to know of a game that
// takes keys and never text.
void PrepareForDisplay();

}  // namespace platform
