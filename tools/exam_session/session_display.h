#pragma once
// The session's own connection to the X server: screen blanking and power
// saving off, and the proctor's key combination grabbed on the root window.
#include <functional>
#include <memory>

class QSocketNotifier;
struct _XDisplay;

namespace kt::session {

// The proctor's key combination: Ctrl+Alt+Shift+P.
inline constexpr const char* kProctorKeyText = "Ctrl+Alt+Shift+P";

class SessionDisplay {
 public:
  // Opens the display named by DISPLAY; ok() is false when it cannot.
  SessionDisplay();
  ~SessionDisplay();
  bool ok() const { return dpy_ != nullptr; }
  // Screen saver off, no blanking, DPMS off (as xset s off s noblank -dpms).
  void keepScreenOn();
  // Grabs the proctor's keys for any lock state; onPress runs on the Qt event
  // loop at each press. False when another client holds the combination.
  bool grabProctorKey(std::function<void()> onPress);

 private:
  void readEvents();
  _XDisplay* dpy_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> onPress_;
  unsigned keycode_ = 0;
};

}  // namespace kt::session
