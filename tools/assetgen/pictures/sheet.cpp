/*
 * Lays named pictures out on one page of fixed width, in rows that wrap, each under its label. A
 * first pass scales every picture and fixes its place; only then is the page height known, so a
 * second pass allocates the page and draws. Pixels that fall outside the page are skipped.
 */
#include "pictures/sheet.h"

#include <algorithm>
#include <cctype>

#include "pictures/font.h"

namespace pictures {
namespace {

constexpr int kPageWidth = 1720;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 22;
constexpr int kTallest = 640;  // taller pictures are folded into columns

const Rgb kPage{44, 42, 58};
const Rgb kCheckLight{120, 118, 136};
const Rgb kCheckDark{96, 94, 112};
const Rgb kLabel{236, 232, 250};

// What the entry shows on the page: enlarged when small, shrunk when big, tall ones folded.
Image Display(const Image& image) {
  if (image.h > 4 * kTallest) {
    // A column covers 640 * 5 = 3200 source rows, and the count rounds up so a partial last piece
    // gets its own: 15000 rows make 5 columns.
    const int factor = 5;
    const int piece = kTallest * factor;
    const int columns = (image.h + piece - 1) / piece;
    Image out(columns * (image.w / factor + 4), kTallest, kPage);
    for (int c = 0; c < columns; ++c) {
      const Image part = Shrink(Crop(image, 0, c * piece, image.w, piece), factor);
      Blit(part, out, c * (image.w / factor + 4), 0, false);
    }
    return out;
  }
  if (image.w >= 640) return Shrink(image, 2);
  return Enlarge(image, image.h <= 32 ? 4 : image.h <= 64 ? 3 : 2);
}

void DrawLabel(Image& page, const std::string& text, int x, int y) {
  std::string upper;
  // The cast keeps negative char values out of toupper, where they are undefined behaviour.
  for (const char c : text) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  const Bitmap b = SmallText(upper);
  for (int by = 0; by < b.h * 2; ++by) {
    for (int bx = 0; bx < b.w * 2; ++bx) {
      if (b.At(bx / 2, by / 2) && page.Inside(x + bx, y + by)) page.At(x + bx, y + by) = kLabel;
    }
  }
}

// The picture over a checkerboard, so the keyed parts show as holes.
void DrawEntry(Image& page, const Image& shown, int x, int y) {
  for (int sy = 0; sy < shown.h; ++sy) {
    for (int sx = 0; sx < shown.w; ++sx) {
      if (!page.Inside(x + sx, y + sy)) continue;
      const Rgb c = shown.At(sx, sy);
      // Only an exact match with the key colour shows the 8-pixel checks.
      page.At(x + sx, y + sy) = c != kKey ? c : ((sx / 8 + sy / 8) % 2 == 0 ? kCheckLight : kCheckDark);
    }
  }
}

}  // namespace

Image ContactSheet(const std::vector<SheetEntry>& entries) {
  struct Placed {
    // Points into the caller's vector, which must stay unchanged until drawing ends.
    const SheetEntry* entry;
    Image shown;
    int x, y;
  };
  std::vector<Placed> placed;
  int x = kMargin;
  int y = kMargin;
  int row_height = 0;
  for (const SheetEntry& e : entries) {
    Image shown = Display(*e.image);
    // The second test keeps a picture wider than the page from wrapping off a row that is still
    // empty.
    if (x + shown.w + kMargin > kPageWidth && x > kMargin) {
      x = kMargin;
      y += row_height + kLabelHeight + kMargin;
      row_height = 0;
    }
    placed.push_back({&e, std::move(shown), x, y});
    // The local picture has been moved from, so its size is read from the stored one.
    x += placed.back().shown.w + kMargin;
    row_height = std::max(row_height, placed.back().shown.h);
  }
  Image page(kPageWidth, y + row_height + kLabelHeight + kMargin, kPage);
  for (const Placed& p : placed) {
    DrawLabel(page, p.entry->name, p.x, p.y);
    DrawEntry(page, p.shown, p.x, p.y + kLabelHeight);
  }
  return page;
}

}  // namespace pictures
