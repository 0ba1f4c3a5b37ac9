// The office windows seam against a real office under a real window manager.
// One office with a document of each module serves every test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <fstream>
#include <map>
#include <sstream>

#include <signal.h>
#include <sys/stat.h>

#include "platform/office.h"
#include "platform/office_profile.h"
#include "platform/x11_office_display.h"
#include "real_office.h"
#include "submission/answer_files.h"
#include "uno_test_actions.h"
#include "uno_test_settings.h"
#include "x11_user.h"

using namespace std::chrono_literals;

namespace kt::test {
void PrintTo(const ModuleInfo& m, std::ostream* os) { *os << m.windowClass; }
namespace {

struct Session {
  WindowManager wm;
  RealOffice office;
  std::map<Module, WindowId> windows;
};
Session* session = nullptr;

constexpr const char* kPickList =
    "/org.openoffice.Office.Histories/Histories/org.openoffice.Office.Histories:HistoryInfo['PickList']";
constexpr const char* kEarlierDocument = "file:///home/candidate/earlier-answer.ods";

// The profile as an earlier candidate left it: a document in the list of
// recent documents, as the office itself writes the entry.
void leaveEarlierCandidatesHistory(const std::filesystem::path& profile) {
  const auto file = profile / "user" / "registrymodifications.xcu";
  std::string xcu;
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    xcu = s.str();
  }
  const std::string entries =
      std::string("<item oor:path=\"") + kPickList + "/ItemList\"><node oor:name=\"" + kEarlierDocument +
      "\" oor:op=\"replace\"><prop oor:name=\"Filter\" oor:op=\"fuse\"><value>calc8</value></prop>"
      "<prop oor:name=\"Title\" oor:op=\"fuse\"><value>earlier-answer.ods</value></prop></node></item>\n"
      "<item oor:path=\"" + kPickList + "/OrderList\"><node oor:name=\"0\" oor:op=\"replace\">"
      "<prop oor:name=\"HistoryItemRef\" oor:op=\"fuse\"><value>" + kEarlierDocument +
      "</value></prop></node></item>\n";
  xcu.insert(xcu.rfind("</oor:items>"), entries);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << xcu;
}

class OfficeSession : public ::testing::Environment {
 public:
  void SetUp() override {
    session = new Session;
    ASSERT_TRUE(session->wm.start()) << "openbox did not start";
    ASSERT_TRUE(session->office.profilePrepared());
    // The next candidate's part start prepares the same profile again.
    leaveEarlierCandidatesHistory(session->office.profile());
    ASSERT_TRUE(makeUnoOfficeAutomation(connectionTo(session->office.pipe(), session->office.profile()))->prepareProfile());
    std::vector<std::filesystem::path> files;
    for (const auto& m : modules()) files.push_back(session->office.writeDocument(m));
    ASSERT_TRUE(session->office.open(files));
    auto windows = makeX11OfficeWindows();
    for (const auto& m : modules()) {
      WindowId w = 0;
      ASSERT_TRUE(waitUntil(
          [&] {
            w = windows->findMainWindow(m.windowClass).value_or(0);
            return w != 0;
          },
          90s))
          << m.windowClass << " window did not appear";
      session->windows[m.module] = w;
    }
    // The pipe opens a moment after the windows.
    auto automation = makeUnoOfficeAutomation(connectionTo(session->office.pipe()));
    ASSERT_TRUE(waitUntil([&] { return automation->reachable(OfficeApp::Calc); }, 60s)) << "office not listening";
  }
  void TearDown() override {
    session->office.kill();
    session->wm.stop();
    delete session;
  }
};

// Every test runs for the document window of each module in turn.
class OfficeWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session);
    windows = makeX11OfficeWindows();
    ASSERT_TRUE(user.ok());
  }
  template <class F>
  void forEachModule(F body) {
    for (const auto& m : modules()) {
      SCOPED_TRACE(m.windowClass);
      module = &m;
      w = session->windows.at(m.module);
      body();
      if (HasFatalFailure()) return;
    }
  }
  std::string cls() const { return module->windowClass; }

  const ModuleInfo* module = nullptr;
  WindowId w = 0;
  std::unique_ptr<OfficeWindows> windows;
  X11User user;
};

