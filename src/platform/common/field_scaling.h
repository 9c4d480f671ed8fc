#pragma once
// Where the 640 x 640 field is shown in a window of any size, and how it is scaled there: as
// large as fits, its shape kept, centred on black. Pure arithmetic on pixels (the renderer's
// output size, which on a HiDPI display is larger than the window's size in points), and the
// size the window opens at, in points.
#include <optional>

namespace platform {

struct FieldOnScreen {
  int x, y, width, height;  // the rectangle the field fills, in the window's pixels
  // The field is first scaled up this many times with nearest-neighbour, the whole factor at or
  // above the rectangle's size (1: not scaled up), so that every pixel keeps its square edges ...
  int whole_factor;
  // ... and then, where the rectangle is not exactly that size, scaled smoothly (linear) down
  // to it, so that no row or column of pixels comes out thicker than its neighbours.
  bool smooth;
};

// `integer_scale` keeps the field at whole multiples of its size (below one, where a whole
// multiple cannot be shown, it is shrunk to fit). `largest_factor` is the most the renderer's
// textures allow.
FieldOnScreen PlaceField(int output_width, int output_height, int field_width, int field_height, bool integer_scale,
                         int largest_factor);

// A width and a height in points, the unit of the desktop and of window sizes (on a HiDPI
// display a point is several pixels).
struct Extent {
  int width, height;
};

// What the window manager puts around the window (title bar, borders), in points.
struct Decorations {
  int top, left, bottom, right;
};

// Where the system cannot tell the decorations (before the window is shown, or at all): a
// title bar, a little taller than most.
constexpr Decorations kAssumedDecorations{40, 0, 0, 0};

// Left free between the window's frame and each edge of the desktop's usable area.
constexpr int kDesktopMargin = 16;

struct OpeningSize {
  int width, height;   // the inside of the window, in points
  bool scale_refused;  // the scale asked for does not fit: the size is the one that does
};

// The size the window opens at, on a desktop whose usable area (less panels and docks) is
// `usable`, with `decorations` around the window. The room is the usable area less the
// decorations and the margin on every side. In that room the window opens
// - at `remembered`, the size it had before, where there is one, no larger than the room;
// - else at `asked_scale` (--scale N; 0: none) times the field, where that fits;
// - else as large as fits, in eighths of the field: at the largest whole multiple of the field
//   where that fills at least three quarters of the largest size that fits, else at that
//   largest size (the field is shown crisp at any size: scaled up by a whole factor, then
//   smoothly down; in eighths, the smoothing repeats the same pattern every eight pixels of the
//   field). 1080p opens at one and a half times, 1440p at twice, 4K at three times.
// Never smaller than a quarter of the field. On a desktop of unknown size (0 x 0) the window
// opens at the remembered size, the scale asked for or the field's own size.
OpeningSize OpeningSizeOf(Extent usable, Decorations decorations, Extent field, int asked_scale,
                          std::optional<Extent> remembered);

}  // namespace platform
