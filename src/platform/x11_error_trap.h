#pragma once
// Errors of our own requests: windows of other programs vanish between two
// requests all the time, and Xlib's default handler would end the process.
// A trap catches the errors of the requests made on its display while it
// lives; any other error goes on to the handler installed before the first
// trap. Traps nest (the innermost takes the errors of its requests).
// Include only from files without Qt: the X11 headers define macros Qt uses.
#include <X11/Xlib.h>

namespace kt {

class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* dpy);
  // Waits for the answers to the trapped requests first: their errors must
  // arrive while the trap is there.
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits for the answers to the requests made so far and gives the error
  // code of the first trapped request that failed (Success for none).
  int error();

 private:
  static int onError(Display* dpy, XErrorEvent* e);
  void sync();

  Display* dpy_;
  unsigned long firstRequest_;
  int error_ = Success;
};

}  // namespace kt