TEST_F(OfficeWindowsTest, FindsTheDocumentWindowByItsExactClass) {
  forEachModule([&] {
    EXPECT_EQ(windows->findMainWindow(cls()), w);
    EXPECT_EQ(windows->windowClass(w), cls());
    EXPECT_TRUE(windows->isVisible(w));
    EXPECT_TRUE(windows->anyWindowOfClass(cls()));
    // The class is compared exactly; the Windows class names match nothing.
    std::string upper = cls();
    upper[0] = 'L';
    EXPECT_EQ(windows->findMainWindow(upper), WindowId{0});
    EXPECT_FALSE(windows->anyWindowOfClass(upper));
    EXPECT_EQ(windows->findMainWindow("XLMAIN"), WindowId{0});
    EXPECT_EQ(windows->windowClass(0), "");
  });
}

TEST_F(OfficeWindowsTest, PlacesTheOuterRectangleExactlyAlsoFromMaximised) {
  forEachModule([&] {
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
    ASSERT_TRUE(waitUntil([&] { return windows->outerRect(w) != std::optional<Rect>(other); }, 5s));
    ASSERT_TRUE(windows->place(w, beside));
    EXPECT_EQ(windows->outerRect(w), beside);
    // The frame is that of a normal window again, not the maximised one's.
    auto x = X11OfficeDisplay::open();
    EXPECT_FALSE(x->isMaximized(w));
  });
}

TEST_F(OfficeWindowsTest, ReportsMovesOnlyWhileTrackingAndNotItsOwnPlacement) {
  forEachModule([&] {
    ASSERT_TRUE(windows->place(w, {362, 0, 1558, 1040}));
    QSignalSpy moved(windows.get(), &OfficeWindows::movedOrSized);
    windows->startWatch(cls());
    windows->setMoveTracking(true);

    ASSERT_TRUE(windows->place(w, {500, 0, 1420, 1040}));
    EXPECT_FALSE(waitUntil([&] { return moved.count() > 0; }, 300ms)) << "our own placement was reported as a move";
    moved.clear();
    user.moveClient(w, {700, 100, 900, 600});
    ASSERT_TRUE(waitUntil([&] { return moved.count() > 0; }, 5s)) << "a move by the user was not reported";
    EXPECT_EQ(moved.at(0).at(0).value<WindowId>(), w);
    const auto r = windows->outerRect(w);
    ASSERT_TRUE(r);
    // The outer rectangle is the client's where the user put it, plus a thin frame.
    EXPECT_TRUE(r->encloses({700, 100, 900, 600}));
    EXPECT_LT(r->width, 900 + 40);
    EXPECT_LT(r->height, 600 + 60);

    // After our own placement back, the window's echo is no report either.
    moved.clear();
    ASSERT_TRUE(windows->place(w, {362, 0, 1558, 1040}));
    windows->setMoveTracking(false);
    user.moveClient(w, {600, 50, 1000, 700});
    EXPECT_FALSE(waitUntil([&] { return moved.count() > 0; }, 700ms)) << "reported with tracking off";
    windows->stopWatch();
  });
}

TEST_F(OfficeWindowsTest, ReportsMinimiseAndMaximiseAndRestores) {
  forEachModule([&] {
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

    // Minimised while maximised: restored to a normal frame and placed exactly.
    user.maximize(w);
    ASSERT_TRUE(waitUntil([&] { return x->isMaximized(w); }, 5s));
    user.minimize(w);
    ASSERT_TRUE(waitUntil([&] { return windows->isMinimized(w); }, 5s));
    ASSERT_TRUE(windows->restore(w));
    ASSERT_TRUE(windows->place(w, {362, 0, 1558, 1040}));
    EXPECT_EQ(windows->outerRect(w), (Rect{362, 0, 1558, 1040}));

    // Without a watch nothing is reported.
    changed.clear();
    user.maximize(w);
    EXPECT_FALSE(waitUntil([&] { return changed.count() > 0; }, 500ms));
    ASSERT_TRUE(windows->restore(w));
  });
}

TEST_F(OfficeWindowsTest, ActivationStartsANewEpisodeEachTimeTheOfficeIsEntered) {
  forEachModule([&] {
    const WindowId other = user.createWindow("kt-test-panel", "panel");
    ASSERT_TRUE(waitUntil([&] { return windows->isVisible(other); }, 5s));
    QSignalSpy activated(windows.get(), &OfficeWindows::activated);
    windows->startWatch(cls());

    std::vector<quint64> episodes;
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
    EXPECT_EQ(activated.count(), 2);
    windows->stopWatch();
    user.destroyWindow(other);
  });
}

