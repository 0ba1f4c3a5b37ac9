// The office control against a scripted office: finding its window, the
// version check with its retry and notice, the watch's reports and the office
// window kept beside the panel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <set>

#include "foundation/exam_folder.h"
#include "ui/message_dialog.h"
#include "office_support.h"
#include "widgets/rounded_button.h"

namespace kt::practical {
namespace {

using namespace test;
using kt::test::ScratchFolder;

// The id 7 also appears inside the expected call strings ("place 7 …", "activate 7"), so changing
// it means changing those strings too.
constexpr WindowId kWriter = 7;
// Compared by exact text against entries of windows_.calls, so a change to kWriter or to the
// layout breaks every count that uses it.
const std::string kPlacedBeside = "place 7 362,0,1558,1040";  // beside the start-up panel

// Every test starts with one writer window, a running office, the panel pointing at the control
// and message boxes recorded instead of shown.
class OfficeControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeOfficeExam();
    windows_.windows.push_back({kWriter, "libreoffice-writer", "文書1.odt - LibreOffice Writer", {100, 100, 800, 600}});
    automation_.running = true;
    panel_.control = &control_;
    // Each message box is answered at once with 1 and its text kept, so warnings can be counted
    // without a person clicking.
    setMessageBoxResponder([this](QMessageBox& box) {
      messages_.push_back(box.text().toStdString());
      return 1;
    });
  }
  // The responder is cleared so later tests get normal boxes again; poll_ is a QPointer, so the
  // delete is harmless when no poll was started.
  void TearDown() override {
    setMessageBoxResponder({});
    delete poll_;
  }

  // Mode "1" is the side-by-side mode the following test expects to be followed, and "2" the
  // overlapped one.
  void setMode(const char* mode) { WriteIni("system/2/setup.ini", key::kSection, key::kMode, false, mode); }
  std::size_t windowCalls(const std::string& what) const { return countOf(windows_.calls, what); }
  std::size_t automationCalls(const std::string& what) const { return countOf(automation_.calls, what); }

  // Answers every version notice that appears with its button; counts them.
  void answerNotices(std::function<void()> whileFirstIsOpen = {}) {
    delete poll_;
    auto* poll = new QTimer;
    poll_ = poll;
    QObject::connect(poll, &QTimer::timeout, [this, whileFirstIsOpen] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        // A notice stays visible for about 50 ms after it is seen, across several 10 ms ticks, so
        // seen_ keeps it from being answered twice.
        if (w->objectName() != QStringLiteral("frmKTTP0230") || !w->isVisible() || seen_.count(w)) continue;
        seen_.insert(w);
        // The notice may close and be deleted before the delayed click, and the QPointer turns the
        // click into a no-op then.
        QPointer<QWidget> notice(w);
        // The report comes from its own event, as a real one would.
        if (seen_.size() == 1 && whileFirstIsOpen) QTimer::singleShot(0, whileFirstIsOpen);
        QTimer::singleShot(50, [notice] {
          if (notice) notice->findChild<TplButton*>(QStringLiteral("CancelBtn"))->click();
        });
      }
    });
    // A 10 ms poll is needed because the notice runs modally inside the emit, so the test body
    // cannot reach it directly.
    poll->start(10);
  }

  // Declared first, so it is built before and destroyed after every other member.
  AppFirst app_;
  ScratchFolder folder_;
  FakeOfficeWindows windows_;
  FakeOfficeAutomation automation_;
  PanelStandIn panel_;
  // Declared after the fakes and the panel it is given, so they are constructed before it and
  // destroyed after it.
  OfficeControl control_{QString::fromLatin1(kPart), panel_, windows_, automation_};
  std::vector<std::string> messages_;
  // Held only for identity and never dereferenced, so dangling entries after a notice is deleted
  // are harmless.
  std::set<QWidget*> seen_;
  QPointer<QTimer> poll_;
};

TEST_F(OfficeControlTest, FindsTheWindowOfTheExactClassAndLogsWhenTheListCannotBeRead) {
  EXPECT_EQ(control_.FindOfficeWindow(), kWriter);
  EXPECT_EQ(windows_.calls.back(), "find libreoffice-writer");

  // Exam folders are prepared on case-insensitive systems; the class is not.
  WriteIni("system/system.ini", "基本情報", "APP検索名", false, "LibreOffice-Writer");
  EXPECT_EQ(control_.FindOfficeWindow(), 0u);
  emit windows_.activated(kWriter, 1);
  EXPECT_EQ(automationCalls("reach"), 0u);
  EXPECT_EQ(control_.CheckVersionLParam(), 0u);

  // With an unreadable window list the lookup also returns 0, and a line is appended to the exam's
  // log, compared as Shift-JIS bytes.
  windows_.listReadable = false;
  EXPECT_EQ(control_.FindOfficeWindow(), 0u);
  EXPECT_NE(kt::test::readBytes(folder_ / "system/2/log.txt").find(kt::test::sjis("KTMainZ：officeのハンドルを取得に失敗")),
            std::string::npos);
}

