// Text in the default face: a Japanese gothic the system finds. Glyphs are rendered
// once in white, per size, style and character, and tinted as they are drawn, so drawing a
// changing number every frame makes no new texture and allocates nothing once warm.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/game_texts.h"
#include "platform/common/input_texts.h"
#include "platform/common/language.h"
#include "platform/common/settings.h"
#include "platform/os/font.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

// The characters of texts translated into a language in Latin letters, as the English catalogue
// is: the face is chosen to have them too, whatever the language shown.
constexpr char kLatinCharacters[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

struct Face {
  int size;
  TTF_Font* font;
};

struct Glyph {
  SDL_Texture* texture;  // white; null for a character that leaves no mark
  int width;
  int height;
  int advance;
};

bool ttf_started = false;
std::string font_file;
int font_index = 0;
bool embolden = false;  // the face has no semi-bold of its own: each glyph is widened by a pixel
// Faces and glyphs are handed out by address while more are added: a deque and a map of nodes,
// where an element stays where it is as the store grows.
std::deque<Face> faces;
std::vector<int> warm_sizes;     // sizes at which every character of the game is rendered
std::vector<int> waiting_sizes;  // sizes drawn at, to be warmed once the frame is shown
std::unordered_map<std::uint64_t, Glyph> glyphs;
int text_size = 16;
int text_style = 0;

// Decodes one UTF-8 character and moves past it; a malformed byte reads as U+FFFD.
char32_t NextCharacter(const char*& text) {
  const auto lead = static_cast<unsigned char>(*text++);
  int length = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (length < 0) return U'\uFFFD';
  char32_t code = length == 0 ? lead : lead & (0x3F >> length);
  for (; length > 0; --length) {
    const auto next = static_cast<unsigned char>(*text);
    if ((next & 0xC0) != 0x80) return U'\uFFFD';
    code = (code << 6) | (next & 0x3F);
    ++text;
  }
  return code;
}

// Every character the face must have: those of the game's texts as written, the Latin letters of
// catalogues such as the English one, whatever the language shown, and the backend's own lines.
std::vector<char32_t> CharactersNeeded() {
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < kGameTextCount; ++i) {
    for (const char* text = kGameTexts[i]; *text;) {
      const char32_t code = NextCharacter(text);
      if (code >= U' ') codes.push_back(code);
    }
  }
  for (const char* text = kLatinCharacters; *text;) codes.push_back(NextCharacter(text));
  // The backend's own lines, as written and as shown in the player's language.
  for (std::size_t i = 0; i < kOverlayTextCount; ++i) {
    for (const char* overlay : {kOverlayTexts[i], Translated(kOverlayTexts[i])}) {
      for (const char* text = overlay; *text;) {
        const char32_t code = NextCharacter(text);
        if (code >= U' ') codes.push_back(code);
      }
    }
  }
  return codes;
}

// The search for the face, started before the display is opened so that the two go on side by
// side (finding the face reads the system's font configuration: several milliseconds), where the
// system runs threads; else made when the face is first needed.
std::vector<char32_t> characters_searched;
std::optional<FontFile> font_found;
SDL_Thread* font_search = nullptr;
bool font_searched = false;

int SearchFont(void*) {
  font_found = FindGameFont(characters_searched);
  return 0;
}

std::optional<FontFile> FoundFont() {
  if (font_search) {
    SDL_WaitThread(font_search, nullptr);
    font_search = nullptr;
    font_searched = true;
  }
  if (!font_searched) {
    font_found = FindGameFont(CharactersNeeded());
    font_searched = true;
  }
  return font_found;
}

bool FindDefaultFont() {
  const std::optional<FontFile> found = FoundFont();
  if (!found) return false;
  font_file = found->path;
  font_index = found->index;
  embolden = found->embolden;
  Inform("font %s (%s)%s", found->family.c_str(), font_file.c_str(), embolden ? ", emboldened" : "");
  return true;
}

