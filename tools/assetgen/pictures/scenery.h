#pragma once
// The painted pictures: the sky of the whole climb, the title and the four endings.
#include "pictures/raster.h"

namespace pictures {

// 640 × 15000: the bottom rows are dusk over the world below, the top rows the light of heaven.
Image Backdrop();
// 640 × 640: the logo, the angel rising from the dusk, a calm dark band for the prompt.
Image TitlePicture();
// 640 × 640: rank 1 (radiant heaven) to rank 4 (a gloomy sky); the middle stays calm for the result.
Image EndingPicture(int rank);

}  // namespace pictures
