// The office windows through our own X connection, against stand-in windows
// of a class of their own under openbox: found, placed, restored and watched
// as the office's would be.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>

#include "platform/x11_office_display.h"
#include "platform/x11_property.h"
#include "platform/x11_window_facts.h"

extern char** environ;

namespace kt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(5);
const char* const kClass = "KtOfficeStandIn";

int errorsSeen = 0;
int countError(Display*, XErrorEvent*) {
  ++errorsSeen;
  return 0;
}

// Waits for cond, woken by the events of the test's own connection, with a
// time limit.
bool waitFor(Display* dpy, const std::function<bool()>& cond) {
  const auto deadline = Clock::now() + kLimit;
  for (;;) {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
    }
    if (cond()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

// Reads the reports of the watch until one of kind comes, with a time limit.
std::optional<OfficeWindowReport> waitForReport(X11OfficeDisplay& x, OfficeWindowReport::Kind kind) {
  const auto deadline = Clock::now() + kLimit;
  for (;;) {
    for (const auto& r : x.takeReports())
      if (r.kind == kind) return r;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{x.fd(), POLLIN, 0};
    if (!x.hasQueuedEvents()) poll(&p, 1, static_cast<int>(left));
  }
}

class Openbox : public ::testing::Environment {
 public:
  void SetUp() override {
    dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    // openbox names itself before it takes new windows: a window mapped in
    // between stays unmanaged. Ready once its start-up command has run.
    const Window root = DefaultRootWindow(dpy);
    const Atom ready = XInternAtom(dpy, "KT_TEST_OPENBOX_READY", False);
    XDeleteProperty(dpy, root, ready);  // left by an earlier run on this display
    XSelectInput(dpy, root, PropertyChangeMask);
    XSync(dpy, False);
    char arg0[] = "openbox", arg1[] = "--sm-disable", arg2[] = "--startup",
         arg3[] = "xprop -root -f KT_TEST_OPENBOX_READY 32c -set KT_TEST_OPENBOX_READY 1";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    if (posix_spawnp(&pid, "openbox", nullptr, nullptr, argv, environ) != 0) pid = 0;
    up = pid && waitFor(dpy, [&] { return X11Property(dpy, root, ready).exists() && x11WindowManagerRuns(dpy); });
  }
  void TearDown() override {
    if (pid) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (dpy) XCloseDisplay(dpy);
  }
  Display* dpy = nullptr;
  pid_t pid = 0;
  bool up = false;
};
Openbox* openbox = nullptr;

class X11OfficeDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!openbox->up) GTEST_SKIP() << "needs an X display with openbox";
    dpy_ = openbox->dpy;
    x_ = X11OfficeDisplay::open();
    ASSERT_TRUE(x_);
    previous_ = XSetErrorHandler(countError);
    errorsSeen = 0;
  }
  void TearDown() override {
    if (!dpy_) return;
    for (Window w : made_) XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
  }

  // A managed top-level window of the stand-in's class; a dialog when owner is set.
  Window makeWindow(const char* title, Window owner = 0, const char* cls = kClass) {
    const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 100, 100, 400, 300, 0, 0, 0xffffff);
    XClassHint hint{const_cast<char*>("standin"), const_cast<char*>(cls)};
    XSetClassHint(dpy_, w, &hint);
    XStoreName(dpy_, w, title);
    if (owner) XSetTransientForHint(dpy_, w, owner);
    XSelectInput(dpy_, w, PropertyChangeMask | StructureNotifyMask);
    XMapWindow(dpy_, w);
    made_.push_back(w);
    EXPECT_TRUE(waitFor(dpy_, [&] { return x_->isVisible(w) && x_->outerRect(w).has_value(); }))
        << title << " visible " << x_->isVisible(w) << " rect " << x_->outerRect(w).has_value();
    return w;
  }

  Display* dpy_ = nullptr;
  std::unique_ptr<X11OfficeDisplay> x_;
  XErrorHandler previous_ = nullptr;
  std::vector<Window> made_;
};

