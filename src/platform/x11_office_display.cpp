#include "platform/x11_office_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

namespace kt {
namespace {

// Windows vanish between two requests all the time; Xlib's default handler
// would end the process for that. Failed requests show in the return values.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

using Clock = std::chrono::steady_clock;

constexpr long kSourcePager = 2;  // requests made on the user's behalf
constexpr long kStateRemove = 0;
constexpr long kGravityStatic = 10;

struct StateBits {
  bool hidden = false, maxV = false, maxH = false, iconic = false, fullScreen = false;
  friend bool operator==(const StateBits&, const StateBits&) = default;
};

}  // namespace

struct X11OfficeDisplay::Impl {
  Display* dpy = nullptr;
  Window root = 0;
  Atom aStacking{}, aClientList{}, aActive{}, aState{}, aMaxV{}, aMaxH{}, aHidden{}, aFullScreen{}, aExtents{},
      aMoveResize{}, aWmCheck{}, aName{}, aUtf8{}, aWmState{}, aWindowType{}, aTypeNormal{};

  // What the waits look for.
  std::uint64_t configureSeen = 0;
  int suppress = 0;  // our own place/restore: their moves and state changes are no reports

  // The watch.
  bool watching = false, tracking = false;
  std::string cls;
  std::set<Window> selected;
  std::map<Window, Window> clientOf;  // frame or client → client
  std::map<Window, Window> frameOf;   // client → its frame
  std::map<Window, StateBits> lastState;
  Window lastActive = 0;
  bool lastActiveWasOffice = false;
  std::uint64_t episode = 0;
  std::set<Window> moved;
  std::map<Window, Clock::time_point> stateChangedAt;
  Window placedWindow = 0;
  Rect placedRect;
  std::vector<X11OfficeReport> reports;

  ~Impl() {
    if (dpy) XCloseDisplay(dpy);
  }