// The default version text passes the check: no notice, the window is placed and brought to front,
// and the episode number 1 is stored.
TEST_F(OfficeControlTest, TheRequiredVersionPlacesTheWindowWithoutANotice) {
  answerNotices();
  emit windows_.activated(kWriter, 1);
  EXPECT_TRUE(seen_.empty());
  EXPECT_GE(windowCalls(kPlacedBeside), 1u);
  EXPECT_EQ(windows_.active, kWriter);
  EXPECT_EQ(automationCalls("close-mismatch"), 0u);
  EXPECT_EQ(control_.CheckVersionLParam(), 1u);
}

TEST_F(OfficeControlTest, AnyOtherVersionTextShowsTheNoticeOnceAndClosesTheOffice) {
  // Each text is close to the required one (a trailing digit, an older minor, a leading space,
  // empty), so the test requires an exact comparison.
  for (const char* version : {"7.40", "7.3", " 7.4", ""}) {
    SCOPED_TRACE(version);
    // Fresh fakes each pass reset the call log and any state left by the previous close.
    automation_ = FakeOfficeAutomation{};
    automation_.running = true;
    automation_.versionText = version;
    windows_.calls.clear();
    seen_.clear();
    // A second activation while the notice is open must not bring a second one.
    answerNotices([this] { emit windows_.activated(kWriter, 99); });
    static quint64 episode = 1;
    emit windows_.activated(kWriter, ++episode);
    EXPECT_EQ(seen_.size(), 1u);
    EXPECT_EQ(automationCalls("close-mismatch"), 1u);
    EXPECT_EQ(automationCalls("version"), 1u);
    EXPECT_EQ(windowCalls(kPlacedBeside), 1u) << "the window is placed once, after the close";
    // The control's pointer to the notice must be cleared once the notice has closed.
    EXPECT_FALSE(control_.priKTTP0230Form);
  }
}

TEST_F(OfficeControlTest, AnUnreadableVersionDoesNothingAndSchedulesNoRetry) {
  // An empty optional means the office answered but gave no text; unlike an unreachable office, no
  // retry timer is started.
  automation_.versionText.reset();
  EXPECT_FALSE(control_.CheckOfficeVersion(kWriter));
  EXPECT_FALSE(control_.CheckTimer->isActive());
  EXPECT_EQ(windowCalls(kPlacedBeside), 0u);
}

TEST_F(OfficeControlTest, AnUnreachableOfficeIsRetriedEverySecondUntilItAnswers) {
  // An unreachable office arms a 1000 ms retry for kWriter; who gets the front depends on which
  // window was in front before.
  automation_.running = false;
  struct Case {
    const char* what;
    WindowId activeBefore;
    bool panelRaised;
  };
  // The office window in front gives the front to the panel; otherwise the office window gets it.
  for (const Case& c : {Case{"office in front", kWriter, true}, Case{"something else in front", 0, false}}) {
    SCOPED_TRACE(c.what);
    panel_.widget.hide();
    windows_.active = c.activeBefore;
    windows_.calls.clear();
    EXPECT_FALSE(control_.CheckOfficeVersion(kWriter));
    EXPECT_EQ(control_.CheckTimerHwnd, kWriter);
    EXPECT_TRUE(control_.CheckTimer->isActive());
    EXPECT_EQ(control_.CheckTimer->interval(), 1000);
    EXPECT_EQ(panel_.widget.isVisible(), c.panelRaised);
    EXPECT_EQ(windowCalls("activate 7"), c.panelRaised ? 0u : 1u);
  }
  EXPECT_EQ(control_.CheckVersionCnt(), 2);

  automation_.running = true;
  // qWaitFor lets the 1 s timer fire; with the office running again the retry places the window
  // and stops the timer.
  EXPECT_TRUE(QTest::qWaitFor([&] { return windowCalls(kPlacedBeside) > 0; }, 3000));
  EXPECT_FALSE(control_.CheckTimer->isActive());
  EXPECT_EQ(control_.CheckVersionCnt(), 2);
}