TEST_F(OfficeWindowsTest, FullScreenIsReportedAndUndoneLikeMaximise) {
  // Full screen would cover the panel, its clock and its end button.
  const ModuleInfo& calc = modules()[0];
  const WindowId w = session->windows.at(calc.module);
  const Rect beside{362, 0, 1558, 1040};
  ASSERT_TRUE(windows->place(w, beside));
  QSignalSpy changed(windows.get(), &OfficeWindows::minMaxChanged);
  windows->startWatch(calc.windowClass);
  ASSERT_TRUE(user.pressKeys(w, {"Control_L", "Shift_L", "j"}));
  ASSERT_TRUE(waitUntil([&] { return user.hasState(w, "_NET_WM_STATE_FULLSCREEN"); }, 10s))
      << "the office did not go full screen";
  ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }, 5s)) << "full screen not reported";
  ASSERT_TRUE(windows->restore(w));
  EXPECT_FALSE(user.hasState(w, "_NET_WM_STATE_FULLSCREEN"));
  ASSERT_TRUE(windows->place(w, beside));
  EXPECT_EQ(windows->outerRect(w), beside);
  // Also straight from full screen: placing undoes it first. (The office
  // still counts itself in full screen, so its key would now leave it.)
  user.fullScreen(w);
  ASSERT_TRUE(waitUntil([&] { return user.hasState(w, "_NET_WM_STATE_FULLSCREEN"); }, 10s));
  ASSERT_TRUE(windows->place(w, beside));
  EXPECT_FALSE(user.hasState(w, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_EQ(windows->outerRect(w), beside);
  windows->stopWatch();
}

// A crashed office leaves its lock file beside the document; the candidate
// must still be able to end. An office of its own, killed at the end.
TEST(AnswerFilesOfARealOffice, ADocumentIsOpenWhileLoadedAndSavedButNotOnceItsOfficeIsKilled) {
  RealOffice office;
  ASSERT_TRUE(office.profilePrepared());
  const ModuleInfo& calc = modules()[0];
  const auto exam = office.dir() / "exam";
  std::filesystem::create_directories(exam / kPracticalFolder);
  const auto answer = exam / kPracticalFolder / calc.fileName;
  std::filesystem::rename(office.writeDocument(calc), answer);
  const auto state = [&]() -> std::optional<AnswerFile> {
    const auto files = answerFileCandidates(exam, "2");
    if (files.size() != 1) return std::nullopt;
    return files[0];
  };
  const auto lock = exam / kPracticalFolder / (".~lock." + std::string(calc.fileName) + "#");
  ASSERT_TRUE(office.open({answer}));
  ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(lock) && state() && state()->open; }, 90s))
      << "a loaded document was not reported open";
  // Saving keeps it open: the office still holds the document.
  auto automation = makeUnoOfficeAutomation(connectionTo(office.pipe(), office.profile()));
  ASSERT_TRUE(waitUntil([&] { return automation->reachable(OfficeApp::Calc); }, 60s));
  ASSERT_TRUE(saveDocument(office.pipe(), officeDocumentServiceFor(calc.appSetting)));
  ASSERT_TRUE(state());
  EXPECT_TRUE(state()->open);

  office.kill();
  ASSERT_TRUE(std::filesystem::exists(lock)) << "the killed office should have left its lock";
  // A killed process closes its files only at the end of its exit, after its
  // command line is already gone: wait for that, not for a time.
  EXPECT_TRUE(waitUntil([&] { return state() && !state()->open; }, 10s)) << "a lock without its office blocks the end";
  const auto after = state();
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->modified.empty());
}

// The automation interface of the same office. The tests run in this order:
// the last one closes the office.
class OfficeAutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session);
    automation = makeUnoOfficeAutomation(connectionTo(session->office.pipe(), session->office.profile()));
    windows = makeX11OfficeWindows();
  }
  static OfficeApp app(const ModuleInfo& m) { return officeAppFromSetting(m.appSetting); }
  static std::string service(const ModuleInfo& m) { return officeDocumentServiceFor(m.appSetting); }
  static std::filesystem::file_time_type fileTime(const ModuleInfo& m) {
    return std::filesystem::last_write_time(session->office.dir() / m.fileName);
  }

  std::unique_ptr<OfficeAutomation> automation;
  std::unique_ptr<OfficeWindows> windows;
  X11User user;
};