  std::vector<long> cardinals(Window w, Atom prop, long max = 4096) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(dpy, w, prop, 0, max, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
      const long* v = reinterpret_cast<const long*>(data);
      out.assign(v, v + count);
    }
    if (data) XFree(data);
    return out;
  }
  bool hasProperty(Window w, Atom prop) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(dpy, w, prop, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                                       &data) == Success &&
                    type != None;
    if (data) XFree(data);
    return ok;
  }

  bool managed() {
    const auto check = cardinals(root, aWmCheck, 1);
    if (check.empty() || check[0] == 0) return false;
    // A window manager that went away can leave the root property behind.
    const auto self = cardinals(static_cast<Window>(check[0]), aWmCheck, 1);
    return !self.empty() && self[0] == check[0];
  }

  // Top-level client windows, topmost first; nullopt when unreadable.
  std::optional<std::vector<Window>> clients() {
    if (managed()) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy, root, aStacking, 0, 65536, False, XA_WINDOW, &type, &format, &count, &after,
                             &data) == Success &&
          type == XA_WINDOW) {
        const long* v = reinterpret_cast<const long*>(data);
        std::vector<Window> out(v, v + count);
        if (data) XFree(data);
        std::reverse(out.begin(), out.end());  // the property lists bottom to top
        return out;
      }
      if (data) XFree(data);
    }
    // No window manager: the clients are the root's mapped children.
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, root, &r, &parent, &children, &n)) return std::nullopt;
    std::vector<Window> out;
    for (unsigned int i = n; i-- > 0;) {
      XWindowAttributes a;
      if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state != IsUnmapped) out.push_back(children[i]);
    }
    if (children) XFree(children);
    return out;
  }

  std::string windowClass(Window w) {
    XClassHint hint{nullptr, nullptr};
    std::string out;
    if (XGetClassHint(dpy, w, &hint)) {
      if (hint.res_class) out = hint.res_class;
    }
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return out;
  }

  std::string title(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(dpy, w, aName, 0, 4096, False, aUtf8, &type, &format, &count, &after, &data) == Success &&
        data && count > 0) {
      out.assign(reinterpret_cast<char*>(data), count);
    } else {
      char* name = nullptr;
      if (XFetchName(dpy, w, &name) && name) {
        out = name;
        XFree(name);
      }
    }
    if (data) XFree(data);
    return out;
  }

  bool transient(Window w) {
    Window owner = 0;
    return XGetTransientForHint(dpy, w, &owner) != 0;
  }

  // The office's dialogs carry the document window's class; only a document
  // window (no owner, normal type) is ever found, placed or followed.
  bool documentWindow(Window w) {
    if (transient(w)) return false;
    const auto types = cardinals(w, aWindowType, 8);
    return types.empty() || static_cast<Atom>(types[0]) == aTypeNormal;
  }

  StateBits state(Window w) {
    StateBits s;
    for (long a : cardinals(w, aState)) {
      if (static_cast<Atom>(a) == aHidden) s.hidden = true;
      if (static_cast<Atom>(a) == aMaxV) s.maxV = true;
      if (static_cast<Atom>(a) == aMaxH) s.maxH = true;
      if (static_cast<Atom>(a) == aFullScreen) s.fullScreen = true;
    }
    const auto wm = cardinals(w, aWmState, 2);
    s.iconic = !wm.empty() && wm[0] == IconicState;
    return s;
  }

  // The window's ancestor just below the root: its frame under a window manager.
  Window topLevel(Window w) {
    for (int depth = 0; depth < 16; ++depth) {
      Window r = 0, parent = 0, *children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(dpy, w, &r, &parent, &children, &n)) return 0;
      if (children) XFree(children);
      if (parent == root || parent == 0) return w;
      w = parent;
    }
    return w;
  }

  struct Extents {
    int l = 0, r = 0, t = 0, b = 0;
  };
  // The outer rectangle is the frame as the server has it. The frame's width
  // and height run ahead of or behind the client's while the two are resized
  // one after the other, so the right and bottom extents come from
  // _NET_FRAME_EXTENTS; that property can lag behind a change of state (a
  // window restored from minimised and maximised at once was seen to keep the
  // maximised values), which its left and top, checked against the client's
  // position in the frame, show.
  struct Geometry {
    Rect outer;
    Rect client;
    Extents e;
  };
  std::optional<Geometry> geometry(Window w) {
    XWindowAttributes c, f;
    if (!XGetWindowAttributes(dpy, w, &c)) return std::nullopt;
    int cx = 0, cy = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, w, root, 0, 0, &cx, &cy, &child)) return std::nullopt;
    const Rect client{cx, cy, c.width, c.height};
    auto known = frameOf.find(w);
    const Window frame = known != frameOf.end() ? known->second : topLevel(w);
    if (!frame || frame == w || !XGetWindowAttributes(dpy, frame, &f)) {
      // Not reparented: no window manager (no frame), or not yet managed.
      return Geometry{client, client, {}};
    }
    const Rect outer{f.x, f.y, f.width + 2 * f.border_width, f.height + 2 * f.border_width};
    Extents e{cx - outer.left, outer.right() - client.right(), cy - outer.top, outer.bottom() - client.bottom()};
    const auto v = cardinals(w, aExtents, 4);
    if (v.size() == 4 && v[0] == e.l && v[2] == e.t) e = {static_cast<int>(v[0]), static_cast<int>(v[1]),
                                                         static_cast<int>(v[2]), static_cast<int>(v[3])};
    return Geometry{outer, client, e};
  }
  std::optional<Rect> outerRect(Window w) {
    const auto g = geometry(w);
    if (!g) return std::nullopt;
    return g->outer;
  }

  void select(Window client) {
    if (!client || selected.count(client)) return;
    XSelectInput(dpy, client, PropertyChangeMask | StructureNotifyMask);
    selected.insert(client);
    clientOf[client] = client;
    lastState[client] = state(client);
    const Window frame = topLevel(client);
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
    lastState.erase(w);
    moved.erase(w);
    stateChangedAt.erase(w);
  }

  void sendRootMessage(Window w, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
  }

  void refreshWatched() {
    if (!watching) return;
    const auto list = clients();
    if (!list) return;
    for (Window w : *list)
      if (windowClass(w) == cls && documentWindow(w)) select(w);
  }

  void onActiveChanged() {
    const auto v = cardinals(root, aActive, 1);
    observeActive(v.empty() ? 0 : static_cast<Window>(v[0]));
  }
  // Every reading of the active window counts, also one made on request:
  // a notification is read late, and a change away and back in between
  // would otherwise look like no change.
  void observeActive(Window a) {
    if (!watching) return;
    if (a == lastActive) return;  // rewritten with the same value: nothing happened
    const bool office = a != 0 && windowClass(a) == cls;
    if (office && !lastActiveWasOffice) ++episode;
    lastActive = a;
    lastActiveWasOffice = office;
    // The office names its window only once the document has loaded (first
    // as its start centre): a window in front that is not yet the office's
    // is watched for its class to change.
    if (a != 0 && !office && !selected.count(a)) XSelectInput(dpy, a, PropertyChangeMask);
    // A dialog of the office is no window to place.
    if (office && documentWindow(a)) {
      select(a);
      reports.push_back({X11OfficeReport::Kind::Activated, a, episode});
    }
  }

  void handle(const XEvent& ev) {
    switch (ev.type) {
      case PropertyNotify: {
        const auto& p = ev.xproperty;
        if (p.window == root) {
          if (watching && p.atom == aActive) onActiveChanged();
          if (watching && (p.atom == aStacking || p.atom == aClientList)) refreshWatched();
          return;
        }
        if (p.atom == XA_WM_CLASS && p.window == lastActive && !lastActiveWasOffice) {
          // The window in front became the office's: as if it had just come to the front.
          const Window a = lastActive;
          lastActive = 0;
          observeActive(a);
          return;
        }
        if (p.atom == aState || p.atom == aWmState) {
          auto it = lastState.find(p.window);
          if (it == lastState.end()) return;
          const StateBits now = state(p.window);
          const bool changed = !(now == it->second);
          it->second = now;
          if (changed && !suppress) stateChangedAt[p.window] = Clock::now();
          if (changed && watching && !suppress) reports.push_back({X11OfficeReport::Kind::MinMaxChanged, p.window, 0});
        }
        return;
      }
      case ConfigureNotify: {
        const auto it = clientOf.find(ev.xconfigure.window);
        if (it == clientOf.end()) return;
        ++configureSeen;
        if (watching && tracking && !suppress) moved.insert(it->second);
        return;
      }
      case ReparentNotify: {
        // A new frame (the window manager restarted, or the window was mapped).
        const Window w = ev.xreparent.window;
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
        return;
      }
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
    if (auto it = lastState.find(w); it != lastState.end()) it->second = state(w);
    --suppress;
  }

  // The window manager answers one change with several notifications; ours
  // is over once none has come for a moment.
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

  bool pointerButtonDown() {
    Window r = 0, c = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy, root, &r, &c, &rx, &ry, &wx, &wy, &mask)) return false;
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
  }
};

