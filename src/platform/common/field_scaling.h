#pragma once
// Where the 640 x 640 field is shown in a window of any size, and how it is scaled there: as
// large as fits, its shape kept, centred on black. Pure arithmetic on pixels (the renderer's
// output size, which on a HiDPI display is larger than the window's size in points).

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

// The whole multiple of the field the window opens at: the largest that fits in about 90 % of
// the desktop's usable area (in points), and at least 1.
int OpeningScale(int usable_width, int usable_height, int field_width, int field_height);

}  // namespace platform
