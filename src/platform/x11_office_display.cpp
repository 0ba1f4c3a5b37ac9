#include "platform/x11_office_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <set>

#include "foundation/scope_guard.h"
#include "platform/x11_error_trap.h"
#include "platform/x11_property.h"
#include "platform/x11_window_facts.h"

namespace kt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kSourcePager = 2;  // requests made on the user's behalf
constexpr long kStateRemove = 0;
constexpr long kGravityStatic = 10;

struct Atoms {
  Atom stacking, clientList, active, state, maxV, maxH, hidden, fullScreen, windowType, typeNormal, extents,
      moveResize, wmState;
};
Atoms internAtoms(Display* dpy) {
  // In the order of Atoms' members; one round trip for all.
  const char* names[] = {"_NET_CLIENT_LIST_STACKING",
                         "_NET_CLIENT_LIST",
                         "_NET_ACTIVE_WINDOW",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                         "_NET_WM_STATE_HIDDEN",
                         "_NET_WM_STATE_FULLSCREEN",
                         "_NET_WM_WINDOW_TYPE",
                         "_NET_WM_WINDOW_TYPE_NORMAL",
                         "_NET_FRAME_EXTENTS",
                         "_NET_MOVERESIZE_WINDOW",
                         "WM_STATE"};
  static_assert(sizeof(Atoms) == sizeof(names) / sizeof(names[0]) * sizeof(Atom));
  Atom v[std::size(names)] = {};
  XInternAtoms(dpy, const_cast<char**>(names), static_cast<int>(std::size(names)), False, v);
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
}

struct Extents {
  int l = 0, r = 0, t = 0, b = 0;
};
struct Geometry {
  Rect outer;
  Rect client;
  Extents e;
};

// What the office's windows are, read from the server: no state of ours.
struct WindowReader {
  Display* dpy;
  Window root;
  Atoms a;

  // Top-level client windows, topmost first; nullopt when unreadable.
  std::optional<std::vector<Window>> clients() const {
    if (x11WindowManagerRuns(dpy)) {
      const X11Property stacking(dpy, root, a.stacking, XA_WINDOW);
      if (stacking.exists()) {
        auto out = stacking.windows();
        std::reverse(out.begin(), out.end());  // the property lists bottom to top
        return out;
      }
    }
    // No window manager: the clients are the root's mapped children.
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, root, &r, &parent, &children, &n)) return std::nullopt;
    std::vector<Window> out;
    for (unsigned int i = n; i-- > 0;) {
      XWindowAttributes attrs;
      if (XGetWindowAttributes(dpy, children[i], &attrs) && attrs.map_state != IsUnmapped)
        out.push_back(children[i]);
    }
    if (children) XFree(children);
    return out;
  }

  // The office's dialogs carry the document window's class; only a document
  // window (no owner, normal type) is ever found, placed or followed.
  bool documentWindow(Window w) const {
    Window owner = 0;
    if (XGetTransientForHint(dpy, w, &owner)) return false;
    const auto types = X11Property(dpy, w, a.windowType, XA_ATOM, 8).atoms();
    return types.empty() || types[0] == a.typeNormal;
  }

  // ICCCM WM_STATE of a managed client: NormalState, IconicState; -1 for none.
  long wmState(Window w) const { return X11Property(dpy, w, a.wmState, a.wmState, 2).cardinal(-1); }

  OfficeWindowState state(Window w) const {
    OfficeWindowState s;
    for (Atom x : X11Property(dpy, w, a.state, XA_ATOM, 4096).atoms()) {
      if (x == a.hidden) s.hidden = true;
      if (x == a.maxV) s.maxV = true;
      if (x == a.maxH) s.maxH = true;
      if (x == a.fullScreen) s.fullScreen = true;
    }
    s.iconic = wmState(w) == IconicState;
    return s;
  }

  Window active() const { return static_cast<Window>(X11Property(dpy, root, a.active, XA_WINDOW, 1).cardinal()); }

  // The outer rectangle is the frame as the server has it. The frame's width
  // and height run ahead of or behind the client's while the two are resized
  // one after the other, so the right and bottom extents come from
  // _NET_FRAME_EXTENTS; that property can lag behind a change of state (a
  // window restored from minimised and maximised at once was seen to keep the
  // maximised values), which its left and top, checked against the client's
  // position in the frame, show. frame is 0 when not known yet.
  std::optional<Geometry> geometry(Window w, Window frame) const {
    XWindowAttributes c, f;
    if (!XGetWindowAttributes(dpy, w, &c)) return std::nullopt;
    int cx = 0, cy = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, w, root, 0, 0, &cx, &cy, &child)) return std::nullopt;
    const Rect client{cx, cy, c.width, c.height};
    if (!frame) frame = x11TopLevel(dpy, w);
    if (!frame || frame == w || !XGetWindowAttributes(dpy, frame, &f)) {
      // Not reparented: no window manager (no frame), or not yet managed.
      return Geometry{client, client, {}};
    }
    const Rect outer{f.x, f.y, f.width + 2 * f.border_width, f.height + 2 * f.border_width};
    Extents e{cx - outer.left, outer.right() - client.right(), cy - outer.top, outer.bottom() - client.bottom()};
    const auto v = X11Property(dpy, w, a.extents, XA_CARDINAL, 4).cardinals();
    if (v.size() == 4 && v[0] == e.l && v[2] == e.t)
      e = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return Geometry{outer, client, e};
  }
};

}  // namespace

