#pragma once
// The painted pictures: the sky of the whole climb, the title, the four endings and the installer's.
#include "pictures/raster.h"

namespace pictures {

// 640 × 15000: the bottom rows are dusk over the world below, the top rows the light of heaven.
Image Backdrop();
// 640 × 640: the logo, the angel rising from the dusk, a calm dark band for the prompt.
Image TitlePicture();
// 640 × 640: rank 1 (radiant heaven) to rank 4 (a gloomy sky); the middle stays calm for the result.
Image EndingPicture(int rank);
// 164 × 314: the side picture of the Windows installer's welcome and finish pages: the angel
// climbing out of the dusk under the logo.
Image InstallerSidePicture();
// 150 × 57: the Windows installer's page header: the angel on a cloud in heaven's light, with souls.
Image InstallerHeader();

}  // namespace pictures