TEST_F(OfficeAutomationTest, ReadsTheVersionTheInstalledOfficeReports) {
  const auto installed = installedOfficeVersion();
  ASSERT_TRUE(installed);
  for (const auto& m : modules()) {
    EXPECT_TRUE(automation->reachable(app(m)));
    EXPECT_EQ(automation->version(app(m)), installed) << m.windowClass;
  }
  // Nothing listens on another pipe: unreachable, no version, nothing to close.
  auto elsewhere = makeUnoOfficeAutomation(connectionTo("kt_nobody_listens"));
  EXPECT_FALSE(elsewhere->reachable(OfficeApp::Calc));
  EXPECT_EQ(elsewhere->version(OfficeApp::Calc), std::nullopt);
  EXPECT_TRUE(elsewhere->closeRound(OfficeApp::Calc));
  EXPECT_FALSE(elsewhere->closeAfterMismatch(OfficeApp::Calc));
}

// What the part start writes into the profile, as the running office reports it.
TEST_F(OfficeAutomationTest, TheOfficeRunsNoMacrosChecksNoUpdatesInstallsNoExtensionsAndListsNoRecentDocuments) {
  const std::string pipe = session->office.pipe();
  struct Setting {
    const char* node;
    const char* name;
    const char* value;
  };
  const Setting settings[] = {
      {"/org.openoffice.Office.Common/Security/Scripting", "MacroSecurityLevel", "3"},
      {"/org.openoffice.Office.Common/Security/Scripting", "DisableMacrosExecution", "true"},
      {"/org.openoffice.Office.ExtensionManager/ExtensionSecurity", "DisableExtensionInstallation", "true"},
      {"/org.openoffice.Office.Common/History", "PickListSize", "0"},
  };
  for (const Setting& s : settings) {
    EXPECT_EQ(officeSetting(pipe, s.node, s.name), std::string(s.value)) << s.name;
  }

  // An office built without the update check has no such job at all.
  const auto updateCheck = officeSetting(
      pipe, "/org.openoffice.Office.Jobs/Jobs/org.openoffice.Office.Jobs:Job['UpdateCheck']/Arguments",
      "AutoCheckEnabled");
  EXPECT_TRUE(!updateCheck || *updateCheck == "false") << *updateCheck;
  if (!updateCheck) std::printf("note: this office has no update check\n");

  const auto recent = officeSetElements(pipe, std::string(kPickList) + "/ItemList");
  ASSERT_TRUE(recent);
  EXPECT_EQ(*recent, std::vector<std::string>()) << "the list of recent documents is not empty";
}

TEST_F(OfficeAutomationTest, FindsTheDocumentWindowNotItsOpenDialog) {
  const ModuleInfo& calc = modules()[0];
  const WindowId w = session->windows.at(calc.module);
  ASSERT_TRUE(openDialog(session->office.pipe(), service(calc)));
  WindowId dialog = 0;
  ASSERT_TRUE(waitUntil([&] { return (dialog = user.dialogOf(w)) != 0; }, 20s)) << "no dialog opened";
  EXPECT_EQ(windows->windowClass(dialog), calc.windowClass) << "the dialog shares the class";
  EXPECT_EQ(windows->findMainWindow(calc.windowClass), w);
  // The next test closes with the dialog still open.
}

TEST_F(OfficeAutomationTest, ItsOpenDialogIsNeitherFollowedNorPlaced) {
  const ModuleInfo& calc = modules()[0];
  const WindowId w = session->windows.at(calc.module);
  WindowId dialog = 0;
  ASSERT_TRUE(waitUntil([&] { return (dialog = user.dialogOf(w)) != 0; }, 20s)) << "the dialog of the last test is gone";
  QSignalSpy moved(windows.get(), &OfficeWindows::movedOrSized);
  windows->startWatch(calc.windowClass);
  windows->setMoveTracking(true);
  const auto before = windows->outerRect(dialog);
  ASSERT_TRUE(before);
  EXPECT_FALSE(windows->place(dialog, {0, 0, 561, 1080}));
  EXPECT_EQ(windows->outerRect(dialog), before);
  // The candidate drags the dialog by its title, then moves the document window.
  user.moveClient(dialog, {before->left + 120, before->top + 60, before->width - 10, before->height - 30});
  ASSERT_TRUE(waitUntil([&] { return windows->outerRect(dialog) != before; }, 5s)) << "the dialog did not move";
  ASSERT_TRUE(windows->place(w, {362, 0, 1558, 1040}));
  user.moveClient(w, {700, 100, 900, 600});
  // Reports come in order: the document's comes after any of the dialog's.
  ASSERT_TRUE(waitUntil([&] { return moved.count() > 0; }, 5s)) << "the document window's move was not reported";
  for (const auto& report : moved) EXPECT_EQ(report.at(0).value<WindowId>(), w) << "a dialog's move was reported";
  windows->stopWatch();
}

