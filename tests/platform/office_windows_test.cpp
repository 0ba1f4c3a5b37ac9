// The office windows seam against a real office under a real window manager.
// One office with a document of each module serves every test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <map>

#include "platform/office.h"
#include "platform/x11_office_display.h"
#include "real_office.h"
#include "x11_user.h"

using namespace std::chrono_literals;

namespace kt::test {
// Lets gtest print a ModuleInfo parameter by its window class in failure messages.
void PrintTo(const ModuleInfo& m, std::ostream* os) { *os << m.windowClass; }
namespace {

struct Session {
  WindowManager wm;
  RealOffice office;
  // Each module's main window is found once at environment setup and shared by every parameterised
  // test.
  std::map<Module, WindowId> windows;
};
Session* session = nullptr;

class OfficeSession : public ::testing::Environment {
 public:
  void SetUp() override {
    session = new Session;
    ASSERT_TRUE(session->wm.start()) << "openbox did not start";
    std::vector<std::filesystem::path> files;
    for (const auto& m : modules()) files.push_back(session->office.writeDocument(m));
    ASSERT_TRUE(session->office.open(files));
    auto windows = makeX11OfficeWindows();
    for (const auto& m : modules()) {
      WindowId w = 0;
      ASSERT_TRUE(waitUntil(
          [&] {
            // The id found is written through the capture, so it is still there once the wait
            // succeeds.
            w = windows->findMainWindow(m.windowClass).value_or(0);
            return w != 0;
          },
          90s))
          << m.windowClass << " window did not appear";
      session->windows[m.module] = w;
    }
  }
  void TearDown() override {
    session->office.kill();
    session->wm.stop();
    delete session;
  }
};

class OfficeWindowsTest : public ::testing::TestWithParam<ModuleInfo> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session);
    // at() throws for a module that has no recorded window.
    w = session->windows.at(GetParam().module);
    windows = makeX11OfficeWindows();
    ASSERT_TRUE(user.ok());
  }
  std::string cls() const { return GetParam().windowClass; }

  WindowId w = 0;
  std::unique_ptr<OfficeWindows> windows;
  X11User user;
};

TEST_P(OfficeWindowsTest, FindsTheDocumentWindowByItsExactClass) {
  EXPECT_EQ(windows->findMainWindow(cls()), w);
  EXPECT_EQ(windows->windowClass(w), cls());
  EXPECT_TRUE(windows->isVisible(w));
  EXPECT_TRUE(windows->anyWindowOfClass(cls()));
  // The class is compared exactly; the Windows class names match nothing.
  std::string upper = cls();
  // The classes start with a lowercase l, so changing it to 'L' gives a class that differs only in
  // case, and it must match nothing.
  upper[0] = 'L';
  EXPECT_EQ(windows->findMainWindow(upper), WindowId{0});
  EXPECT_FALSE(windows->anyWindowOfClass(upper));
  EXPECT_EQ(windows->findMainWindow("XLMAIN"), WindowId{0});
  // Window 0 has an empty class.
  EXPECT_EQ(windows->windowClass(0), "");
}

TEST_P(OfficeWindowsTest, PlacesTheOuterRectangleExactlyAlsoFromMaximised) {
  // Beside a panel at the left of a 1920×1040 work area, then a smaller room.
  const Rect beside{362, 0, 1558, 1040};
  const Rect other{400, 80, 1100, 700};
  ASSERT_TRUE(windows->place(w, beside));
  EXPECT_EQ(windows->outerRect(w), beside);
  ASSERT_TRUE(windows->place(w, other));
  EXPECT_EQ(windows->outerRect(w), other);
  // Placing where it already is needs no answer from the window manager.
  EXPECT_TRUE(windows->place(w, other));

  user.maximize(w);
  // Waits until maximising has really changed the rectangle, so the next place starts from the
  // maximised state.
  ASSERT_TRUE(waitUntil([&] { return windows->outerRect(w) != std::optional<Rect>(other); }, 5s));
  ASSERT_TRUE(windows->place(w, beside));
  EXPECT_EQ(windows->outerRect(w), beside);
  // The frame is that of a normal window again, not the maximised one's.
  auto x = X11OfficeDisplay::open();
  EXPECT_FALSE(x->isMaximized(w));
}

