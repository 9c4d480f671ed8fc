#pragma once
#include <string>

// Writes every picture under <root>/file/, the icon to <root>/src/platform/sdl/icon_103.inc, the
// desktop icons to <root>/data/icons/NxN.png, the Windows installer's pictures to
// <root>/data/installer/ and the contact sheet to <root>/build/assets-sheet.png.
// False (with a line on stderr) on failure.
bool WritePictures(const std::string& root);
