// How the field reaches the window: what the window shows once resized, centred on black and
// crisp, and the size it opens at.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "backend_test.h"
#include "platform/common/field_scaling.h"

namespace backend_test {
namespace {

using platform::FieldOnScreen;
using platform::PlaceField;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class DisplayTest : public BackendTest {
 protected:
  // Resizes the window and lets the pump redraw it from the back buffer.
  sdl_backend::WindowPicture ResizedTo(int width, int height) {
    SDL_SetWindowSize(sdl_backend::GameWindow(), width, height);
    EXPECT_EQ(PumpMessages(), 0);
    return sdl_backend::ReadWindow();
  }

  // Something else paints the whole window, as an uncovered window comes back blank.
  static void PaintOverTheWindow(Uint8 grey) {
    SDL_Renderer* renderer = SDL_GetRenderer(sdl_backend::GameWindow());
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, grey, grey, grey, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
};

// Where the window was covered and is shown again, the last frame is drawn again.
TEST_F(DisplayTest, AnExposedWindowShowsTheLastFrameAgain) {
  DrawRectangle(0, 0, kSize, kSize, kRed, 1);
  PresentFrame();
  const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
  const int middle_x = shown.width / 2;
  const int middle_y = shown.height / 2;
  ASSERT_EQ(shown.At(middle_x, middle_y) & 0xFFFFFF, kRed);
  PaintOverTheWindow(0);
  ASSERT_EQ(sdl_backend::ReadWindow().At(middle_x, middle_y) & 0xFFFFFF, 0u);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(sdl_backend::ReadWindow().At(middle_x, middle_y) & 0xFFFFFF, kRed);
}

// The window opens as large as fits the desktop's usable area with its frame (which SDL's dummy
// driver cannot tell: a title bar is assumed) and a margin, centred there with its frame.
TEST_F(DisplayTest, TheWindowIsResizableAndOpensAsLargeAsFitsTheDesktopWithItsFrame) {
  SDL_Window* window = sdl_backend::GameWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const platform::OpeningSize expected =
      platform::OpeningSizeOf({usable.w, usable.h}, platform::kAssumedDecorations, {640, 640}, 0, std::nullopt);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, expected.width);
  EXPECT_EQ(height, expected.height);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const int title_bar = platform::kAssumedDecorations.top;
  EXPECT_EQ(x - usable.x, (usable.w - width) / 2);
  EXPECT_EQ(y - title_bar - usable.y, (usable.h - title_bar - height) / 2) << "the frame is centred, title bar and all";
  EXPECT_GE(y - title_bar - usable.y, platform::kDesktopMargin);
  EXPECT_LE(y + height + platform::kDesktopMargin, usable.y + usable.h);
}

// Red left half, blue right half, a white square in the middle.
void DrawHalvesAndSquare() {
  DrawRectangle(0, 0, 320, 640, MakeColor(255, 0, 0), 1);
  DrawRectangle(320, 0, 640, 640, MakeColor(0, 0, 255), 1);
  DrawRectangle(288, 288, 352, 352, MakeColor(255, 255, 255), 1);
  PresentFrame();
}

// In a 1000 x 700 window the field is 700 x 700 from x = 150, each of its pixels 1.09375
// window pixels wide, with black bars on either side.
void ExpectHalvesBetweenBars(const sdl_backend::WindowPicture& wide) {
  ASSERT_EQ(wide.width, 1000);
  ASSERT_EQ(wide.height, 700);
  for (int y : {0, 350, 699}) {
    EXPECT_EQ(wide.At(0, y), kBlack);
    EXPECT_EQ(wide.At(149, y), kBlack);
    EXPECT_EQ(wide.At(152, y), kRed);
    EXPECT_EQ(wide.At(847, y), kBlue);
    EXPECT_EQ(wide.At(850, y), kBlack);
    EXPECT_EQ(wide.At(999, y), kBlack);
  }
}

TEST_F(DisplayTest, AResizedWindowShowsTheFieldScaledAndCentredOnBlack) {
  DrawHalvesAndSquare();
  const Pixels before;
  const sdl_backend::WindowPicture wide = ResizedTo(1000, 700);
  ExpectHalvesBetweenBars(wide);
  EXPECT_EQ(wide.At(500, 350), kWhite);        // the square's middle
  EXPECT_EQ(wide.At(150 + 318, 350), kWhite);  // 318 / 1.09375 = 290.7: within the square
  EXPECT_EQ(wide.At(150 + 312, 350), kRed);    // 285.3: before it
  const sdl_backend::WindowPicture tall = ResizedTo(500, 900);
  EXPECT_EQ(tall.At(250, 199), kBlack);
  EXPECT_EQ(tall.At(10, 202), kRed);
  EXPECT_EQ(tall.At(490, 697), kBlue);
  EXPECT_EQ(tall.At(250, 701), kBlack);
  EXPECT_EQ(tall.At(250, 450), kWhite);
  EXPECT_TRUE(Pixels() == before) << "the back buffer is left as the game drew it";
}

// The bars are painted black each time the field is shown, whatever the window held there.
TEST_F(DisplayTest, TheBarsAreBlackWhateverTheWindowHeldThere) {
  DrawHalvesAndSquare();
  ResizedTo(1000, 700);
  PaintOverTheWindow(255);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_EQ(PumpMessages(), 0);
  ExpectHalvesBetweenBars(sdl_backend::ReadWindow());
}

// A checkerboard of single pixels: at a whole multiple each becomes a square block of exactly
// its colour, without blur.
TEST_F(DisplayTest, AtAWholeMultipleEveryPixelIsASharpSquare) {
  for (int y = 0; y < 640; ++y) {
    for (int x = (y % 2); x < 640; x += 2) DrawRectangle(x, y, x + 1, y + 1, MakeColor(255, 255, 255), 1);
  }
  DrawRectangle(0, 0, 640, 640, MakeColor(0, 0, 0), 0);  // unchanged: a frame the size of the field
  PresentFrame();
  const Pixels field;
  const sdl_backend::WindowPicture twice = ResizedTo(1280, 1280);
  int wrong = 0;
  for (int y = 0; y < 1280; ++y) {
    for (int x = 0; x < 1280; ++x) wrong += twice.At(x, y) != field(x / 2, y / 2);
  }
  EXPECT_EQ(wrong, 0);
}

// At 1.5 times, nearest-neighbour alone makes every other row of the field two window rows
// thick and the rest one. Scaled up twice and then smoothly down, each row of the field
// carries the same ink: a white row on black sums to 1.5 rows of white wherever it lies.
TEST_F(DisplayTest, AtANonWholeScaleEveryRowOfTheFieldWeighsTheSame) {
  for (int row = 300; row < 310; ++row) {
    ClearDrawTarget();
    DrawRectangle(0, 0, 640, 640, MakeColor(0, 0, 0), 1);
    DrawRectangle(0, row, 640, row + 1, MakeColor(255, 255, 255), 1);
    PresentFrame();
    const sdl_backend::WindowPicture shown = ResizedTo(960 + row % 2, 960 + row % 2);  // a new size redraws
    double ink = 0;
    for (int y = 0; y < shown.height; ++y) ink += (shown.At(480, y) & 0xFF) / 255.0;
    SCOPED_TRACE(row);
    EXPECT_NEAR(ink, 1.5, 0.2);
  }
}

// Whatever the window's size, the field looks as it would enlarged by its whole factor with
// nearest-neighbour and then scaled smoothly to the window by SDL, pixel for pixel: so it is
// whether or not the enlargement is really made. A field of coloured blocks, and a
// checkerboard where every pixel differs from its neighbours.
TEST_F(DisplayTest, AtAnySizeTheFieldIsItsWholeFactorEnlargementScaledSmoothly) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int block = 0; block < 300; ++block) {
    const int x = static_cast<int>(next() >> 8) % 640;
    const int y = static_cast<int>(next() >> 8) % 640;
    const int size = 1 + static_cast<int>(next() >> 8) % 60;
    const std::uint32_t colour = next() >> 8;
    DrawRectangle(x, y, x + size, y + size,
                  MakeColor(static_cast<int>(colour >> 16) & 255, static_cast<int>(colour >> 8) & 255,
                            static_cast<int>(colour) & 255),
                  1);
  }
  for (int y = 600; y < 640; ++y) {
    for (int x = y % 2; x < 640; x += 2) DrawRectangle(x, y, x + 1, y + 1, MakeColor(255, 255, 255), 1);
  }
  PresentFrame();
  const std::vector<std::uint32_t> drawn = sdl_backend::ReadBackBuffer();
  SDL_Surface* field = SDL_CreateRGBSurfaceWithFormat(0, 640, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(field, nullptr);
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 640; ++x) {
      static_cast<std::uint32_t*>(field->pixels)[y * field->pitch / 4 + x] = 0xFF000000u | drawn[y * 640 + x];
    }
  }
  const struct {
    int width, height;
  } sizes[] = {{880, 880}, {961, 961}, {1000, 700}, {500, 900}, {700, 1999}, {2100, 1650}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    const sdl_backend::WindowPicture shown = ResizedTo(size.width, size.height);
    const FieldOnScreen place = PlaceField(shown.width, shown.height, 640, 640, false, 16);
    ASSERT_TRUE(place.smooth);
    SDL_Surface* enlarged = SDL_CreateRGBSurfaceWithFormat(0, 640 * place.whole_factor, 640 * place.whole_factor, 32,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, place.width, place.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(enlarged, nullptr);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(SDL_SoftStretch(field, nullptr, enlarged, nullptr), 0);
    ASSERT_EQ(SDL_SoftStretchLinear(enlarged, nullptr, expected, nullptr), 0);
    int wrong = 0;
    int first_wrong_x = -1;
    int first_wrong_y = -1;
    for (int y = 0; y < place.height; ++y) {
      for (int x = 0; x < place.width; ++x) {
        const std::uint32_t want =
            static_cast<std::uint32_t*>(expected->pixels)[y * expected->pitch / 4 + x] & 0xFFFFFF;
        if (shown.At(place.x + x, place.y + y) != want && wrong++ == 0) {
          first_wrong_x = x;
          first_wrong_y = y;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first_wrong_x << ", " << first_wrong_y << " of the field";
    SDL_FreeSurface(expected);
    SDL_FreeSurface(enlarged);
  }
  SDL_FreeSurface(field);
}

bool IsFullscreen() {
  return (SDL_GetWindowFlags(sdl_backend::GameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// F11 and Alt+Enter switch desktop full screen on and off at any moment; the pointer hides in
// full screen; the field fills the screen's height, centred. Alt+Enter is no Return for the game.
TEST_F(DisplayTest, F11AndAltEnterSwitchFullScreenWithTheFieldCentred) {
  DrawHalvesAndSquare();
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  ASSERT_GT(desktop.w, desktop.h);
  struct {
    SDL_Scancode key;
    Uint16 modifiers;
  } const switches[] = {{SDL_SCANCODE_F11, KMOD_NONE},
                        {SDL_SCANCODE_RETURN, KMOD_LALT},
                        {SDL_SCANCODE_KP_ENTER, KMOD_RALT},
                        {SDL_SCANCODE_F11, KMOD_NONE}};
  bool full = false;
  for (const auto& s : switches) {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(s.key)) + (s.modifiers ? " with Alt" : ""));
    TapKey(s.key, s.modifiers);
    ASSERT_EQ(PumpMessages(), 0);
    full = !full;
    EXPECT_EQ(IsFullscreen(), full);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), full ? SDL_DISABLE : SDL_ENABLE);
    EXPECT_EQ(IsKeyDown(kKeyReturn), 0);
    const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
    if (full) {
      ASSERT_EQ(shown.width, desktop.w);
      ASSERT_EQ(shown.height, desktop.h);
      const int left = (desktop.w - desktop.h) / 2;
      EXPECT_EQ(shown.At(left - 1, desktop.h / 2), kBlack);
      EXPECT_EQ(shown.At(left + 2, desktop.h / 2), kRed);
      EXPECT_EQ(shown.At(desktop.w / 2, desktop.h / 2), kWhite);
      EXPECT_EQ(shown.At(left + desktop.h - 3, desktop.h / 2), kBlue);
      EXPECT_EQ(shown.At(left + desktop.h, desktop.h / 2), kBlack);
    } else {
      // Back in a window (which size it gets back is up to the video driver: see the
      // end-to-end check), the field fits it as ever.
      const FieldOnScreen field = PlaceField(shown.width, shown.height, 640, 640, false, 16);
      EXPECT_EQ(shown.At(field.x + 2, field.y + field.height / 2), kRed);
      EXPECT_EQ(shown.At(field.x + field.width - 3, field.y + field.height / 2), kBlue);
    }
  }
}

// Held down, a key repeats: F11 and Alt+Enter switch once for the press, whatever number of
// repeats follows (an odd one and an even one, so that switching at every repeat shows).
TEST_F(DisplayTest, F11OrAltEnterHeldDownSwitchesOnce) {
  const struct {
    SDL_Scancode key;
    Uint16 modifiers;
  } held[] = {{SDL_SCANCODE_F11, KMOD_NONE}, {SDL_SCANCODE_RETURN, KMOD_LALT}};
  bool fullscreen = false;
  for (const auto& key : held) {
    for (const int repeats : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(repeats) + " repeats of " + SDL_GetScancodeName(key.key));
      PushKey(key.key, true, key.modifiers);
      for (int i = 0; i < repeats; ++i) PushKey(key.key, true, key.modifiers, true);
      PushKey(key.key, false, key.modifiers);
      PumpMessages();
      fullscreen = !fullscreen;
      EXPECT_EQ(IsFullscreen(), fullscreen);
    }
  }
}

class FullscreenOptionTest : public BackendTest {
 protected:
  std::vector<std::string> CommandLine() const override { return {"--fullscreen"}; }
};

TEST_F(FullscreenOptionTest, TheGameStartsFullScreenWithoutThePointer) {
  EXPECT_TRUE(IsFullscreen());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  TapKey(SDL_SCANCODE_F11);
  PumpMessages();
  EXPECT_FALSE(IsFullscreen());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

class IntegerScaleTest : public DisplayTest {
 protected:
  std::vector<std::string> CommandLine() const override { return {"--integer-scale"}; }
};

TEST_F(IntegerScaleTest, TheFieldStaysAtAWholeMultipleInTheMiddle) {
  DrawHalvesAndSquare();
  const sdl_backend::WindowPicture shown = ResizedTo(1000, 700);
  EXPECT_EQ(shown.At(179, 350), kBlack);
  EXPECT_EQ(shown.At(180, 350), kRed);
  EXPECT_EQ(shown.At(180 + 287, 350), kRed);
  EXPECT_EQ(shown.At(180 + 288, 350), kWhite);
  EXPECT_EQ(shown.At(180 + 639, 350), kBlue);
  EXPECT_EQ(shown.At(180 + 640, 350), kBlack);
  EXPECT_EQ(shown.At(300, 29), kBlack);
  EXPECT_EQ(shown.At(300, 30), kRed);
  EXPECT_EQ(shown.At(700, 669), kBlue);
  EXPECT_EQ(shown.At(700, 670), kBlack);
}

// SDL's dummy desktop (1024 x 768) has no room for twice the field: the window opens at what fits.
class ScaleOptionTest : public BackendTest {
 protected:
  std::vector<std::string> CommandLine() const override { return {"--scale", "2"}; }
};

TEST_F(ScaleOptionTest, AScaleLargerThanTheDesktopOpensAtWhatFits) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  ASSERT_LT(usable.h, 2 * 640) << "the dummy desktop has room for twice the field";
  const platform::OpeningSize fits =
      platform::OpeningSizeOf({usable.w, usable.h}, platform::kAssumedDecorations, {640, 640}, 0, std::nullopt);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdl_backend::GameWindow(), &width, &height);
  EXPECT_EQ(width, fits.width);
  EXPECT_EQ(height, fits.height);
  EXPECT_LT(height, usable.h);
}

}  // namespace
}  // namespace backend_test
