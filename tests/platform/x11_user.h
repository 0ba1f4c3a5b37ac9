#pragma once
// What a candidate does to the office window through the window manager,
// sent from a connection of its own (no Qt here: Xlib's macros clash).
#include <cstdint>
#include <initializer_list>

#include "foundation/geometry.h"

namespace kt::test {

class X11User {
 public:
  X11User();
  ~X11User();
  bool ok() const { return dpy_ != nullptr; }
  // Moves/sizes the window's client area as a drag would end.
  void moveClient(std::uint64_t w, const Rect& client);
  void minimize(std::uint64_t w);
  void maximize(std::uint64_t w);
  // Asks the window manager for full screen, as the office does for its own.
  void fullScreen(std::uint64_t w);
  // Brings w to the front and presses the keys of a chord there, as real
  // key events ("Control_L", "Shift_L", "j"); false when w did not come to
  // the front in time.
  bool pressKeys(std::uint64_t w, std::initializer_list<const char*> keys);
  // Whether the window's _NET_WM_STATE holds that state.
  bool hasState(std::uint64_t w, const char* state);
  // A plain managed window of another class (a stand-in for another program).
  std::uint64_t createWindow(const char* className, const char* title);
  void destroyWindow(std::uint64_t w);
  // A managed window that is a dialog of w (WM_TRANSIENT_FOR), 0 when none.
  std::uint64_t dialogOf(std::uint64_t w);

 private:
  void* dpy_ = nullptr;
};

}  // namespace kt::test