int CountMissing(TTF_Font* font, const char* text) {
  int missing = 0;
  while (*text) {
    const char32_t code = NextCharacter(text);
    if (code >= U' ' && !TTF_GlyphIsProvided32(font, code)) ++missing;
  }
  return missing;
}

// The faces the backend's own lines are written in (their outlines are set on them), a few sizes
// kept open: the window's size gives the lines theirs.
constexpr std::size_t kMostBannerFonts = 8;
std::vector<std::pair<int, TTF_Font*>> banner_fonts;

TTF_Font* BannerFont(int size) {
  for (const auto& [kept_size, font] : banner_fonts) {
    if (kept_size == size) return font;
  }
  TTF_Font* font = TTF_OpenFontIndex(font_file.c_str(), size, font_index);
  if (!font) return nullptr;
  if (banner_fonts.size() >= kMostBannerFonts) {
    TTF_CloseFont(banner_fonts.front().second);
    banner_fonts.erase(banner_fonts.begin());
  }
  banner_fonts.emplace_back(size, font);
  return font;
}

// The face of this size, opened at its first use; null if it cannot be opened.
const Face* FaceOfSize(int size) {
  for (const Face& face : faces) {
    if (face.size == size) return face.font ? &face : nullptr;
  }
  Face face{size, nullptr};
  if (ttf_started && !font_file.empty() && size > 0) {
    face.font = TTF_OpenFontIndex(font_file.c_str(), size, font_index);
    if (!face.font) Diagnose("cannot open %s at %d px: %s", font_file.c_str(), size, TTF_GetError());
  }
  faces.push_back(face);
  return face.font ? &faces.back() : nullptr;
}

// Takes a glyph and gives it spread `across` pixels to the right and `down` pixels downwards:
// each pixel is as opaque as the most opaque pixel of the glyph within that reach above and
// to the left of it.
SDL_Surface* Spread(SDL_Surface* glyph, int across, int down) {
  SDL_Surface* spread =
      SDL_CreateRGBSurfaceWithFormat(0, glyph->w + across, glyph->h + down, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!spread) {
    SDL_FreeSurface(glyph);
    return nullptr;
  }
  auto pixel = [](SDL_Surface* surface, int x, int y) -> std::uint32_t& {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
  };
  for (int y = 0; y < spread->h; ++y) {
    for (int x = 0; x < spread->w; ++x) {
      std::uint32_t alpha = 0;
      for (int from_y = std::max(0, y - down); from_y <= std::min(glyph->h - 1, y); ++from_y) {
        for (int from_x = std::max(0, x - across); from_x <= std::min(glyph->w - 1, x); ++from_x) {
          alpha = std::max(alpha, pixel(glyph, from_x, from_y) >> 24);
        }
      }
      pixel(spread, x, y) = alpha << 24 | 0xFFFFFF;
    }
  }
  SDL_FreeSurface(glyph);
  return spread;
}

// The glyph in white on transparent pixels: hard-edged or smoothed, widened where the face
// needs emboldening, and for an outline spread one pixel every way.
SDL_Surface* RenderGlyph(TTF_Font* font, char32_t code, bool outline, bool smooth) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered =
      smooth ? TTF_RenderGlyph32_Blended(font, code, white) : TTF_RenderGlyph32_Solid(font, code, white);
  if (!rendered) return nullptr;
  SDL_Surface* glyph = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (glyph && embolden) glyph = Spread(glyph, 1, 0);
  if (glyph && outline) glyph = Spread(glyph, 2, 2);
  return glyph;
}

