/*
 * Keeps the exam screen awake and catches the proctor's key combination through a second X
 * connection that belongs to the session. The combination is grabbed on the root window once for
 * each Caps Lock and Num Lock state. A Qt socket notifier on the connection's file descriptor
 * wakes readEvents, which drains every queued event and runs the callback once if any of them was
 * a press of that key.
 */
#include "session_display.h"

// Qt before Xlib: Xlib's macros clash with Qt's names.
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/keysym.h>

#include "platform/x11_error_trap.h"

namespace kt::session {
namespace {

constexpr unsigned kProctorMods = ControlMask | Mod1Mask | ShiftMask;
// Caps Lock and Num Lock must not hide the combination.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

}  // namespace

SessionDisplay::SessionDisplay() : dpy_(XOpenDisplay(nullptr)) {}

SessionDisplay::~SessionDisplay() {
  // The notifier goes first so it never watches the socket of a closed connection.
  notifier_.reset();
  if (dpy_) XCloseDisplay(dpy_);
}

void SessionDisplay::keepScreenOn() {
  if (!dpy_) return;
  XSetScreenSaver(dpy_, 0, 0, DontPreferBlanking, DefaultExposures);
  int event = 0, error = 0;
  if (DPMSQueryExtension(dpy_, &event, &error) && DPMSCapable(dpy_)) {
    DPMSSetTimeouts(dpy_, 0, 0, 0);
    DPMSDisable(dpy_);
  }
  XSync(dpy_, False);
}

bool SessionDisplay::grabProctorKey(std::function<void()> onPress) {
  if (!dpy_) return false;
  onPress_ = std::move(onPress);
  keycode_ = XKeysymToKeycode(dpy_, XK_p);
  if (keycode_ == 0) return false;
  const Window root = DefaultRootWindow(dpy_);
  {
    // Another client holding the combination answers BadAccess.
    X11ErrorTrap trap(dpy_);
    for (unsigned lock : kLockVariants)
      XGrabKey(dpy_, static_cast<int>(keycode_), kProctorMods | lock, root, False, GrabModeAsync, GrabModeAsync);
    if (trap.error() == BadAccess) return false;
  }
  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(dpy_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
  return true;
}

void SessionDisplay::readEvents() {
  bool pressed = false;
  // Every queued event is read, since the notifier fires only when new bytes reach the socket;
  // several presses in one batch give a single call.
  while (XPending(dpy_) > 0) {
    XEvent ev;
    XNextEvent(dpy_, &ev);
    if (ev.type == KeyPress && ev.xkey.keycode == keycode_) pressed = true;
  }
  if (pressed && onPress_) onPress_();
}

}  // namespace kt::session
