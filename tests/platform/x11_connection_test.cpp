// Our own X connections on a bare X server: errors of our requests on windows
// that vanish are trapped, every other error still reaches the handler that
// was there before us.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11_error_trap.h"
#include "platform/x11_office_display.h"
#include "platform/x11_property.h"

namespace kt {
namespace {

int seenByPrevious = 0;
int recordError(Display*, XErrorEvent*) {
  ++seenByPrevious;
  return 0;
}

class X11Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) GTEST_SKIP() << "needs an X display";
    previous_ = XSetErrorHandler(recordError);
    seenByPrevious = 0;
  }
  void TearDown() override {
    if (!dpy_) return;
    XSetErrorHandler(previous_);
    XCloseDisplay(dpy_);
  }
  // A window id that names nothing any more.
  Window destroyedWindow() {
    const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    return w;
  }

  Display* dpy_ = nullptr;
  XErrorHandler previous_ = nullptr;
};

TEST_F(X11Connection, ErrorsOutsideOurRequestsReachThePreviousHandler) {
  const Window gone = destroyedWindow();
  {
    auto office = X11OfficeDisplay::open();
    ASSERT_TRUE(office);
    // Our own requests on the vanished window fail quietly.
    EXPECT_FALSE(office->isVisible(gone));
    EXPECT_FALSE(office->outerRect(gone));
    EXPECT_EQ(seenByPrevious, 0);
    // Someone else's failing request is not ours to swallow.
    XMapWindow(dpy_, gone);
    XSync(dpy_, False);
    EXPECT_EQ(seenByPrevious, 1);
  }
  XMapWindow(dpy_, gone);
  XSync(dpy_, False);
  EXPECT_EQ(seenByPrevious, 2);
}

TEST_F(X11Connection, ATrapTakesTheErrorsOfItsOwnRequests) {
  const Window gone = destroyedWindow();
  {
    X11ErrorTrap trap(dpy_);
    XMapWindow(dpy_, gone);
    EXPECT_EQ(trap.error(), BadWindow);
  }
  {
    X11ErrorTrap trap(dpy_);
    XMapWindow(dpy_, DefaultRootWindow(dpy_));
    EXPECT_EQ(trap.error(), Success);
  }
  {
    // Left without asking: the trap still waits for the answer.
    X11ErrorTrap trap(dpy_);
    XMapWindow(dpy_, gone);
  }
  XSync(dpy_, False);
  EXPECT_EQ(seenByPrevious, 0);
}

TEST_F(X11Connection, NestedTrapsEachTakeTheirOwnRequestsErrors) {
  const Window gone = destroyedWindow();
  X11ErrorTrap outer(dpy_);
  XMapWindow(dpy_, gone);  // answered only once the inner trap syncs
  {
    X11ErrorTrap inner(dpy_);
    XUnmapWindow(dpy_, DefaultRootWindow(dpy_));
    EXPECT_EQ(inner.error(), Success);
  }
  {
    X11ErrorTrap inner(dpy_);
    XUnmapWindow(dpy_, gone);
    EXPECT_EQ(inner.error(), BadWindow);
  }
  EXPECT_EQ(outer.error(), BadWindow);
  EXPECT_EQ(seenByPrevious, 0);
}

TEST_F(X11Connection, ARequestMadeBeforeTheTrapIsNotItsToSwallow) {
  const Window gone = destroyedWindow();
  XMapWindow(dpy_, gone);
  {
    X11ErrorTrap trap(dpy_);
    EXPECT_EQ(trap.error(), Success);
  }
  EXPECT_EQ(seenByPrevious, 1);
  // A trap on another connection takes nothing of this one's.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_TRUE(other);
  {
    X11ErrorTrap trap(other);
    XMapWindow(dpy_, gone);
    XSync(dpy_, False);
    EXPECT_EQ(trap.error(), Success);
  }
  XCloseDisplay(other);
  EXPECT_EQ(seenByPrevious, 2);
}

TEST_F(X11Connection, PropertiesReadAsTheirType) {
  const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 10, 10, 0, 0, 0);
  const auto atom = [&](const char* name) { return XInternAtom(dpy_, name, False); };
  const auto set32 = [&](const char* name, Atom type, std::vector<long> items) {
    XChangeProperty(dpy_, w, atom(name), type, 32, PropModeReplace, reinterpret_cast<unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
  };
  set32("KT_CARDINALS", XA_CARDINAL, {4, 5, 6, 7});
  set32("KT_ATOMS", XA_ATOM, {static_cast<long>(XA_STRING), static_cast<long>(XA_WINDOW)});
  set32("KT_WINDOWS", XA_WINDOW, {static_cast<long>(w)});
  const std::string title = "試験 answer";
  XChangeProperty(dpy_, w, atom("KT_TEXT"), atom("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));

  EXPECT_EQ(X11Property(dpy_, w, atom("KT_CARDINALS")).cardinals(), (std::vector<long>{4, 5, 6, 7}));
  EXPECT_EQ(X11Property(dpy_, w, atom("KT_CARDINALS"), XA_CARDINAL, 2).cardinals(), (std::vector<long>{4, 5}));
  EXPECT_EQ(X11Property(dpy_, w, atom("KT_CARDINALS")).cardinal(), 4);
  EXPECT_EQ(X11Property(dpy_, w, atom("KT_ATOMS"), XA_ATOM).atoms(), (std::vector<Atom>{XA_STRING, XA_WINDOW}));
  EXPECT_EQ(X11Property(dpy_, w, atom("KT_WINDOWS"), XA_WINDOW).windows(), (std::vector<Window>{w}));
  EXPECT_EQ(X11Property(dpy_, w, atom("KT_TEXT"), atom("UTF8_STRING")).text(), title);

  // Missing, of another type than asked for, or read as another shape: nothing.
  const X11Property missing(dpy_, w, atom("KT_NONE"));
  EXPECT_FALSE(missing.exists());
  EXPECT_EQ(missing.cardinal(-1), -1);
  const X11Property otherType(dpy_, w, atom("KT_CARDINALS"), XA_WINDOW);
  EXPECT_FALSE(otherType.exists());
  EXPECT_TRUE(otherType.windows().empty());
  EXPECT_TRUE(X11Property(dpy_, w, atom("KT_CARDINALS")).windows().empty());
  EXPECT_TRUE(X11Property(dpy_, w, atom("KT_CARDINALS")).text().empty());
  EXPECT_TRUE(X11Property(dpy_, w, atom("KT_TEXT")).cardinals().empty());
  XDestroyWindow(dpy_, w);

  // On a window that is gone, inside a trap.
  X11ErrorTrap trap(dpy_);
  EXPECT_FALSE(X11Property(dpy_, w, atom("KT_CARDINALS")).exists());
  EXPECT_EQ(trap.error(), BadWindow);
}

}  // namespace
}  // namespace kt