const Glyph& GlyphOf(const Face& face, bool outline, bool smooth, char32_t code) {
  const std::uint64_t key = (static_cast<std::uint64_t>(face.size) << 32) | (std::uint64_t{outline} << 31) |
                            (std::uint64_t{smooth} << 30) | code;
  const auto cached = glyphs.find(key);
  if (cached != glyphs.end()) return cached->second;
  Glyph glyph{nullptr, 0, 0, 0};
  TTF_GlyphMetrics32(face.font, code, nullptr, nullptr, nullptr, nullptr, &glyph.advance);
  if (SDL_Surface* rendered = RenderGlyph(face.font, code, outline, smooth)) {
    glyph.texture = SDL_CreateTextureFromSurface(backend.renderer, rendered);
    glyph.width = rendered->w;
    glyph.height = rendered->h;
    SDL_FreeSurface(rendered);
  }
  if (glyph.texture) {
    SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeNearest);
  }
  return glyphs.emplace(key, glyph).first->second;
}

// One layer of the text: the glyphs, or the outlines under them, which reach one pixel
// beyond the glyphs on every side.
void DrawLayer(const Face& face, int x, int y, const char* text, bool outline, std::uint32_t colour) {
  const bool smooth = text_style & kTextStyleSmooth;
  const int shift = outline ? -1 : 0;
  int pen_x = x;
  int pen_y = y;
  while (*text) {
    const char32_t code = NextCharacter(text);
    if (code == U'\n') {
      pen_x = x;
      pen_y += TTF_FontLineSkip(face.font);
    } else if (code >= U' ') {
      const Glyph& glyph = GlyphOf(face, outline, smooth, code);
      if (glyph.texture) {
        SDL_SetTextureColorMod(glyph.texture, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
        const SDL_Rect to{pen_x + shift, pen_y + shift, glyph.width, glyph.height};
        SDL_RenderCopy(backend.renderer, glyph.texture, nullptr, &to);
      }
      pen_x += glyph.advance;
    }
  }
}

// Every character of the game's texts as they are shown (in the player's language), once each.
std::vector<char32_t> ShownCharacters() {
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < kGameTextCount; ++i) {
    for (const char* text = Translated(kGameTexts[i]); *text;) {
      const char32_t code = NextCharacter(text);
      if (code >= U' ') codes.push_back(code);
    }
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// Once a frame with text at a size has been shown, every character the game shows is rendered
// at that size, in every style, so that a later frame that shows a new number or text renders
// nothing new and copies no glyph for the first time. (The frame itself renders only its own
// characters: the title shows sooner.)
void WarmGlyphs(const Face& face) {
  warm_sizes.push_back(face.size);
  std::vector<SDL_Texture*> rendered;
  const std::vector<char32_t> codes = ShownCharacters();
  for (const bool outline : {false, true}) {
    for (const bool smooth : {false, true}) {
      for (const char32_t code : codes) {
        if (SDL_Texture* texture = GlyphOf(face, outline, smooth, code).texture) rendered.push_back(texture);
      }
    }
  }
  CopyOnceUnseen(rendered, true);
}

// The top-left corner of the first line is at (x, y); each line break starts a new line
// below, so a break at the very end leaves no mark.
void DrawText(int x, int y, const char* text, std::uint32_t color, std::uint32_t outline_color) {
  const Face* face = FaceOfSize(text_size);
  if (!face) return;
  SettleClear();
  const auto known = [&](const std::vector<int>& sizes) {
    return std::find(sizes.begin(), sizes.end(), face->size) != sizes.end();
  };
  if (!known(warm_sizes) && !known(waiting_sizes)) waiting_sizes.push_back(face->size);
  if (text_style & kTextStyleOutline) DrawLayer(*face, x, y, text, true, outline_color);
  DrawLayer(*face, x, y, text, false, color);
}

}  // namespace

void FinishPendingGlyphs() {
  for (const int size : waiting_sizes) {
    if (const Face* face = FaceOfSize(size)) WarmGlyphs(*face);
  }
  waiting_sizes.clear();
}

bool TextStoresKeepTheirPlaces(int more_sizes) {
  const Face* face = FaceOfSize(text_size);
  if (!face) return false;
  const Glyph* glyph = &GlyphOf(*face, false, false, U'A');
  for (int size = 1; size <= more_sizes; ++size) {
    if (const Face* other = FaceOfSize(text_size + size)) GlyphOf(*other, true, true, U'B');
  }
  return FaceOfSize(text_size) == face && &GlyphOf(*face, false, false, U'A') == glyph;
}

void StartLookingForFont() {
  StartTranslation(CurrentSettings().language);
  characters_searched = CharactersNeeded();
  font_searched = false;
  font_search = SDL_CreateThread(SearchFont, "font search", nullptr);
}

void StartText() {
  text_size = 16;
  text_style = 0;
  if (!font_search && !font_searched) StartTranslation(CurrentSettings().language);
  if (TTF_Init() != 0) {
    Diagnose("no text: %s", TTF_GetError());
    return;
  }
  ttf_started = true;
  if (!FindDefaultFont()) return;
  const Face* face = FaceOfSize(text_size);
  int missing = 0;
  for (const char32_t code : ShownCharacters()) missing += face && !TTF_GlyphIsProvided32(face->font, code);
  if (missing > 0) Diagnose("the font lacks %d of the game's characters", missing);
}

void StopText() {
  FoundFont();  // a search still going ends first
  font_searched = false;
  font_found.reset();
  for (const auto& entry : glyphs) {
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
  }
  glyphs.clear();
  for (const Face& face : faces) {
    TTF_CloseFont(face.font);
  }
  faces.clear();
  for (const auto& kept : banner_fonts) TTF_CloseFont(kept.second);
  banner_fonts.clear();
  warm_sizes.clear();
  waiting_sizes.clear();
  font_file.clear();
  if (ttf_started) TTF_Quit();
  ttf_started = false;
}

SDL_Texture* MakeBanner(const char* text, int size) {
  if (!ttf_started || font_file.empty() || !backend.renderer) return nullptr;
  TTF_Font* font = BannerFont(size);
  if (!font) return nullptr;
  const int outline = std::max(1, size / 16);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Color dark{24, 24, 24, 255};
  TTF_SetFontOutline(font, 0);
  SDL_Surface* letters = TTF_RenderUTF8_Blended(font, text, white);
  TTF_SetFontOutline(font, outline);
  SDL_Surface* banner = TTF_RenderUTF8_Blended(font, text, dark);
  SDL_Texture* texture = nullptr;
  if (letters && banner) {
    SDL_SetSurfaceBlendMode(letters, SDL_BLENDMODE_BLEND);
    SDL_Rect over{outline, outline, letters->w, letters->h};
    SDL_BlitSurface(letters, nullptr, banner, &over);
    texture = SDL_CreateTextureFromSurface(backend.renderer, banner);
  }
  SDL_FreeSurface(letters);
  SDL_FreeSurface(banner);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

int TextWidth(const char* text) {
  const Face* face = FaceOfSize(text_size);
  if (!face) return -1;
  int widest = 0;
  int width = 0;
  while (*text) {
    const char32_t code = NextCharacter(text);
    int advance = 0;
    if (code == U'\n') {
      width = 0;
    } else if (code >= U' ') {
      TTF_GlyphMetrics32(face->font, code, nullptr, nullptr, nullptr, nullptr, &advance);
      width += advance;
    }
    widest = std::max(widest, width);
  }
  return widest;
}

int RenderedGlyphs() { return static_cast<int>(glyphs.size()); }

int MissingGlyphs(const char* text) {
  const Face* face = FaceOfSize(text_size);
  return face ? CountMissing(face->font, text) : -1;
}

}  // namespace sdl_backend

namespace platform::impl {

void SetTextSize(int size) { sdl_backend::text_size = size; }

void SetTextStyle(int style) { sdl_backend::text_style = style; }

void DrawTextAt(int x, int y, const char* text, std::uint32_t color, std::uint32_t outline_color) {
  sdl_backend::DrawText(x, y, ShownText(text), color, outline_color);
}

}  // namespace platform::impl