struct X11OfficeDisplay::Impl {
  explicit Impl(Display* d) : dpy(d), read{d, DefaultRootWindow(d), internAtoms(d)}, root(read.root), atoms(read.a) {}
  ~Impl() { XCloseDisplay(dpy); }

  Display* dpy;
  WindowReader read;
  const Window root;
  const Atoms& atoms;
  OfficeWindowWatch watch;

  // What the waits look for.
  std::uint64_t configureSeen = 0;

  // The windows whose events we asked for.
  std::string cls;
  std::set<Window> selected;
  std::map<Window, Window> clientOf;  // frame or client → client
  std::map<Window, Window> frameOf;   // client → its frame

  bool isOffice(Window w) const { return x11WindowClass(dpy, w) == cls; }

  std::optional<Geometry> geometry(Window w) const {
    const auto known = frameOf.find(w);
    return read.geometry(w, known != frameOf.end() ? known->second : 0);
  }
  std::optional<Rect> outerRect(Window w) const {
    const auto g = geometry(w);
    if (!g) return std::nullopt;
    return g->outer;
  }

  // Asks for the events of a document window of the office and its frame.
  void select(Window client) {
    if (!client || selected.count(client)) return;
    XSelectInput(dpy, client, PropertyChangeMask | StructureNotifyMask);
    selected.insert(client);
    clientOf[client] = client;
    watch.track(client, read.state(client));
    const Window frame = x11TopLevel(dpy, client);
    if (frame) frameOf[client] = frame;
    if (frame && frame != client) {
      XSelectInput(dpy, frame, StructureNotifyMask);
      selected.insert(frame);
      clientOf[frame] = client;
    }
  }
  void forget(Window w) {
    frameOf.erase(w);
    selected.erase(w);
    clientOf.erase(w);
    watch.forget(w);
  }

  void refreshWatched() {
    if (!watch.watching()) return;
    const auto list = read.clients();
    if (!list) return;
    for (Window w : *list)
      if (isOffice(w) && read.documentWindow(w)) select(w);
  }

  void observeActive(Window a) {
    switch (watch.activeRead(a, [this](auto w) { return isOffice(static_cast<Window>(w)); })) {
      case OfficeWindowWatch::Front::Other:
        // A window in front that is not yet the office's is watched for its
        // WM_CLASS to change.
        if (!selected.count(a)) XSelectInput(dpy, a, PropertyChangeMask);
        return;
      case OfficeWindowWatch::Front::Office:
        // A dialog of the office is no window to place.
        if (read.documentWindow(a)) {
          select(a);
          watch.documentActivated(a);
        }
        return;
      case OfficeWindowWatch::Front::Empty:
      case OfficeWindowWatch::Front::Unchanged:
        return;
    }
  }

