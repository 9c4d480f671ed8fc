#pragma once
// The game's sprites and plaques, each a finished picture with the key colour around it.
#include "pictures/raster.h"

namespace pictures {

enum class AngelPose { kStanding, kJumping, kGliding };
enum class SoulHue { kSky, kRose, kGold };
enum class PlateSide { kSouls, kHeight };

// 4 tiles of 64 × 64 in one row, feet on the tile's bottom edge.
Image AngelSheet(AngelPose pose);
// The cloud platform: about 80 px wide, its top 6 px above the centre.
Image CloudPicture();
// 9 tiles of 32 × 32: the small flapping imp.
Image ImpSheet();
// 4 tiles of 64 × 64: the horned demon that drifts towards the angel.
Image DemonSheet();
// 6 tiles of 48 × 48: the bouncing spring creature.
Image SpringSheet();
// One 64 × 64 picture: the reaper that steals souls.
Image ReaperPicture();
// 5 tiles of 32 × 32: a glowing wisp pulsing.
Image SoulSheet(SoulHue hue);
// 160 × 60 plaques under the HUD numbers.
Image PlatePicture(PlateSide side);
// size × size on the key: the angel's face between its wings. At 24 it is the window icon.
Image IconPicture(int size = 24);

}  // namespace pictures
