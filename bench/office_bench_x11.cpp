/*
 * Times one move/size request on a private Xlib connection: it subscribes to the window's
 * structure events, empties the queue, sends the request, then waits on the connection's socket
 * for that window's first ConfigureNotify, giving up after one second.
 */
#include "office_bench_x11.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace kt::bench {

double bareMoveResize(std::uint64_t w, const Rect& c) {
  // Opened once, on the first call, and reused after that; if the open fails, every call returns
  // -1.
  static Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return -1;
  XSelectInput(dpy, w, StructureNotifyMask);
  // Discarding queued events keeps a stale ConfigureNotify from ending this wait early.
  XSync(dpy, True);  // drop what came before
  const auto t0 = std::chrono::steady_clock::now();
  XMoveResizeWindow(dpy, w, c.left, c.top, c.width, c.height);
  XFlush(dpy);
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == ConfigureNotify && ev.xconfigure.window == w)
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        t0 + std::chrono::seconds(1) - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -1;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace kt::bench