TEST_P(OfficeWindowsTest, ReportsMovesOnlyWhileTrackingAndNotItsOwnPlacement) {
  ASSERT_TRUE(windows->place(w, {362, 0, 1558, 1040}));
  QSignalSpy moved(windows.get(), &OfficeWindows::movedOrSized);
  windows->startWatch(cls());
  windows->setMoveTracking(true);

  ASSERT_TRUE(windows->place(w, {500, 0, 1420, 1040}));
  // Our own placement with tracking on must stay silent for 300 ms.
  EXPECT_FALSE(waitUntil([&] { return moved.count() > 0; }, 300ms)) << "our own placement was reported as a move";
  moved.clear();
  user.moveClient(w, {700, 100, 900, 600});
  ASSERT_TRUE(waitUntil([&] { return moved.count() > 0; }, 5s)) << "a move by the user was not reported";
  EXPECT_EQ(moved.at(0).at(0).value<WindowId>(), w);
  const auto r = windows->outerRect(w);
  ASSERT_TRUE(r);
  // The outer rectangle is the client's where the user put it, plus a thin frame.
  EXPECT_TRUE(r->encloses({700, 100, 900, 600}));
  // The frame adds less than 40 px of width and 60 px of height to the client.
  EXPECT_LT(r->width, 900 + 40);
  EXPECT_LT(r->height, 600 + 60);

  // After our own placement back, the window's echo is no report either.
  moved.clear();
  ASSERT_TRUE(windows->place(w, {362, 0, 1558, 1040}));
  windows->setMoveTracking(false);
  user.moveClient(w, {600, 50, 1000, 700});
  // With tracking off, a user move must stay silent for 700 ms.
  EXPECT_FALSE(waitUntil([&] { return moved.count() > 0; }, 700ms)) << "reported with tracking off";
  windows->stopWatch();
}

TEST_P(OfficeWindowsTest, ReportsMinimiseAndMaximiseAndRestores) {
  QSignalSpy changed(windows.get(), &OfficeWindows::minMaxChanged);
  windows->startWatch(cls());

  user.minimize(w);
  ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }, 5s)) << "minimise not reported";
  EXPECT_TRUE(windows->isMinimized(w));
  EXPECT_TRUE(windows->isVisible(w)) << "a minimised window still counts as visible";
  changed.clear();
  ASSERT_TRUE(windows->restore(w));
  EXPECT_FALSE(windows->isMinimized(w));
  // Restoring is ours: not reported back as a change of the candidate's.
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 0);

  user.maximize(w);
  ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }, 5s)) << "maximise not reported";
  ASSERT_TRUE(windows->restore(w));
  auto x = X11OfficeDisplay::open();
  EXPECT_FALSE(x->isMaximized(w));
  windows->stopWatch();

  // Without a watch nothing is reported.
  changed.clear();
  user.maximize(w);
  // After stopWatch, even the user's maximise must stay silent for 500 ms.
  EXPECT_FALSE(waitUntil([&] { return changed.count() > 0; }, 500ms));
  ASSERT_TRUE(windows->restore(w));
}

TEST_P(OfficeWindowsTest, ActivationStartsANewEpisodeEachTimeTheOfficeIsEntered) {
  const WindowId other = user.createWindow("kt-test-panel", "panel");
  ASSERT_TRUE(waitUntil([&] { return windows->isVisible(other); }, 5s));
  QSignalSpy activated(windows.get(), &OfficeWindows::activated);
  windows->startWatch(cls());

  std::vector<quint64> episodes;
  // Each round leaves to the other window and comes back. The signal carries the window first and
  // the episode second, and the two episodes must differ.
  for (int round = 0; round < 2; ++round) {
    windows->activate(other);
    ASSERT_TRUE(waitUntil([&] { return windows->activeWindow() == other; }, 5s));
    windows->activate(w);
    ASSERT_TRUE(waitUntil([&] { return activated.count() > round; }, 5s)) << "activation not reported";
    EXPECT_EQ(windows->activeWindow(), w);
    EXPECT_EQ(activated.last().at(0).value<WindowId>(), w);
    episodes.push_back(activated.last().at(1).value<quint64>());
  }
  EXPECT_NE(episodes[0], episodes[1]);
  // Another program's window never reports.
  windows->activate(other);
  ASSERT_TRUE(waitUntil([&] { return windows->activeWindow() == other; }, 5s));
  QCoreApplication::processEvents();
  // Still two: activating another program's window added nothing.
  EXPECT_EQ(activated.count(), 2);
  windows->stopWatch();
  user.destroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(Modules, OfficeWindowsTest, ::testing::ValuesIn(modules()),
                         [](const auto& info) { return std::string(info.param.windowClass).substr(12); });

}  // namespace
}  // namespace kt::test

int main(int argc, char** argv) {
  // Created before any test, so Qt objects have an application and processEvents has events to
  // serve.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kt::test::OfficeSession);
  return RUN_ALL_TESTS();
}
