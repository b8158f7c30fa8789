// What a window shows, read on a connection other than the one that draws
// it. Nothing orders this connection's requests after the drawing one's
// flushed (not synced) requests, so a single read may see the window from
// before them. Reading until two reads a few milliseconds apart agree gives
// the picture once the server has run what was queued, provided nothing
// draws meanwhile (the caller does not idle the editor while it reads).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

// The image as XGetImage gives it (XDestroyImage it), or null.
inline XImage* settledWindowImage(Display* display, Window window, int x, int y, unsigned width,
                                  unsigned height) {
  // About a second at most: a window that keeps changing is read as it is.
  constexpr int kMaxReads = 100;
  constexpr auto kApart = std::chrono::milliseconds(5);
  XImage* last = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  for (int read = 1; last != nullptr && read < kMaxReads; ++read) {
    std::this_thread::sleep_for(kApart);
    XImage* next = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (next == nullptr) break;
    const bool same =
        next->bytes_per_line == last->bytes_per_line && next->height == last->height &&
        std::memcmp(
            next->data, last->data,
            static_cast<size_t>(next->bytes_per_line) * static_cast<size_t>(next->height)) == 0;
    XDestroyImage(last);
    last = next;
    if (same) break;
  }
  return last;
}
