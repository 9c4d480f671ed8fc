/*
 * Draws the game's pictures in memory and writes them out below the repository root. WritePictures
 * first makes sure the image codecs are there, then builds the pictures, creates the folders and
 * saves each group in turn. Along the way it collects a named pointer to each picture, and the
 * contact sheet is drawn from those at the end. A failed write does not stop the later ones; it
 * only turns the final result false.
 */
#include "pictures/pictures.h"

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/raster.h"
#include "pictures/scenery.h"
#include "pictures/sheet.h"
#include "pictures/sprites.h"

namespace pictures {
namespace {

enum class Format { kBmp, kJpg };

// A picture stays in memory after it is saved, because the contact sheet reads it again; the name
// is used there too.
struct Output {
  // WriteOutput takes the folder from its caller, so the installer's pictures use this struct with
  // a folder of their own.
  std::string name;  // under file/
  Format format;
  Image image;
};

constexpr int kJpegQuality = 92;

bool WriteOutput(const Output& o, const std::string& folder) {
  const std::string path = folder + "/" + o.name;
  return o.format == Format::kBmp ? SaveBmp(o.image, path) : SaveJpg(o.image, path, kJpegQuality);
}

// The icon as the lines of a C array initializer, 16 bytes a line.
bool WriteIcon(const Image& icon, const std::string& path) {
  const std::vector<std::uint8_t> bytes = IndexedBmpBytes(icon);
  std::ofstream out(path, std::ios::binary);
  // An empty vector means the icon has more than 256 colours, which counts as a failure just like
  // a file that cannot be opened.
  if (bytes.empty() || !out) {
    std::fprintf(stderr, "assetgen: cannot write the icon %s\n", path.c_str());
    return false;
  }
  out << "// A 24 x 24, 256-colour BMP: the window icon. Written by tools/assetgen.\n";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Five characters such as "0xff," and the terminating zero fit in eight.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
    // The line breaks after bytes 15, 31 and so on, and after the last byte; the comma left at the
    // end is legal in an initializer.
    out << hex << ((i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ");
  }
  // The stream remembers a failed write, so one test here covers the whole loop.
  return static_cast<bool>(out);
}

std::vector<Output> MakeAll() {
  std::vector<Output> all;
  all.push_back({"angel3.bmp", Format::kBmp, AngelSheet(AngelPose::kStanding)});
  all.push_back({"angel4.bmp", Format::kBmp, AngelSheet(AngelPose::kJumping)});
  all.push_back({"angel5.bmp", Format::kBmp, AngelSheet(AngelPose::kGliding)});
  all.push_back({"cl.bmp", Format::kBmp, CloudPicture()});
  all.push_back({"zako1.bmp", Format::kBmp, ImpSheet()});
  all.push_back({"zako4.bmp", Format::kBmp, DemonSheet()});
  all.push_back({"zako3.bmp", Format::kBmp, SpringSheet()});
  all.push_back({"death.bmp", Format::kBmp, ReaperPicture()});
  all.push_back({"soul4.bmp", Format::kBmp, SoulSheet(SoulHue::kSky)});
  all.push_back({"soul5.bmp", Format::kBmp, SoulSheet(SoulHue::kRose)});
  all.push_back({"soul6.bmp", Format::kBmp, SoulSheet(SoulHue::kGold)});
  all.push_back({"plate1.bmp", Format::kBmp, PlatePicture(PlateSide::kSouls)});
  all.push_back({"plate2.bmp", Format::kBmp, PlatePicture(PlateSide::kHeight)});
  all.push_back({"bg4.jpg", Format::kJpg, Backdrop()});
  all.push_back({"title.jpg", Format::kJpg, TitlePicture()});
  for (int rank = 1; rank <= 4; ++rank) {
    all.push_back({"end" + std::to_string(rank) + ".bmp", Format::kBmp, EndingPicture(rank)});
  }
  return all;
}

// The pictures of the Windows installer's pages (data/installer/), as its Modern UI takes them:
// uncompressed 24-bit BMP, at the sizes of their places on a page at 96 dpi.
std::vector<Output> InstallerPictures() {
  return {{"header.bmp", Format::kBmp, InstallerHeader()}, {"side.bmp", Format::kBmp, InstallerSidePicture()}};
}

// The desktop icons, data/icons/NxN.png: the window icon's design drawn afresh at each size up to
// 64, where the one-pixel ink still reads as pixel art; 128 and 256 are the 64 enlarged two and
// four times, every pixel a crisp block.
bool WriteDesktopIcons(const std::string& folder) {
  bool ok = true;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    // For 128 the factor is 128 / 64 = 2, for 256 it is 4.
    const Image icon = size <= 64 ? IconPicture(size) : Enlarge(IconPicture(64), size / 64);
    const std::string n = std::to_string(size);
    // The save stands before `&& ok` so that it runs even after an earlier size has failed.
    ok = SaveKeyedPng(icon, folder + "/" + n + "x" + n + ".png") && ok;
  }
  return ok;
}

}  // namespace
}  // namespace pictures

bool WritePictures(const std::string& root) {
  using namespace pictures;
  // IMG_Init returns the formats that are ready, possibly just one of the two, so the masked
  // result must equal both flags.
  if ((IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG) & (IMG_INIT_JPG | IMG_INIT_PNG)) != (IMG_INIT_JPG | IMG_INIT_PNG)) {
    std::fprintf(stderr, "assetgen: SDL_image cannot write JPEG and PNG: %s\n", IMG_GetError());
    return false;
  }
  // The entries below point into this vector, so it must stay alive and unchanged until
  // ContactSheet has run.
  const std::vector<Output> all = MakeAll();
  std::error_code error;
  for (const char* folder : {"/file", "/build", "/src/platform/sdl", "/data/icons", "/data/installer"}) {
    // Folders that already exist are fine. The error code keeps this from throwing; a folder that
    // could not be made shows up as a failed save below.
    std::filesystem::create_directories(root + folder, error);
  }
  bool ok = true;
  std::vector<SheetEntry> entries;
  for (const Output& o : all) {
    ok = WriteOutput(o, root + "/file") && ok;
    entries.push_back({o.name, &o.image});
  }
  // Held in a local for the same reason as the pictures above: the entries keep addresses of its
  // images.
  const std::vector<Output> installer = InstallerPictures();
  for (const Output& o : installer) {
    ok = WriteOutput(o, root + "/data/installer") && ok;
    entries.push_back({"installer " + o.name, &o.image});
  }
  const Image icon = IconPicture();
  ok = WriteIcon(icon, root + "/src/platform/sdl/icon_103.inc") && ok;
  entries.push_back({"icon 103", &icon});
  ok = WriteDesktopIcons(root + "/data/icons") && ok;
  // Comes last because it needs the complete list of entries.
  ok = SavePng(ContactSheet(entries), root + "/build/assets-sheet.png") && ok;
  IMG_Quit();
  return ok;
}
