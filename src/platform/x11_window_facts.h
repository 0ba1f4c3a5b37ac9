#pragma once
// What our X connections ask about any top-level window, the same way
// everywhere. Include only from files without Qt: the X11 headers define
// macros Qt uses.
#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace kt {

// _NET_WM_NAME, or WM_NAME for a window without it.
std::string x11WindowTitle(Display* dpy, Window w);
// The class part of WM_CLASS.
std::string x11WindowClass(Display* dpy, Window w);
// Whether a window manager runs: its _NET_SUPPORTING_WM_CHECK window exists
// and names itself (one that went away can leave the root's property behind).
bool x11WindowManagerRuns(Display* dpy);
// The window's ancestor just below the root: its frame under a window
// manager, the window itself without one; 0 when it is gone.
Window x11TopLevel(Display* dpy, Window w);
// Whether a pointer button is held down now (also while a window manager
// has grabbed the pointer); nullopt when the server does not say.
std::optional<bool> x11ButtonHeld(Display* dpy);
// A client message to the window manager about w (EWMH requests).
void x11SendRootMessage(Display* dpy, Window w, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0,
                        long l4 = 0);

}  // namespace kt