TEST_F(X11OfficeDisplayTest, FindsTheDocumentWindowAndNotItsDialog) {
  const Window doc = makeWindow("Document");
  makeWindow("Dialog", doc);  // on top, same class, has a title
  EXPECT_EQ(x_->findMainWindow(kClass), std::optional<std::uint64_t>(doc));
  EXPECT_EQ(x11WindowTitle(dpy_, doc), "Document");
  EXPECT_EQ(x_->windowClass(doc), kClass);
  EXPECT_EQ(x_->findMainWindow("NoSuchClass"), std::optional<std::uint64_t>(0));
}

TEST_F(X11OfficeDisplayTest, PlacesAndRestoresAndReportsOnlyTheUsersChanges) {
  const Window doc = makeWindow("Document");
  // Another program in front when the watch starts: the office coming to the front is then reported.
  const Window other = makeWindow("Other", 0, "KtOtherProgram");
  x_->activate(other);
  const Atom active = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
  ASSERT_TRUE(waitFor(dpy_, [&] {
    return X11Property(dpy_, DefaultRootWindow(dpy_), active, XA_WINDOW, 1).cardinal() == static_cast<long>(other);
  }));
  x_->watch(kClass);
  x_->setMoveTracking(true);

  x_->activate(doc);
  const auto activated = waitForReport(*x_, OfficeWindowReport::Kind::Activated);
  ASSERT_TRUE(activated);
  EXPECT_EQ(activated->window, doc);

  const Rect at{300, 200, 700, 500};
  ASSERT_TRUE(x_->place(doc, at));
  EXPECT_EQ(x_->outerRect(doc), std::optional<Rect>(at));
  x_->roundTrip();
  for (const auto& r : x_->takeReports()) EXPECT_NE(r.kind, OfficeWindowReport::Kind::MovedOrSized) << "our own";

  // The user (another client) moves it.
  const Atom moveResize = XInternAtom(dpy_, "_NET_MOVERESIZE_WINDOW", False);
  x11SendRootMessage(dpy_, doc, moveResize, 10 | (0x3 << 8) | (2 << 12), 350, 260);
  const auto moved = waitForReport(*x_, OfficeWindowReport::Kind::MovedOrSized);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->window, doc);

  // The user minimises it (ICCCM: a pager asks for the iconic state).
  x11SendRootMessage(dpy_, doc, XInternAtom(dpy_, "WM_CHANGE_STATE", False), IconicState);
  ASSERT_TRUE(waitForReport(*x_, OfficeWindowReport::Kind::MinMaxChanged));
  EXPECT_TRUE(x_->isMinimized(doc));
  ASSERT_TRUE(x_->restore(doc));
  EXPECT_FALSE(x_->isMinimized(doc));
  x_->roundTrip();
  for (const auto& r : x_->takeReports()) EXPECT_NE(r.kind, OfficeWindowReport::Kind::MinMaxChanged) << "our own";
  x_->unwatch();
  EXPECT_EQ(errorsSeen, 0);
}

TEST_F(X11OfficeDisplayTest, AWindowThatIsGoneFailsQuietly) {
  const Window doc = makeWindow("Document");
  x_->watch(kClass);
  XDestroyWindow(dpy_, doc);
  made_.clear();
  XSync(dpy_, False);
  EXPECT_FALSE(x_->isVisible(doc));
  EXPECT_FALSE(x_->outerRect(doc));
  EXPECT_FALSE(x_->place(doc, {0, 0, 400, 300}));
  x_->activate(doc);
  x_->takeReports();
  EXPECT_EQ(errorsSeen, 0) << "errors of our own requests reached the handler before ours";
}

}  // namespace
}  // namespace kt

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kt::openbox = new kt::Openbox;
  ::testing::AddGlobalTestEnvironment(kt::openbox);
  return RUN_ALL_TESTS();
}
