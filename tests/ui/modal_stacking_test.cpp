// Where the window manager stacks a modal screen against its owner and the
// other topmost screens of the program (openbox on the test's display, read
// back from the manager's stacking list): the screen the candidate has to
// answer must never stand under a screen it blocks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <algorithm>

#include "../support/test_app.h"
#include "app/x11_window_check.h"
#include "ui/base_screen.h"
#include "platform/x11_office_display.h"

// After Qt: the X11 headers define macros Qt's names use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11_property.h"

namespace kt {
namespace {

Display* xdisplay() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

// The managed windows, bottom first, as the window manager stacks them.
std::vector<unsigned long> stacking() {
  Display* d = xdisplay();
  const auto windows =
      X11Property(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW).windows();
  return std::vector<unsigned long>(windows.begin(), windows.end());
}

bool windowManagerUp() {
  static const auto x = X11OfficeDisplay::open();
  return x && x->managed();
}

bool placed(QWidget* w) {
  const QRect g = w->geometry();
  return w->windowHandle() && w->windowHandle()->isExposed() &&
         x11WindowPlaced(static_cast<unsigned long>(w->winId()), g.x(), g.y(), g.width(), g.height());
}

bool waitFor(const std::function<bool()>& cond, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QTest::qWait(10);
  }
  return true;
}

class Openbox : public ::testing::Environment {
 public:
  void SetUp() override {
    test::testApp();
    openbox_ = new QProcess(qApp);
    openbox_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(openbox_->waitForStarted(10000)) << "openbox cannot be started";
    QElapsedTimer t;
    t.start();
    while (!windowManagerUp() && t.elapsed() < 10000) QTest::qWait(20);
    ASSERT_TRUE(windowManagerUp()) << "no window manager on the display";
    // The manager names itself before it takes new windows: a window mapped
    // in between stays unmanaged. Up once a probe window gets its frame.
    QWidget probe;
    probe.setGeometry(600, 600, 50, 50);
    bool managed = false;
    while (!managed && t.elapsed() < 10000) {
      probe.show();
      managed = waitFor([&] { return placed(&probe); }, 500);
      probe.hide();
    }
    ASSERT_TRUE(managed) << "the window manager does not manage new windows";
  }
  void TearDown() override {
    openbox_->terminate();
    openbox_->waitForFinished(10000);
  }

 private:
  QProcess* openbox_ = nullptr;
};
const auto* const openbox = ::testing::AddGlobalTestEnvironment(new Openbox);

// A topmost modal screen like every one of the exam, brought to the front when shown.
class Screen : public KtDialog {
 public:
  Screen(const char* name, QWidget* owner, QRect where) : KtDialog(owner) {
    setUpTopmostModal(QString::fromLatin1(name));
    setGeometry(where);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    KtDialog::showEvent(e);
    ForceForeground(this);
  }
};

// Whether upper stands above lower in the window manager's stacking.
bool above(QWidget* upper, QWidget* lower) {
  const auto list = stacking();
  const auto u = std::find(list.begin(), list.end(), static_cast<unsigned long>(upper->winId()));
  const auto l = std::find(list.begin(), list.end(), static_cast<unsigned long>(lower->winId()));
  return u != list.end() && l != list.end() && u > l;
}

struct Stackings {
  int changes = 0;
  int inverted = 0;  // the modal listed, but under one of the others
};
// Every stacking the window manager announces while act() takes effect, not
// only the last: the candidate may click while a window stands wrongly.
Stackings stackingsDuring(const std::function<void()>& act, QWidget* modal, std::vector<QWidget*> below) {
  Display* d = xdisplay();
  XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  const Atom list = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
  XSync(d, True);
  act();
  Stackings seen;
  QElapsedTimer quiet;
  quiet.start();
  // Until the manager has said nothing for a while (it answers within milliseconds).
  while (quiet.elapsed() < 300) {
    QTest::qWait(5);
    while (XPending(d) > 0) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != PropertyNotify || ev.xproperty.atom != list) continue;
      ++seen.changes;
      quiet.restart();
      const auto now = stacking();
      const auto m = std::find(now.begin(), now.end(), static_cast<unsigned long>(modal->winId()));
      if (m == now.end()) continue;
      for (QWidget* other : below) {
        const auto o = std::find(now.begin(), now.end(), static_cast<unsigned long>(other->winId()));
        if (o != now.end() && o > m) ++seen.inverted;
      }
    }
  }
  return seen;
}