TEST_F(OfficeAutomationTest, AStoppedOfficeFailsCallsWithinTheLimitAndRecovers) {
  const pid_t pid = session->office.officePid();
  ASSERT_GT(pid, 0);
  auto limited = makeUnoOfficeAutomation(connectionTo(session->office.pipe(), session->office.profile(), 800));
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(limited->version(OfficeApp::Calc), std::nullopt);
  const auto t1 = std::chrono::steady_clock::now();
  // While that call still hangs, the next ones do not queue behind it.
  EXPECT_FALSE(limited->reachable(OfficeApp::Calc));
  EXPECT_TRUE(limited->closeRound(OfficeApp::Calc)) << "a failed call counts as nothing left to close";
  const auto t2 = std::chrono::steady_clock::now();
  ::kill(pid, SIGCONT);
  EXPECT_LT(t1 - t0, 5s) << "the call was not cut off";
  EXPECT_LT(t2 - t1, 500ms) << "calls waited behind the hung one";
  EXPECT_TRUE(waitUntil([&] { return limited->version(OfficeApp::Calc).has_value(); }, 20s))
      << "calls still fail after the office came back";
}

TEST_F(OfficeAutomationTest, MismatchCloseLeavesAChangedDocumentToTheCandidatesAnswer) {
  const ModuleInfo& writer = modules()[1];
  const WindowId w = session->windows.at(writer.module);
  ASSERT_TRUE(changeDocument(session->office.pipe(), service(writer)));
  const auto before = fileTime(writer);
  ASSERT_TRUE(automation->closeAfterMismatch(app(writer)));
  WindowId question = 0;
  ASSERT_TRUE(waitUntil([&] { return (question = user.dialogOf(w)) != 0; }, 20s))
      << "the office did not ask about the changes";
  EXPECT_TRUE(windows->isVisible(w)) << "the changed document was closed without asking";
  EXPECT_EQ(fileTime(writer), before);
}

TEST_F(OfficeAutomationTest, EndOfTestCloseDiscardsChangesAlsoWithDialogsOpenAndQuitsAtTheEnd) {
  // Calc still has its format dialog open, Writer its save question.
  std::map<Module, std::filesystem::file_time_type> before;
  for (const auto& m : modules()) {
    ASSERT_TRUE(changeDocument(session->office.pipe(), service(m))) << m.windowClass;
    before[m.module] = fileTime(m);
  }
  for (const auto& m : modules()) {
    int rounds = 0;
    bool done = false;
    while (!done && rounds < 11) {
      done = automation->closeRound(app(m));
      ++rounds;
    }
    EXPECT_TRUE(done) << m.windowClass << " still open after 11 rounds";
    EXPECT_TRUE(waitUntil([&] { return !windows->anyWindowOfClass(m.windowClass); }, 20s))
        << m.windowClass << " window still there";
    EXPECT_EQ(fileTime(m), before[m.module]) << m.windowClass << " was saved";
    if (&m != &modules().back()) {
      EXPECT_GT(session->office.officePid(), 0) << "quit with documents left";
    }
  }
  EXPECT_TRUE(waitUntil([&] { return session->office.officePid() < 0; }, 30s)) << "the office did not quit";
  EXPECT_TRUE(automation->closeRound(OfficeApp::Calc)) << "nothing left once the office is gone";
}

TEST_F(OfficeAutomationTest, AnOfficeRunningWithoutListeningIsToldToListen) {
  RealOffice plain(false);
  const ModuleInfo& calc = modules()[0];
  ASSERT_TRUE(plain.open({plain.writeDocument(calc)}));
  auto late = makeUnoOfficeAutomation(connectionTo(plain.pipe(), plain.profile()));
  ASSERT_TRUE(waitUntil([&] { return windows->findMainWindow(calc.windowClass).value_or(0) != 0; }, 90s));
  EXPECT_FALSE(late->reachable(OfficeApp::Calc));
  ASSERT_TRUE(late->prepareProfile());
  EXPECT_TRUE(waitUntil([&] { return late->reachable(OfficeApp::Calc); }, 60s)) << "the running office does not listen";
  EXPECT_EQ(late->version(OfficeApp::Calc), installedOfficeVersion());
}

}  // namespace
}  // namespace kt::test

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kt::test::OfficeSession);
  return RUN_ALL_TESTS();
}