  // A new frame (the window manager restarted, or the window was mapped).
  void reparented(Window w) {
    const auto it = clientOf.find(w);
    if (it == clientOf.end() || it->second != w) return;
    for (auto f = clientOf.begin(); f != clientOf.end();) {
      if (f->second == w && f->first != w) {
        selected.erase(f->first);
        f = clientOf.erase(f);
      } else {
        ++f;
      }
    }
    selected.erase(w);
    clientOf.erase(w);
    frameOf.erase(w);
    select(w);
  }

  void handle(const XEvent& ev) {
    switch (ev.type) {
      case PropertyNotify: {
        const auto& p = ev.xproperty;
        if (p.window == root) {
          if (watch.watching() && p.atom == atoms.active) observeActive(read.active());
          if (watch.watching() && (p.atom == atoms.stacking || p.atom == atoms.clientList)) refreshWatched();
          return;
        }
        if (p.atom == XA_WM_CLASS && watch.frontClassChanged(p.window)) {
          observeActive(p.window);  // as if it had just come to the front
          return;
        }
        if ((p.atom == atoms.state || p.atom == atoms.wmState) && watch.tracks(p.window))
          watch.stateRead(p.window, read.state(p.window), Clock::now());
        return;
      }
      case ConfigureNotify: {
        const auto it = clientOf.find(ev.xconfigure.window);
        if (it == clientOf.end()) return;
        ++configureSeen;
        watch.configured(it->second);
        return;
      }
      case ReparentNotify:
        reparented(ev.xreparent.window);
        return;
      case DestroyNotify:
        forget(ev.xdestroywindow.window);
        return;
      default:
        return;
    }
  }

  void drain() {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      handle(ev);
    }
  }

  template <class Cond>
  bool waitUntil(int ms, Cond cond) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      drain();
      if (cond()) return true;
      if (XEventsQueued(dpy, QueuedAlready) > 0) continue;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left));
    }
  }

  // After our own place/restore: notifications still on their way compare
  // with the state we left, so they are no change of the candidate's.
  void endOwnChange(Window w) {
    drain();
    if (watch.tracks(w)) watch.track(w, read.state(w));
    watch.endOwnChange();
  }

  // The window manager answers one change with several ConfigureNotify
  // events; ours is over once none has come for a moment.
  void settle(int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto seen = configureSeen;
      const auto quietUntil = std::min(deadline, Clock::now() + std::chrono::milliseconds(40));
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(quietUntil - Clock::now()).count();
      waitUntil(static_cast<int>(left), [&] { return configureSeen != seen; });
      if (configureSeen == seen || Clock::now() >= deadline) return;
    }
  }
};

std::unique_ptr<X11OfficeDisplay> X11OfficeDisplay::open(const char* displayName) {
  Display* dpy = XOpenDisplay(displayName);
  if (!dpy) return nullptr;
  return std::unique_ptr<X11OfficeDisplay>(new X11OfficeDisplay(std::make_unique<Impl>(dpy)));
}

X11OfficeDisplay::X11OfficeDisplay(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
X11OfficeDisplay::~X11OfficeDisplay() = default;

int X11OfficeDisplay::fd() const { return ConnectionNumber(d->dpy); }

std::optional<std::uint64_t> X11OfficeDisplay::findMainWindow(const std::string& className) {
  const X11ErrorTrap trap(d->dpy);
  const auto list = d->read.clients();
  if (!list) return std::nullopt;
  for (Window w : *list) {
    if (x11WindowClass(d->dpy, w) != className) continue;
    if (x11WindowTitle(d->dpy, w).empty()) continue;
    // Dialogs share the class and have titles too.
    if (!d->read.documentWindow(w)) continue;
    return std::uint64_t{w};
  }
  return std::uint64_t{0};
}

bool X11OfficeDisplay::anyWindowOfClass(const std::string& className) {
  const X11ErrorTrap trap(d->dpy);
  const auto list = d->read.clients();
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [&](Window w) { return x11WindowClass(d->dpy, w) == className; });
}

