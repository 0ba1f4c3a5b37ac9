// The side panel's office control with the real seams: a real office of each
// module under openbox, found, version-checked, placed beside the panel,
// followed when the candidate moves, maximises or minimises it, and closed
// after a version mismatch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <set>

#include <signal.h>

#include <QElapsedTimer>

#include "../support/test_support.h"
#include "../practical/office_support.h"
#include "platform/office_profile.h"
#include "platform/x11_office_display.h"
#include "practical/office/office_placement.h"
#include "practical/office/office_screens.h"
#include "real_office.h"
#include "uno_test_actions.h"
#include "widgets/rounded_button.h"
#include "x11_user.h"

using namespace std::chrono_literals;

namespace kt::practical {
namespace {

using kt::test::changeDocument;
using kt::test::connectionTo;
using kt::test::ModuleInfo;
using kt::test::openDialog;
using kt::test::modules;
using kt::test::RealOffice;
using kt::test::waitUntil;
using kt::test::WindowManager;
using kt::test::X11User;
using namespace test;

// One window manager and one office process are shared by every test in this binary. The
// environment's SetUp creates them and its TearDown deletes them.
struct Session {
  WindowManager wm;
  RealOffice office;
};
// Null until the environment's SetUp runs. The fixture's members read the office's pipe and
// profile through it.
Session* session = nullptr;

class OfficeSession : public ::testing::Environment {
 public:
  void SetUp() override {
    kt::test::testApp();
    session = new Session;
    ASSERT_TRUE(session->wm.start());
    std::vector<std::filesystem::path> files;
    // One document is written per module, and all of them are opened in the same office.
    for (const auto& m : modules()) files.push_back(session->office.writeDocument(m));
    ASSERT_TRUE(session->office.open(files));
    auto windows = makeX11OfficeWindows();
    auto automation = makeUnoOfficeAutomation(connectionTo(session->office.pipe()));
    // Waits up to 90 s for each module's main window, then up to 60 s for Calc to answer
    // automation. Every test therefore starts with all windows present and the office reachable.
    for (const auto& m : modules())
      ASSERT_TRUE(waitUntil([&] { return windows->findMainWindow(m.windowClass).value_or(0) != 0; }, 90s));
    ASSERT_TRUE(waitUntil([&] { return automation->reachable(OfficeApp::Calc); }, 60s));
  }
  void TearDown() override {
    session->office.kill();
    session->wm.stop();
    delete session;
  }
};

class OfficeControlReal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session);
    // A window of another program, used to take the focus away from the office so that coming back
    // counts as entering it.
    other_ = user_.createWindow("kt-test-other", "other");
  }
  void TearDown() override { user_.destroyWindow(other_); }

  // The exam set up for module m, requiring version.
  void examFor(const ModuleInfo& m, const std::string& version) {
    writeOfficeExam(m.appSetting, m.windowClass);
    WriteIni("system/system.ini", "基本情報", "APPVERチェック文字", false, version);
  }
  // The candidate comes back to the office window from another program.
  void enterOffice(WindowId w) {
    // Waiting until the other window is really active first makes the activation of w a fresh
    // arrival at the office. Otherwise it could be a repeat with the office already in front.
    windows_->activate(other_);
    ASSERT_TRUE(waitUntil([&] { return windows_->activeWindow() == other_; }, 5s));
    windows_->activate(w);
  }
  std::optional<Rect> besidePanel() {
    return officeRectangle(readLayoutState(kPart), panel_.model, panel_.d, kWorkArea);
  }
  bool placedBesidePanel(WindowId w) {
    // Polls for up to 10 s, because placement follows activation and the version check
    // asynchronously.
    return waitUntil([&] { return windows_->outerRect(w) == besidePanel(); }, 10s);
  }
  // Answers every version notice with its button; counts them.
  void answerNotices() {
    // The timer is parented to the panel widget, so it lives as long as the fixture's panel, and
    // it polls every 10 ms.
    auto* poll = new QTimer(&panel_.widget);
    QObject::connect(poll, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        // Windows already in notices_ are skipped, so a notice that stays visible over several
        // polls is counted once.
        if (w->objectName() != QStringLiteral("frmKTTP0230") || !w->isVisible() || notices_.count(w)) continue;
        notices_.insert(w);
        QPointer<QWidget> notice(w);
        // The click is deferred by 50 ms. The QPointer turns it into nothing if the notice has
        // already been destroyed.
        QTimer::singleShot(50, [notice] {
          if (notice) notice->findChild<TplButton*>(QStringLiteral("CancelBtn"))->click();
        });
      }
    });
    poll->start(10);
  }

  AppFirst app_;
  kt::test::ScratchFolder folder_;
  X11User user_;
  WindowId other_ = 0;
  // Each test has its own X11 windows seam and its own automation connection to the shared office.
  std::unique_ptr<OfficeWindows> windows_ = makeX11OfficeWindows();
  std::unique_ptr<OfficeAutomation> automation_ =
      makeUnoOfficeAutomation(connectionTo(session->office.pipe(), session->office.profile()));
  PanelStandIn panel_;
  std::set<QWidget*> notices_;
};