std::unique_ptr<X11OfficeDisplay> X11OfficeDisplay::open(const char* displayName) {
  Display* dpy = XOpenDisplay(displayName);
  if (!dpy) return nullptr;
  XSetErrorHandler(ignoreXError);
  auto impl = std::make_unique<Impl>();
  impl->dpy = dpy;
  impl->root = DefaultRootWindow(dpy);
  auto atom = [&](const char* n) { return XInternAtom(dpy, n, False); };
  impl->aStacking = atom("_NET_CLIENT_LIST_STACKING");
  impl->aClientList = atom("_NET_CLIENT_LIST");
  impl->aActive = atom("_NET_ACTIVE_WINDOW");
  impl->aState = atom("_NET_WM_STATE");
  impl->aMaxV = atom("_NET_WM_STATE_MAXIMIZED_VERT");
  impl->aMaxH = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  impl->aHidden = atom("_NET_WM_STATE_HIDDEN");
  impl->aFullScreen = atom("_NET_WM_STATE_FULLSCREEN");
  impl->aWindowType = atom("_NET_WM_WINDOW_TYPE");
  impl->aTypeNormal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
  impl->aExtents = atom("_NET_FRAME_EXTENTS");
  impl->aMoveResize = atom("_NET_MOVERESIZE_WINDOW");
  impl->aWmCheck = atom("_NET_SUPPORTING_WM_CHECK");
  impl->aName = atom("_NET_WM_NAME");
  impl->aUtf8 = atom("UTF8_STRING");
  impl->aWmState = atom("WM_STATE");
  return std::unique_ptr<X11OfficeDisplay>(new X11OfficeDisplay(std::move(impl)));
}

