#pragma once

namespace platform {

// Whether a hardware-accelerated renderer is worth trying: false where it could only be a
// slow software rasteriser (no GPU for it), which costs a third of a second to find out.
bool AcceleratedRendererWorthTrying();

}  // namespace platform