std::string X11OfficeDisplay::windowClass(std::uint64_t w) {
  const X11ErrorTrap trap(d->dpy);
  return w ? x11WindowClass(d->dpy, w) : std::string();
}

bool X11OfficeDisplay::isVisible(std::uint64_t w) {
  if (!w) return false;
  const X11ErrorTrap trap(d->dpy);
  if (x11WindowManagerRuns(d->dpy)) {
    const long wm = d->read.wmState(w);
    return wm == NormalState || wm == IconicState;
  }
  XWindowAttributes a;
  return XGetWindowAttributes(d->dpy, w, &a) && a.map_state == IsViewable;
}

bool X11OfficeDisplay::isMinimized(std::uint64_t w) {
  if (!w) return false;
  const X11ErrorTrap trap(d->dpy);
  return d->read.state(w).minimized();
}

bool X11OfficeDisplay::isMaximized(std::uint64_t w) {
  if (!w) return false;
  const X11ErrorTrap trap(d->dpy);
  return d->read.state(w).maximized();
}

std::optional<Rect> X11OfficeDisplay::outerRect(std::uint64_t w) {
  if (!w) return std::nullopt;
  const X11ErrorTrap trap(d->dpy);
  return d->outerRect(w);
}

bool X11OfficeDisplay::place(std::uint64_t w, const Rect& outer) {
  const X11ErrorTrap trap(d->dpy);
  if (!w || outer.empty() || !d->read.documentWindow(w)) return false;
  d->watch.beginOwnChange();
  const ScopeGuard done([this, w] { d->endOwnChange(w); });
  d->select(w);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d->dpy, w, &a)) return false;
  const bool wm = x11WindowManagerRuns(d->dpy);
  // Events of earlier changes must not pass for answers to ours.
  d->drain();
  // The frame changes with the state: compute only with the normal one.
  if (wm && isMaximized(w) && !unmaximize(w)) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto now = d->outerRect(w);
    if (!now) return false;
    if (*now == outer) break;
    const auto g = d->geometry(w);
    if (!g) return false;
    const auto e = g->e;
    const Rect client{outer.left + e.l, outer.top + e.t, outer.width - e.l - e.r, outer.height - e.t - e.b};
    if (client.empty()) return false;
    d->drain();
    const auto seen = d->configureSeen;
    if (wm && attempt == 0) {
      // Static gravity: the coordinates are the client's own. (openbox ignores a
      // NorthWest request whose position equals the current one.)
      const long flags = kGravityStatic | (0xF << 8) | (kSourcePager << 12);
      x11SendRootMessage(d->dpy, w, d->atoms.moveResize, flags, client.left, client.top, client.width,
                         client.height);
    } else {
      XMoveResizeWindow(d->dpy, w, client.left, client.top, static_cast<unsigned>(client.width),
                        static_cast<unsigned>(client.height));
      XFlush(d->dpy);
    }
    // Confirmed when frame and client both have their new geometry.
    const auto placed = [&] {
      const auto now = d->geometry(w);
      return now && now->outer == outer && now->client == client;
    };
    if (d->waitUntil(kConfirmMs, [&] { return d->configureSeen != seen && placed(); })) break;
  }
  const auto final = d->outerRect(w);
  if (!final || !(*final == outer)) return false;
  d->watch.placed(w, outer);
  return true;
}

