#pragma once
// The contact sheet: every picture on one page for review, small ones enlarged.
#include <string>
#include <vector>

#include "pictures/raster.h"

namespace pictures {

struct SheetEntry {
  std::string name;
  const Image* image;
};

Image ContactSheet(const std::vector<SheetEntry>& entries);

}  // namespace pictures
