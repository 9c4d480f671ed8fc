#pragma once
// The shared colours of the game's sprites: one light, one ink, a few ramps.
#include "pictures/pixel_art.h"

namespace pictures {

// Feathers, robes and cloud tops: white with lavender shadows.
inline const Ramp kFeather{{{124, 118, 178}, {170, 170, 222}, {214, 218, 248}, {250, 250, 255}}};
inline const Ramp kSkin{{{198, 116, 110}, {236, 162, 138}, {252, 202, 174}, {255, 226, 204}}};
inline const Ramp kHair{{{166, 92, 42}, {220, 150, 56}, {248, 202, 94}, {255, 238, 160}}};
inline const Ramp kGold{{{170, 104, 34}, {226, 166, 52}, {254, 216, 102}, {255, 246, 196}}};
inline const Ramp kRobe{{{118, 128, 196}, {166, 184, 232}, {212, 226, 250}, {246, 250, 255}}};
// Demons: bruised purple skin, hot eyes, bone-white horns and teeth.
inline const Ramp kImp{{{104, 26, 70}, {168, 40, 96}, {218, 72, 118}, {250, 128, 150}}};
inline const Ramp kDemon{{{70, 18, 44}, {120, 26, 52}, {170, 44, 60}, {214, 86, 80}}};
inline const Ramp kMembrane{{{60, 22, 64}, {92, 36, 96}, {128, 56, 126}, {164, 86, 152}}};
inline const Ramp kBone{{{150, 128, 120}, {204, 188, 170}, {244, 234, 214}}};
inline const Ramp kSteel{{{78, 84, 112}, {132, 142, 172}, {196, 206, 226}, {244, 248, 255}}};
inline const Ramp kShroud{{{22, 14, 34}, {44, 30, 64}, {70, 50, 98}, {104, 80, 136}}};
inline constexpr Rgb kEyeGlow{255, 236, 92};
inline constexpr Rgb kEyeHot{255, 96, 48};
inline constexpr Rgb kEyeDark{58, 40, 96};
inline constexpr Rgb kBlush{246, 150, 156};

}  // namespace pictures
