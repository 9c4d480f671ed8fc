/*
 * Computes where the field sits in the window's output and what size the window opens at. Both
 * functions use integer arithmetic, hold no state and keep the field's proportions, except that a
 * remembered window size is used with its own shape.
 */
#include "platform/common/field_scaling.h"

#include <algorithm>

namespace platform {

FieldOnScreen PlaceField(int output_width, int output_height, int field_width, int field_height, bool integer_scale,
                         int largest_factor) {
  if (output_width <= 0 || output_height <= 0 || field_width <= 0 || field_height <= 0) {
    return {0, 0, 0, 0, 1, false};
  }
  int width = 0;
  int height = 0;
  // 0 when the output is smaller than the field; even with integer_scale the field is then shrunk
  // to fit by the branches below.
  const int whole = std::min(output_width / field_width, output_height / field_height);
  if (integer_scale && whole >= 1) {
    width = whole * field_width;
    height = whole * field_height;
  } else if (static_cast<long long>(output_width) * field_height <=
             static_cast<long long>(output_height) * field_width) {
    width = output_width;  // as wide as the window, bars above and below
    height = std::max(1, static_cast<int>(static_cast<long long>(output_width) * field_height / field_width));
  } else {
    height = output_height;  // as tall as the window, bars beside
    width = std::max(1, static_cast<int>(static_cast<long long>(output_height) * field_width / field_height));
  }
  // Rounds up: a 640 field shown at 960 gives (960 + 639) / 640 = 2, and as 1280 is not 960, the
  // result is smooth.
  const int factor_up = std::max((width + field_width - 1) / field_width, (height + field_height - 1) / field_height);
  const int factor = std::clamp(factor_up, 1, std::max(1, largest_factor));
  const bool exact = width == factor * field_width && height == factor * field_height;
  return {(output_width - width) / 2, (output_height - height) / 2, width, height, factor, !exact};
}

OpeningSize OpeningSizeOf(Extent usable, Decorations decorations, Extent field, int asked_scale,
                          std::optional<Extent> remembered) {
  if (field.width <= 0 || field.height <= 0) return {0, 0, false};
  constexpr int kEighths = 8;
  const Extent smallest{std::max(1, field.width / 4), std::max(1, field.height / 4)};
  auto at_least_smallest = [&smallest](Extent size) {
    return Extent{std::max(smallest.width, size.width), std::max(smallest.height, size.height)};
  };
  if (usable.width <= 0 || usable.height <= 0) {
    if (asked_scale > 0) return {field.width * asked_scale, field.height * asked_scale, false};
    const Extent size = at_least_smallest(remembered.value_or(field));
    return {size.width, size.height, false};
  }
  const Extent room{usable.width - decorations.left - decorations.right - 2 * kDesktopMargin,
                    usable.height - decorations.top - decorations.bottom - 2 * kDesktopMargin};
  if (asked_scale <= 0 && remembered) {
    const Extent size =
        at_least_smallest({std::min(remembered->width, room.width), std::min(remembered->height, room.height)});
    return {size.width, size.height, false};
  }
  // The outer max turns a negative room, on a tiny desktop, into 0 eighths.
  const int fitting = std::max(0, std::min(room.width * kEighths / field.width, room.height * kEighths / field.height));
  if (asked_scale > 0 && asked_scale * kEighths <= fitting) {
    return {field.width * asked_scale, field.height * asked_scale, false};
  }
  const int whole = fitting / kEighths * kEighths;
  // With a 640 field, a room 1008 high fits 12 eighths; whole is 8, and 32 < 36, so 12 stays and
  // the window is 960. At 1368, 17 fit, whole is 16, and 64 >= 51 picks 1280. The floor of 2
  // eighths is a quarter of the field.
  const int eighths = std::max(kEighths / 4, whole > 0 && 4 * whole >= 3 * fitting ? whole : fitting);
  return {field.width * eighths / kEighths, field.height * eighths / kEighths, asked_scale > 0};
}

}  // namespace platform