TEST_F(OfficeControlReal, TheRequiredVersionPlacesEachModuleBesideThePanelAndFollowsIt) {
  // The exam requires exactly the installed version, so the check passes and no notice is
  // expected.
  const auto installed = installedOfficeVersion();
  ASSERT_TRUE(installed);
  for (const auto& m : modules()) {
    SCOPED_TRACE(m.windowClass);
    examFor(m, *installed);
    OfficeControl control(QString::fromLatin1(kPart), panel_, *windows_, *automation_);
    panel_.control = &control;
    answerNotices();
    const WindowId w = control.FindOfficeWindow();
    ASSERT_NE(w, 0u);
    control.startHook();

    enterOffice(w);
    EXPECT_TRUE(placedBesidePanel(w)) << "not placed beside the panel after the version check";
    // With the panel at its start width of 362, the office takes the rest of the 1920 × 1040 work
    // area: 1920 − 362 = 1558 wide.
    EXPECT_EQ(besidePanel(), (Rect{362, 0, 1558, 1040}));

    // The candidate drags the office window's left edge to the right: the
    // panel widens into the room and the office window fits beside it again.
    const PanelWindow before = panel_.model;
    // The client is put at x 800 with width 1000, leaving 800 px on its left.
    user_.moveClient(w, {800, 120, 1000, 700});
    EXPECT_TRUE(waitUntil(
        [&] { return panel_.model.bounds != before.bounds && windows_->outerRect(w) == besidePanel(); }, 10s))
        << "the panel did not follow the office window";
    // Worked: 1920 − 1000 − 2 + 3 = 921 px for the panel.
    EXPECT_EQ(panel_.model.bounds.width, 1920 - 1000 - 2 + 3) << "the panel takes the room the office window left";

    user_.maximize(w);
    ASSERT_TRUE(waitUntil([&] { return windows_->outerRect(w) == Rect{0, 0, 1920, 1080}; }, 10s)) << "not maximised";
    // After the candidate maximises it, the control puts it back beside the panel.
    EXPECT_TRUE(waitUntil([&] { return windows_->outerRect(w) == besidePanel(); }, 10s)) << "after maximising";
    user_.minimize(w);
    ASSERT_TRUE(waitUntil([&] { return windows_->isMinimized(w); }, 10s)) << "not minimised";
    // Minimising is undone too. The message reports the outer left, the width, the minimised flag
    // and the expected left, to tell the failure modes apart.
    EXPECT_TRUE(waitUntil([&] { return !windows_->isMinimized(w) && windows_->outerRect(w) == besidePanel(); }, 10s))
        << "after minimising " << windows_->outerRect(w)->left << "," << windows_->outerRect(w)->width << " min "
        << windows_->isMinimized(w) << " expected " << besidePanel()->left;
    EXPECT_TRUE(notices_.empty());
    control.stopHook();
    panel_.model = startedPanel(panel_.d, kWorkArea);
    panel_.applied = 0;
  }
}

TEST_F(OfficeControlReal, OverlappedModeLeavesTheOfficeWindowWhereTheCandidatePutsIt) {
  const ModuleInfo& m = modules()[0];
  examFor(m, *installedOfficeVersion());
  // Mode value 2 in setup.ini selects overlapped mode for this test.
  WriteIni("system/2/setup.ini", key::kSection, key::kMode, false, "2");
  OfficeControl control(QString::fromLatin1(kPart), panel_, *windows_, *automation_);
  panel_.control = &control;
  const WindowId w = control.FindOfficeWindow();
  ASSERT_NE(w, 0u);
  control.startHook();
  control.DllMoveSizeStop();
  user_.moveClient(w, {600, 150, 900, 600});
  // The outer rectangle includes the frame, so its left lies a few pixels left of the client's
  // 600. The wait accepts 591 to 599.
  ASSERT_TRUE(waitUntil([&] { return windows_->outerRect(w)->left < 600 && windows_->outerRect(w)->left > 590; }, 5s))
      << windows_->outerRect(w)->left << " min " << windows_->isMinimized(w);
  const auto putThere = windows_->outerRect(w);
  enterOffice(w);
  user_.maximize(w);
  // Waits until maximising has really changed the rectangle before restoring.
  ASSERT_TRUE(waitUntil([&] { return windows_->outerRect(w) != putThere; }, 5s));
  ASSERT_TRUE(windows_->restore(w));
  EXPECT_EQ(windows_->outerRect(w), putThere);
  // In side-by-side mode the control would move it beside the panel. Here it must stay put for 500
  // ms.
  EXPECT_FALSE(waitUntil([&] { return windows_->outerRect(w) != putThere; }, 500ms))
      << "moved in overlapped mode";
  control.stopHook();
}