TEST_F(OfficeControlTest, ALongUnreachableOfficeWarnsOnceAndTheRetriesGoOn) {
  automation_.running = false;
  // Each retry moves the focus, so the watch reports a new activation every time.
  for (quint64 episode = 1; episode < kUnreachableWarningAfter + 5; ++episode) emit windows_.activated(kWriter, episode);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "LibreOffice Writerのバージョンチェック時にエラーが発生しました。申し訳ありませんが、LibreOffice Writerを再起動してください。");
  EXPECT_TRUE(control_.CheckTimer->isActive());
  EXPECT_EQ(control_.CheckVersionCnt(), 1);

  // Once the office has answered, it takes another full streak to warn again.
  automation_.running = true;
  emit windows_.activated(kWriter, 100);
  automation_.running = false;
  for (int i = 1; i < kUnreachableWarningAfter; ++i) control_.CheckOfficeVersion(kWriter);
  EXPECT_EQ(messages_.size(), 1u);
  control_.CheckOfficeVersion(kWriter);
  EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(OfficeControlTest, TheRetryEndsWhenTheOfficeWindowIsGone) {
  automation_.running = false;
  EXPECT_FALSE(control_.CheckOfficeVersion(kWriter));
  ASSERT_TRUE(control_.CheckTimer->isActive());
  // With the window gone the timer must stop on its own, without reaching the office again or
  // showing a warning.
  windows_.windows.clear();
  const auto reachesBefore = automationCalls("reach");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !control_.CheckTimer->isActive(); }, 3000));
  EXPECT_EQ(automationCalls("reach"), reachesBefore);
  EXPECT_TRUE(messages_.empty());
}

// An office call that waits lets the event loop run; what arrives then must not start a second check.
struct SlowAutomation : FakeOfficeAutomation {
  std::function<void()> whileWaiting;
  bool reachable(OfficeApp app) override {
    if (auto f = std::exchange(whileWaiting, {})) f();
    return FakeOfficeAutomation::reachable(app);
  }
};

// During the outer check a nested activation and a direct call must both return at once: one reach
// in total, the outer episode 1 stored and checking() false afterwards.
TEST(OfficeControlReentry, ReportsAndRetriesDuringARunningCheckReturnAtOnce) {
  // The application object must exist before the panel's widgets are created.
  kt::test::testApp();
  ScratchFolder folder;
  writeOfficeExam();
  FakeOfficeWindows windows;
  windows.windows.push_back({kWriter, "libreoffice-writer", "文書1", {0, 0, 800, 600}});
  SlowAutomation automation;
  automation.running = true;
  PanelStandIn panel;
  OfficeControl control(QString::fromLatin1(kPart), panel, windows, automation);
  automation.whileWaiting = [&] {
    EXPECT_TRUE(control.checking());
    emit windows.activated(kWriter, 2);
    EXPECT_FALSE(control.CheckOfficeVersion(kWriter));
  };
  emit windows.activated(kWriter, 1);
  EXPECT_EQ(countOf(automation.calls, "reach"), 1u);
  EXPECT_EQ(control.CheckVersionLParam(), 1u);
  EXPECT_FALSE(control.checking());
}

// A repeat of episode 5 makes no office calls and only places the window, then activates it, in
// that order; active is reset so the activation shows in the log.
TEST_F(OfficeControlTest, TheSameActivationAgainOnlyPlacesAndRaises) {
  emit windows_.activated(kWriter, 5);
  const auto automationBefore = automation_.calls;
  windows_.calls.clear();
  windows_.active = 0;
  emit windows_.activated(kWriter, 5);
  EXPECT_EQ(automation_.calls, automationBefore);
  EXPECT_EQ(windows_.calls, (std::vector<std::string>{"place 7 362,0,1558,1040", "activate 7"}));
}

TEST_F(OfficeControlTest, MovesAndStateChangesAreFollowedOnlySideBySide) {
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(mode);
    setMode(mode);
    const bool follows = std::string(mode) == "1";
    // The panel model is reset on each pass so the width from mode "1" does not carry into mode
    // "2".
    panel_.model = startedPanel(panel_.d, kWorkArea);
    panel_.applied = 0;
    windows_.calls.clear();
    windows_.find(kWriter)->rect = {500, 0, 1420, 1040};
    emit windows_.movedOrSized(kWriter);
    EXPECT_EQ(panel_.applied, follows ? 1 : 0);
    // -3 + 503 = 500, so the panel's right edge meets the office's new left edge at 500; without
    // following, the width stays at 365.
    EXPECT_EQ(panel_.model.bounds.width, follows ? 503 : 365);
    emit windows_.minMaxChanged();
    // The restore waits for the office's own animation, without blocking.
    EXPECT_EQ(windowCalls("restore 7"), 0u);
    // The restore is delayed without blocking, so the count is 0 right after the signal and set
    // only after the wait.
    QTest::qWait(300);
    EXPECT_EQ(windowCalls("restore 7"), follows ? 1u : 0u);
    EXPECT_EQ(windowCalls("place 7 500,0,1420,1040"), follows ? 2u : 0u) << "after the fit and after the restore";
  }
}

// Placing the office window makes it report its own move, as the real one does.
struct EchoingWindows : FakeOfficeWindows {
  bool place(WindowId w, const Rect& r) override {
    const bool ok = FakeOfficeWindows::place(w, r);
    emit movedOrSized(w);
    return ok;
  }
};

