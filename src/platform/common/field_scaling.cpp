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
  const int factor_up = std::max((width + field_width - 1) / field_width, (height + field_height - 1) / field_height);
  const int factor = std::clamp(factor_up, 1, std::max(1, largest_factor));
  const bool exact = width == factor * field_width && height == factor * field_height;
  return {(output_width - width) / 2, (output_height - height) / 2, width, height, factor, !exact};
}

int OpeningScale(int usable_width, int usable_height, int field_width, int field_height) {
  const int across = usable_width * 9 / 10 / field_width;
  const int down = usable_height * 9 / 10 / field_height;
  return std::max(1, std::min(across, down));
}

}  // namespace platform