X11OfficeDisplay::X11OfficeDisplay(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
X11OfficeDisplay::~X11OfficeDisplay() = default;

int X11OfficeDisplay::fd() const { return ConnectionNumber(d->dpy); }

std::optional<std::uint64_t> X11OfficeDisplay::findMainWindow(const std::string& className) {
  const auto list = d->clients();
  if (!list) return std::nullopt;
  for (Window w : *list) {
    if (d->windowClass(w) != className) continue;
    if (d->title(w).empty()) continue;
    // Dialogs share the class and have titles too.
    if (!d->documentWindow(w)) continue;
    return std::uint64_t{w};
  }
  return std::uint64_t{0};
}

bool X11OfficeDisplay::anyWindowOfClass(const std::string& className) {
  const auto list = d->clients();
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [&](Window w) { return d->windowClass(w) == className; });
}

std::string X11OfficeDisplay::windowClass(std::uint64_t w) { return w ? d->windowClass(w) : std::string(); }
std::string X11OfficeDisplay::windowTitle(std::uint64_t w) { return w ? d->title(w) : std::string(); }

bool X11OfficeDisplay::isVisible(std::uint64_t w) {
  if (!w) return false;
  if (d->managed()) {
    const auto wm = d->cardinals(w, d->aWmState, 2);
    return !wm.empty() && (wm[0] == NormalState || wm[0] == IconicState);
  }
  XWindowAttributes a;
  return XGetWindowAttributes(d->dpy, w, &a) && a.map_state == IsViewable;
}

bool X11OfficeDisplay::isMinimized(std::uint64_t w) {
  if (!w) return false;
  const StateBits s = d->state(w);
  return s.hidden || s.iconic;
}

bool X11OfficeDisplay::isMaximized(std::uint64_t w) {
  if (!w) return false;
  const StateBits s = d->state(w);
  // Full screen covers the panel just as maximised does, and more.
  return s.maxV || s.maxH || s.fullScreen;
}

std::optional<Rect> X11OfficeDisplay::outerRect(std::uint64_t w) {
  if (!w) return std::nullopt;
  return d->outerRect(w);
}

bool X11OfficeDisplay::place(std::uint64_t w, const Rect& outer) {
  if (!w || outer.empty() || !d->documentWindow(w)) return false;
  ++d->suppress;
  struct Done {
    Impl* d;
    Window w;
    ~Done() { d->endOwnChange(w); }
  } done{d.get(), static_cast<Window>(w)};
  d->select(w);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d->dpy, w, &a)) return false;
  const bool wm = d->managed();
  // Notifications of earlier changes must not pass for answers to ours.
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
      d->sendRootMessage(w, d->aMoveResize, flags, client.left, client.top, client.width, client.height);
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
    if (d->waitUntil(confirmMs, [&] { return d->configureSeen != seen && placed(); })) break;
  }
  const auto final = d->outerRect(w);
  if (!final || !(*final == outer)) return false;
  d->placedWindow = w;
  d->placedRect = outer;
  return true;
}

bool X11OfficeDisplay::unmaximize(std::uint64_t w) {
  // Done once the window has its normal geometry back, not just the state:
  // a late move would pass for one of the candidate's.
  const auto maximised = d->outerRect(w);
  if (d->state(w).fullScreen)
    d->sendRootMessage(w, d->aState, kStateRemove, static_cast<long>(d->aFullScreen), 0, kSourcePager, 0);
  d->sendRootMessage(w, d->aState, kStateRemove, static_cast<long>(d->aMaxV), static_cast<long>(d->aMaxH),
                     kSourcePager, 0);
  d->waitUntil(confirmMs, [&] { return !isMaximized(w) && d->outerRect(w) != maximised; });
  d->settle(confirmMs);
  return !isMaximized(w);
}