TEST(OfficeControlReentry, TheFitDoesNotFollowTheMovesItCauses) {
  kt::test::testApp();
  ScratchFolder folder;
  writeOfficeExam();
  EchoingWindows windows;
  windows.windows.push_back({kWriter, "libreoffice-writer", "文書1", {500, 0, 1420, 1040}});
  FakeOfficeAutomation automation;
  PanelStandIn panel;
  OfficeControl control(QString::fromLatin1(kPart), panel, windows, automation);
  // Set after construction, because the control needs the panel before the panel can point back at
  // it.
  panel.control = &control;
  emit windows.movedOrSized(kWriter);
  // The echo from the control's own place() must not be followed again: one fit and one placement.
  EXPECT_EQ(panel.applied, 1);
  EXPECT_EQ(countOf(windows.calls, "place 7 500,0,1420,1040"), 1u);
  // A window of another class is not followed.
  windows.windows.push_back({8, "libreoffice-calc", "表", {600, 0, 1320, 1040}});
  emit windows.movedOrSized(8);
  EXPECT_EQ(panel.applied, 1);
}

TEST_F(OfficeControlTest, TheSampleIsRefittedOnlyWhenItFollowsTheWindowSize) {
  // "WINDOW" and "PAGE" refit the sample, while "NORMAL" and an empty value do not.
  for (const auto& [view, refits] : {std::pair{"WINDOW", 1}, {"PAGE", 1}, {"NORMAL", 0}, {"", 0}}) {
    WriteIni("system/2/setup.ini", "図・仕上り見本", "表示方法", false, view);
    panel_.refits = 0;
    panel_.model = startedPanel(panel_.d, kWorkArea);
    control_.FitPanelToOfficeWindow(kWriter);
    EXPECT_EQ(panel_.refits, refits) << view;
  }
}

TEST_F(OfficeControlTest, TheOfficeWindowGetsTheRoomThePanelLeaves) {
  struct Case {
    const char* what;
    const char* position;
    const char* arrangement;
    const char* mode;
    const char* placed;  // nullptr: not moved
  };
  const Case cases[] = {
      {"left", "1", "0", "1", "place 7 362,0,1558,1040"},
      {"bottom, sample column (L shape)", "2", "1", "1", "place 7 364,0,1556,785"},
      {"position empty", "", "0", "1", nullptr},
      {"overlapped", "1", "0", "2", nullptr},
  };
  for (const Case& c : cases) {
    LayoutState s = startupState();
    s.position = parsePosition(c.position);
    s.arrangement = parseArrangement(c.arrangement);
    s.mode = parseMode(c.mode);
    WriteIni("system/2/setup.ini", key::kSection, key::kPosition, false, c.position);
    WriteIni("system/2/setup.ini", key::kSection, key::kArrangement, false, c.arrangement);
    setMode(c.mode);
    // The panel is laid out with the case's state first, since the office gets the room the panel
    // leaves.
    panel_.placeChildren(s);
    windows_.calls.clear();
    control_.ArrangeOfficeWindow(kWriter);
    // The call without a window argument must produce the same placement as the call with kWriter,
    // so each placing case expects two equal entries.
    control_.ArrangeOfficeWindow();
    std::vector<std::string> placed;
    for (const auto& call : windows_.calls)
      if (call.rfind("place", 0) == 0) placed.push_back(call);
    const std::vector<std::string> expected =
        c.placed ? std::vector<std::string>{c.placed, c.placed} : std::vector<std::string>{};
    EXPECT_EQ(placed, expected) << c.what;
  }
}

TEST_F(OfficeControlTest, HookStartRestoresTheOfficeAndWatchesItOnce) {
  windows_.find(kWriter)->minimized = true;
  // The second call must not add a second watch.
  control_.startHook();
  control_.startHook();
  EXPECT_FALSE(windows_.find(kWriter)->minimized);
  EXPECT_EQ(windowCalls("watch libreoffice-writer"), 1u);
  EXPECT_TRUE(windows_.tracking);
  control_.DllMoveSizeStop();
  EXPECT_FALSE(windows_.tracking);
  control_.stopHook();
  EXPECT_FALSE(windows_.watching);
}

TEST_F(OfficeControlTest, MovingThePanelItselfArrangesTwiceAtTheEnd) {
  // While the panel itself is being moved nothing is placed; on exit the office window is arranged
  // twice.
  control_.enterSizeMove();
  EXPECT_TRUE(control_.resizeFlg());
  EXPECT_EQ(windowCalls(kPlacedBeside), 0u);
  control_.exitSizeMove();
  EXPECT_FALSE(control_.resizeFlg());
  EXPECT_EQ(windowCalls(kPlacedBeside), 2u);
}

}  // namespace
}  // namespace kt::practical
