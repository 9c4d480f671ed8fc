// What the end-to-end check does to the game's X11 window beyond xdotool (with DISPLAY set):
//   volukira_x_window close WINDOW_ID   asks it to close as a window manager would
//                                       (a WM_DELETE_WINDOW message)
//   volukira_x_window pixel WINDOW_ID X Y
//                                       prints the colour of one of its pixels as RRGGBB
//                                       (hexadecimal; the screen has 24-bit colour)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Close(Display* display, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);
  return 0;
}

int PrintPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "volukira_x_window: cannot read the window\n");
    return 1;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  std::printf("%02lx%02lx%02lx\n", (pixel & image->red_mask) >> 16, (pixel & image->green_mask) >> 8,
              pixel & image->blue_mask);
  XDestroyImage(image);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  const bool pixel = argc == 5 && std::strcmp(argv[1], "pixel") == 0;
  if (!close && !pixel) {
    std::fprintf(stderr, "usage: %s close WINDOW_ID | pixel WINDOW_ID X Y\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  const Window window = std::strtoul(argv[2], nullptr, 0);
  const int status =
      close ? Close(display, window) : PrintPixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
  XCloseDisplay(display);
  return status;
}