TEST_F(OfficeControlReal, AStoppedOfficeKeepsThePanelAnsweringAndIsCheckedWhenItGoesOn) {
  const ModuleInfo& m = modules()[1];
  examFor(m, *installedOfficeVersion());
  OfficeControl control(QString::fromLatin1(kPart), panel_, *windows_, *automation_);
  panel_.control = &control;
  answerNotices();
  const WindowId w = control.FindOfficeWindow();
  ASSERT_NE(w, 0u);
  // Placed away from the panel, so a later placement beside it is observable.
  ASSERT_TRUE(windows_->place(w, {500, 100, 900, 700}));
  control.startHook();
  const pid_t pid = session->office.officePid();
  ASSERT_GT(pid, 0);

  // The panel's event loop keeps turning: the longest pause between two ticks.
  QTimer tick;
  QElapsedTimer sinceTick;
  qint64 longestPause = 0;
  // Each tick records the gap since the previous one. longestPause is the longest time the event
  // loop went without turning.
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, sinceTick.restart());
  });
  // Freezes the office process so its automation calls cannot answer while the candidate enters
  // it.
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  sinceTick.start();
  tick.start(50);
  enterOffice(w);
  // Retries run every second while the office is stopped.
  waitUntil([] { return false; }, 4s);
  ::kill(pid, SIGCONT);
  EXPECT_TRUE(placedBesidePanel(w)) << "not checked and placed once the office went on";
  tick.stop();
  // One call may hold it for its limit (3 s); a frozen panel would stand still for as long as the office.
  EXPECT_LT(longestPause, 3000 + 2000) << "the panel stood still longer than one call's limit";
  EXPECT_TRUE(notices_.empty());
  control.stopHook();
}

TEST_F(OfficeControlReal, TheEndConfirmationClosesAChangedDocumentWithoutSavingAlsoWithADialogOpen) {
  const ModuleInfo& m = modules()[0];
  examFor(m, *installedOfficeVersion());
  const std::string service = officeDocumentServiceFor(m.appSetting);
  const auto file = session->office.dir() / m.fileName;
  // The write time is kept to prove later that the document was not saved.
  const auto before = std::filesystem::last_write_time(file);
  const WindowId w = windows_->findMainWindow(m.windowClass).value_or(0);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(changeDocument(session->office.pipe(), service));
  // A changed document with a modal dialog open is the case the end confirmation must still close.
  ASSERT_TRUE(openDialog(session->office.pipe(), service));
  ASSERT_TRUE(waitUntil([&] { return user_.dialogOf(w) != 0; }, 20s)) << "no dialog opened";

  bool ended = false;
  // The script waits for the confirmation window frmKTZE0010 and presses its OkBtn while
  // runOfficeEndConfirmation runs. r names the failing script line.
  const ScenarioResult r = playBeside(QStringLiteral("wait frmKTZE0010\nclick OkBtn"), [&] {
    ended = runOfficeEndConfirmation(nullptr, QString::fromLatin1(kPart), *windows_, *automation_);
  });
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(waitUntil([&] { return !windows_->anyWindowOfClass(m.windowClass); }, 20s)) << "still open";
  EXPECT_EQ(std::filesystem::last_write_time(file), before) << "the document was saved";
  // The process must still run, because the other modules' documents are open in it.
  EXPECT_GT(session->office.officePid(), 0) << "quit with other documents open";
}

// Last: the office closes its document.
TEST_F(OfficeControlReal, AnotherVersionShowsTheNoticeOnceAndClosesTheOffice) {
  const ModuleInfo& m = modules()[2];
  // The exam requires 7.3, which the test expects to differ from the installed version.
  examFor(m, "7.3");
  OfficeControl control(QString::fromLatin1(kPart), panel_, *windows_, *automation_);
  panel_.control = &control;
  answerNotices();
  const WindowId w = control.FindOfficeWindow();
  ASSERT_NE(w, 0u);
  control.startHook();
  enterOffice(w);
  EXPECT_TRUE(waitUntil([&] { return !windows_->anyWindowOfClass(m.windowClass); }, 20s))
      << "the unchanged document was not closed";
  // Exactly one notice, even though polling runs all along and the office window is entered only
  // once.
  EXPECT_EQ(notices_.size(), 1u);
  control.stopHook();
}

}  // namespace
}  // namespace kt::practical

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kt::practical::OfficeSession);
  return RUN_ALL_TESTS();
}
