// Prints the colour of one pixel of an X11 window on a 24-bit screen as RRGGBB (hexadecimal).
// Usage: volukira_window_pixel WINDOW_ID X Y (with DISPLAY set).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WINDOW_ID X Y\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XImage* image = XGetImage(display, window, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1, AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "%s: cannot read the window\n", argv[0]);
    XCloseDisplay(display);
    return 1;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const unsigned long red = (pixel & image->red_mask) >> 16;
  const unsigned long green = (pixel & image->green_mask) >> 8;
  const unsigned long blue = pixel & image->blue_mask;
  std::printf("%02lx%02lx%02lx\n", red, green, blue);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