class ModalStacking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(windowManagerUp());
    panel_ = std::make_unique<Screen>("frmKTMainZ", nullptr, QRect(0, 0, 365, 1040));
    panel_->setModal(false);
    panel_->show();
    ASSERT_TRUE(waitFor([&] { return placed(panel_.get()); }));
  }
  void TearDown() override {
    if (testing::Test::HasFailure()) std::fprintf(stderr, "%s", x11StackingOrder().c_str());
  }
  std::unique_ptr<Screen> panel_;
};

TEST_F(ModalStacking, AModalOpenedBeforeItsOwnerIsPlacedStandsAboveItAndThePanel) {
  // The answer status screen and, at once, its end confirmation: the owner's
  // map and activation reach the window manager after the modal's.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    Screen owner("frmKTKT0020", panel_.get(), QRect(298, 116, 771, 536));
    owner.open();
    Screen modal("frmKTZE0010", &owner, QRect(423, 286, 520, 196));
    modal.open();
    ASSERT_TRUE(waitFor([&] { return placed(&owner) && placed(&modal); }));
    EXPECT_TRUE(waitFor([&] { return above(&modal, &owner) && above(&modal, panel_.get()); }))
        << x11StackingOrder();
    modal.close();
    owner.close();
  }
}

TEST_F(ModalStacking, BringingTheOwnerOrThePanelForwardKeepsTheModalOnTop) {
  Screen owner("frmKTKT0020", panel_.get(), QRect(298, 116, 771, 536));
  owner.open();
  ASSERT_TRUE(waitFor([&] { return placed(&owner); }));
  Screen modal("frmKTZE0010", &owner, QRect(423, 286, 520, 196));
  modal.open();
  ASSERT_TRUE(waitFor([&] { return placed(&modal) && above(&modal, &owner); }));
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"owner raised", [&] { owner.raise(); }},
      {"owner to the foreground", [&] { ForceForeground(&owner); }},
      {"owner shown again", [&] { owner.show(); owner.activateWindow(); }},
      {"panel to the foreground", [&] { ForceForeground(panel_.get()); }},
      {"panel raised", [&] { panel_->raise(); }},
  };
  for (const auto& [what, move] : moves) {
    SCOPED_TRACE(what);
    const Stackings seen = stackingsDuring(move, &modal, {&owner, panel_.get()});
    EXPECT_EQ(seen.inverted, 0) << "of " << seen.changes << " stackings\n" << x11StackingOrder();
    EXPECT_TRUE(above(&modal, &owner) && above(&modal, panel_.get())) << x11StackingOrder();
  }
}

TEST_F(ModalStacking, AModalOpenedOverItsFocusedOwnerNeverStandsUnderIt) {
  // The candidate works in the owner, then a click there opens the modal.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    Screen owner("frmKTKT0020", panel_.get(), QRect(298, 116, 771, 536));
    owner.open();
    ASSERT_TRUE(waitFor([&] { return placed(&owner) && QApplication::activeWindow() == &owner; }));
    Screen modal("frmKTZE0010", &owner, QRect(423, 286, 520, 196));
    const Stackings seen = stackingsDuring([&] { modal.open(); }, &modal, {&owner, panel_.get()});
    EXPECT_GT(seen.changes, 0);
    EXPECT_EQ(seen.inverted, 0) << "of " << seen.changes << " stackings\n" << x11StackingOrder();
    ASSERT_TRUE(waitFor([&] { return placed(&modal); }));
    modal.close();
    owner.close();
  }
}

}  // namespace
}  // namespace kt