bool X11OfficeDisplay::unmaximize(std::uint64_t w) {
  // Done once the window has its normal geometry back, not just the state:
  // a late move would pass for one of the candidate's.
  const auto maximised = d->outerRect(w);
  const Atoms& a = d->atoms;
  if (d->read.state(w).fullScreen)
    x11SendRootMessage(d->dpy, w, a.state, kStateRemove, static_cast<long>(a.fullScreen), 0, kSourcePager);
  x11SendRootMessage(d->dpy, w, a.state, kStateRemove, static_cast<long>(a.maxV), static_cast<long>(a.maxH),
                     kSourcePager);
  d->waitUntil(kConfirmMs, [&] { return !isMaximized(w) && d->outerRect(w) != maximised; });
  d->settle(kConfirmMs);
  return !isMaximized(w);
}

bool X11OfficeDisplay::restore(std::uint64_t w) {
  const X11ErrorTrap trap(d->dpy);
  if (!w || !d->read.documentWindow(w)) return false;
  d->watch.beginOwnChange();
  const ScopeGuard done([this, w] { d->endOwnChange(w); });
  d->select(w);
  if (isMinimized(w)) {
    if (x11WindowManagerRuns(d->dpy)) {
      x11SendRootMessage(d->dpy, w, d->atoms.active, kSourcePager, CurrentTime);
    } else {
      XMapWindow(d->dpy, w);
      XFlush(d->dpy);
    }
    d->waitUntil(kRestoreMs, [&] { return !isMinimized(w); });
    // The window manager animates the frame back into place; its geometry
    // means nothing until that is over.
    d->settle(kConfirmMs);
  }
  if (isMaximized(w)) unmaximize(w);
  const bool restored = !isMinimized(w) && !isMaximized(w);
  if (restored) {
    if (const auto r = d->outerRect(w)) d->watch.placed(w, *r);
  }
  return restored;
}

void X11OfficeDisplay::activate(std::uint64_t w) {
  if (!w) return;
  const X11ErrorTrap trap(d->dpy);
  if (x11WindowManagerRuns(d->dpy)) {
    x11SendRootMessage(d->dpy, w, d->atoms.active, kSourcePager, CurrentTime);
    return;
  }
  XRaiseWindow(d->dpy, w);
  XSetInputFocus(d->dpy, w, RevertToParent, CurrentTime);
  XFlush(d->dpy);
}

std::uint64_t X11OfficeDisplay::activeWindow() {
  const X11ErrorTrap trap(d->dpy);
  if (x11WindowManagerRuns(d->dpy)) {
    const Window a = d->read.active();
    d->observeActive(a);
    return a;
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d->dpy, &focus, &revert);
  if (focus == None || focus == PointerRoot) return 0;
  return x11TopLevel(d->dpy, focus);
}

bool X11OfficeDisplay::managed() {
  const X11ErrorTrap trap(d->dpy);
  return x11WindowManagerRuns(d->dpy);
}

void X11OfficeDisplay::watch(const std::string& className) {
  const X11ErrorTrap trap(d->dpy);
  d->cls = className;
  XSelectInput(d->dpy, d->root, PropertyChangeMask);
  const Window active = d->read.active();
  d->watch.start(active, active != 0 && d->isOffice(active));
  d->refreshWatched();
  XFlush(d->dpy);
}

void X11OfficeDisplay::unwatch() { d->watch.stop(); }

void X11OfficeDisplay::setMoveTracking(bool on) { d->watch.setMoveTracking(on); }

std::vector<OfficeWindowReport> X11OfficeDisplay::takeReports() {
  const X11ErrorTrap trap(d->dpy);
  d->drain();
  if (d->watch.pendingMove() && !x11ButtonHeld(d->dpy).value_or(false))
    d->watch.reportMoves(
        Clock::now(), [this](auto w) { return d->read.state(static_cast<Window>(w)); },
        [this](auto w) { return d->outerRect(static_cast<Window>(w)); });
  return d->watch.takeReports();
}

bool X11OfficeDisplay::pendingMove() const { return d->watch.pendingMove(); }

bool X11OfficeDisplay::hasQueuedEvents() { return XEventsQueued(d->dpy, QueuedAlready) > 0; }

void X11OfficeDisplay::roundTrip() { XSync(d->dpy, False); }

}  // namespace kt