bool X11OfficeDisplay::restore(std::uint64_t w) {
  if (!w || !d->documentWindow(w)) return false;
  ++d->suppress;
  struct Done {
    Impl* d;
    Window w;
    ~Done() { d->endOwnChange(w); }
  } done{d.get(), static_cast<Window>(w)};
  d->select(w);
  if (isMinimized(w)) {
    if (d->managed()) {
      d->sendRootMessage(w, d->aActive, kSourcePager, CurrentTime, 0, 0, 0);
    } else {
      XMapWindow(d->dpy, w);
      XFlush(d->dpy);
    }
    d->waitUntil(restoreMs, [&] { return !isMinimized(w); });
    // The window manager animates the frame back into place; its geometry
    // means nothing until that is over.
    d->settle(confirmMs);
  }
  if (isMaximized(w)) unmaximize(w);
  const bool restored = !isMinimized(w) && !isMaximized(w);
  if (restored) {
    if (const auto r = d->outerRect(w)) {
      d->placedWindow = w;
      d->placedRect = *r;
    }
  }
  return restored;
}

void X11OfficeDisplay::activate(std::uint64_t w) {
  if (!w) return;
  if (d->managed()) {
    d->sendRootMessage(w, d->aActive, kSourcePager, CurrentTime, 0, 0, 0);
    return;
  }
  XRaiseWindow(d->dpy, w);
  XSetInputFocus(d->dpy, w, RevertToParent, CurrentTime);
  XFlush(d->dpy);
}

std::uint64_t X11OfficeDisplay::activeWindow() {
  if (d->managed()) {
    const auto v = d->cardinals(d->root, d->aActive, 1);
    const Window a = v.empty() ? 0 : static_cast<Window>(v[0]);
    d->observeActive(a);
    return a;
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d->dpy, &focus, &revert);
  if (focus == None || focus == PointerRoot) return 0;
  return d->topLevel(focus);
}

bool X11OfficeDisplay::managed() { return d->managed(); }

void X11OfficeDisplay::watch(const std::string& className) {
  d->cls = className;
  d->watching = true;
  d->reports.clear();
  d->moved.clear();
  XSelectInput(d->dpy, d->root, PropertyChangeMask);
  const auto v = d->cardinals(d->root, d->aActive, 1);
  d->lastActive = v.empty() ? 0 : static_cast<Window>(v[0]);
  d->lastActiveWasOffice = d->lastActive != 0 && d->windowClass(d->lastActive) == className;
  d->refreshWatched();
  XFlush(d->dpy);
}

void X11OfficeDisplay::unwatch() {
  d->watching = false;
  d->tracking = false;
  d->reports.clear();
  d->moved.clear();
}

void X11OfficeDisplay::setMoveTracking(bool on) {
  d->tracking = on;
  if (!on) d->moved.clear();
}

std::vector<X11OfficeReport> X11OfficeDisplay::takeReports() {
  d->drain();
  if (!d->moved.empty() && !d->pointerButtonDown()) {
    for (Window w : d->moved) {
      // Minimising, maximising and restoring move the window too; that is
      // reported as a change of state, not as a move.
      const auto changed = d->stateChangedAt.find(w);
      if (changed != d->stateChangedAt.end() && Clock::now() - changed->second < std::chrono::milliseconds(200))
        continue;
      if (isMinimized(w) || isMaximized(w)) continue;
      // The echo of our own placement is no move of the candidate's.
      if (w == d->placedWindow && d->outerRect(w) == std::optional<Rect>(d->placedRect)) continue;
      d->reports.push_back({X11OfficeReport::Kind::MovedOrSized, w, 0});
    }
    d->moved.clear();
  }
  std::vector<X11OfficeReport> out;
  out.swap(d->reports);
  return out;
}

bool X11OfficeDisplay::pendingMove() const { return !d->moved.empty(); }

bool X11OfficeDisplay::hasQueuedEvents() { return XEventsQueued(d->dpy, QueuedAlready) > 0; }

void X11OfficeDisplay::roundTrip() { XSync(d->dpy, False); }

}  // namespace kt
