/*
 * A mutex guards a process-wide stack of live traps. The first trap saves the handler in place and
 * installs onError, and removing the last trap puts that handler back. onError gives an error to
 * the innermost trap on the same display whose first request is no later than the error's serial,
 * and a trap keeps only its first code; any other error goes to the saved handler.
 */
#include "platform/x11_error_trap.h"

#include <mutex>
#include <vector>

namespace kt {
namespace {

std::mutex trapsMutex;
std::vector<X11ErrorTrap*> traps;  // innermost last
XErrorHandler previous = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* dpy) : dpy_(dpy), firstRequest_(NextRequest(dpy)) {
  const std::lock_guard lock(trapsMutex);
  if (traps.empty()) previous = XSetErrorHandler(onError);
  traps.push_back(this);
}

X11ErrorTrap::~X11ErrorTrap() {
  sync();
  const std::lock_guard lock(trapsMutex);
  std::erase(traps, this);
  if (traps.empty()) XSetErrorHandler(previous);
}

int X11ErrorTrap::error() {
  sync();
  return error_;
}

void X11ErrorTrap::sync() {
  // A reply-waiting request last (a property read, say) has brought in
  // everything before it: no round trip then.
  if (LastKnownRequestProcessed(dpy_) + 1 < NextRequest(dpy_)) XSync(dpy_, False);
}

int X11ErrorTrap::onError(Display* dpy, XErrorEvent* e) {
  XErrorHandler next = nullptr;
  {
    const std::lock_guard lock(trapsMutex);
    for (auto it = traps.rbegin(); it != traps.rend(); ++it) {
      X11ErrorTrap* t = *it;
      if (t->dpy_ != dpy || e->serial < t->firstRequest_) continue;
      if (t->error_ == Success) t->error_ = e->error_code;
      return 0;
    }
    next = previous;
  }
  return next ? next(dpy, e) : 0;
}

}  // namespace kt
