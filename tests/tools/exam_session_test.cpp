// The exam session on a display of its own (the test runs under xvfb-run and
// the session starts its openbox): copies started, restarted after a kill,
// the proctor called after repeated crashes, the session's end after the last
// part and by the proctor's password, and keys and clicks that must reach no
// other program. Stand-in copies (no window) drive the decisions; the real
// program's copies show that the right part comes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ini_store.h"

// Xlib last: its macros clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/dpms.h>

#include "platform/x11_error_trap.h"
#include "platform/x11_property.h"
#include "platform/x11_window_facts.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

extern char** environ;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool waitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The scripted candidate's entry of their details on a first start.
constexpr const char* kCandidateEntry =
    "wait KaiCdEdt\ntype KaiCdEdt 12345\ntype JubanEdt 1001\ntype SeiEdt 山田\ntype MeiEdt 花子\n"
    "choose YearCmb 30\nchoose MonthCmb 3\nchoose DayCmb 14\nclick WoManRdo\n";

// xdotool with a limit of its own.
void xdotool(const std::string& args) {
  ASSERT_EQ(std::system(("timeout 10 xdotool " + args).c_str()), 0) << args;
}

// One line of copies.log: the part, the process and its arguments.
struct CopyStartLine {
  int part = 0;
  pid_t pid = 0;
  std::string args;
};

// Windows come and go while the lists are read: a window gone meanwhile is
// simply not there (the queries on other programs' windows are trapped).
class XScreen {
 public:
  XScreen() : dpy_(XOpenDisplay(nullptr)) {}
  ~XScreen() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  ::Display* get() const { return dpy_; }

  std::vector<Window> stacking() const { return windowList("_NET_CLIENT_LIST_STACKING"); }
  Window active() const {
    const auto a = windowList("_NET_ACTIVE_WINDOW");
    return a.empty() ? 0 : a[0];
  }
  // Every mapped child of the root: also menus and pop-ups the manager draws.
  std::set<Window> viewable() const {
    std::set<Window> out;
    const kt::X11ErrorTrap trap(dpy_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable) out.insert(children[i]);
    }
    if (children) XFree(children);
    return out;
  }
  std::string className(Window w) const {
    const kt::X11ErrorTrap trap(dpy_);
    return kt::x11WindowClass(dpy_, w);
  }
  // The managed window of that class, 0 while none.
  Window managedOfClass(const std::string& cls) const {
    for (Window w : stacking()) {
      if (className(w) == cls) return w;
    }
    return 0;
  }
  std::string title(Window w) const {
    const kt::X11ErrorTrap trap(dpy_);
    return kt::X11Property(dpy_, w, XInternAtom(dpy_, "_NET_WM_NAME", False), XInternAtom(dpy_, "UTF8_STRING", False),
                           1024)
        .text();
  }
  Window managedTitled(const std::string& t) const {
    for (Window w : stacking()) {
      if (title(w) == t) return w;
    }
    return 0;
  }
  // focus: whether the manager may give it the focus when it maps.
  Window createWindow(const char* cls, int x, int y, bool focus = true) {
    const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), x, y, 300, 200, 0, 0, 0xffffff);
    XClassHint hint{const_cast<char*>("kt-test"), const_cast<char*>(cls)};
    XSetClassHint(dpy_, w, &hint);
    if (!focus) {
      const long never = 0;
      XChangeProperty(dpy_, w, XInternAtom(dpy_, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&never), 1);
    }
    XMapWindow(dpy_, w);
    XSync(dpy_, False);
    return w;
  }
  void destroy(Window w) {
    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
  }

 private:
  std::vector<Window> windowList(const char* name) const {
    return kt::X11Property(dpy_, DefaultRootWindow(dpy_), XInternAtom(dpy_, name, False), XA_WINDOW).windows();
  }
  ::Display* dpy_;
};

class ExamSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.get()) GTEST_SKIP() << "needs an X display (the test runs under xvfb-run)";
    dir_ = fs::temp_directory_path() / ("kt-session-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    exam_ = dir_ / "exam";
    // The copies' single-instance locks live here, apart from any other
    // exam running on this machine.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    // A practical part prepares the office profile of the user: this one.
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KTEXAM_SCENARIO");
    if (session_ > 0) {
      ::kill(session_, SIGTERM);
      waitFor([&] { return sessionEnded(); }, 10s);
    }
    for (pid_t p : copyPids()) ::kill(p, SIGKILL);
    if (HasFailure()) std::fprintf(stderr, "session log:\n%s\n", readFile(dir_ / "session.err").c_str());
    fs::remove_all(dir_);
  }

  // A real two-part exam (knowledge, then practical) from the sample maker.
  void makeExam(bool standIns) {
    const std::string cmd = quoted(KT_SAMPLE_EXAM_TOOL) + " " + quoted(exam_.string()) + " --real --program " +
                            quoted(standIns ? KT_STAND_IN : KT_PROGRAM) + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void writeConfig(const std::string& extra = {}) {
    std::ofstream(dir_ / "session.ini") << "# test\nExamFolder = " << exam_.string() << "\n" << extra;
  }
  void startSession() {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, (dir_ / "session.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = KT_SESSION, opt = "--config", cfg = (dir_ / "session.ini").string();
    char* argv[] = {program.data(), opt.data(), cfg.data(), nullptr};
    ASSERT_EQ(posix_spawn(&session_, program.c_str(), &fa, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // Its window manager is up when the root names one.
    ASSERT_TRUE(waitFor([&] {
      return !sessionEnded() && readFile(dir_ / "session.err").find("started") != std::string::npos &&
             windowManagerRuns();
    })) << readFile(dir_ / "session.err");
  }
  bool windowManagerRuns() const {
    ::Display* d = x_.get();
    return kt::X11Property(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1)
               .windows()
               .size() == 1;
  }
  bool sessionEnded() {
    if (session_ <= 0) return true;
    int status = 0;
    if (waitpid(session_, &status, WNOHANG) == session_) {
      sessionStatus_ = status;
      session_ = -1;
      return true;
    }
    return false;
  }
  std::vector<CopyStartLine> starts() const {
    std::vector<CopyStartLine> out;
    std::istringstream in(readFile(exam_ / "copies.log"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream l(line);
      CopyStartLine s;
      l >> s.part >> s.pid;
      std::getline(l, s.args);
      if (!s.args.empty() && s.args[0] == ' ') s.args.erase(0, 1);
      out.push_back(s);
    }
    return out;
  }
  CopyStartLine waitForStart(std::size_t n) {
    EXPECT_TRUE(waitFor([&] { return starts().size() >= n; })) << "start " << n << " never came";
    const auto s = starts();
    return s.size() >= n ? s[n - 1] : CopyStartLine{};
  }
  // Running processes whose program file is a copy of the exam folder.
  std::vector<pid_t> copyPids(int part = 0) const {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
      const std::string n = e.path().filename().string();
      if (n.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code lec;
      const fs::path exe = fs::read_symlink(e.path() / "exe", lec);
      if (lec || exe.parent_path() != exam_) continue;
      const std::string f = exe.filename().string();
      if (f.size() > 2 && f[0] == '[' && (part == 0 || f[1] == '0' + part)) out.push_back(std::stoi(n));
    }
    return out;
  }
  void markPartEnded(int part) {
    kt::iniWriteOnce(exam_ / "system" / std::to_string(part) / "setup.ini", "基本情報", "正常終了", "E");
  }

  // Presses the keys and clicks the root where no window is; then maps a
  // window of its own and waits until the manager lists it, so everything
  // before has been handled. Neither the stacking nor the mapped windows may
  // have changed but for that window.
  void expectInputReachesNothing(int rootX, int rootY) {
    const auto stackingBefore = x_.stacking();
    const auto viewableBefore = x_.viewable();
    const Window activeBefore = x_.active();
    ASSERT_FALSE(stackingBefore.empty());
    for (const char* keys : {"alt+Tab", "alt+F2", "ctrl+alt+t", "super", "Super_L", "ctrl+Escape"}) {
      xdotool(std::string("key ") + keys);
    }
    xdotool("mousemove " + std::to_string(rootX) + " " + std::to_string(rootY));
    xdotool("click 3");
    xdotool("click 2");
    const Window sync = x_.createWindow("kt-sync", 1600, 800, false);
    ASSERT_TRUE(waitFor([&] { return x_.managedOfClass("kt-sync") != 0; }));
    EXPECT_EQ(x_.active(), activeBefore) << "the keys went to another window";
    auto stackingAfter = x_.stacking();
    stackingAfter.erase(std::remove(stackingAfter.begin(), stackingAfter.end(), sync), stackingAfter.end());
    auto viewableAfter = x_.viewable();
    x_.destroy(sync);
    // The frame openbox made for the sync window is the one new mapped child.
    EXPECT_EQ(stackingAfter, stackingBefore) << "a window came forward or a new one opened";
    std::vector<Window> added;
    for (Window w : viewableAfter) {
      if (!viewableBefore.count(w)) added.push_back(w);
    }
    EXPECT_LE(added.size(), 1u) << "something besides the sync window was mapped (a menu, a switcher)";
  }

  void setPassword(const std::string& password) {
    const std::string set = "printf '" + password + "\\n" + password + "\\n' | timeout 20 " + quoted(KT_SESSION) +
                            " --set-password --config " + quoted((dir_ / "session.ini").string()) + " 2>/dev/null";
    ASSERT_EQ(std::system(set.c_str()), 0);
  }
  void openProctorPrompt() {
    xdotool("key ctrl+alt+shift+p");
    ASSERT_TRUE(waitFor([&] { return x_.managedTitled("試験監督者の確認") != 0; })) << "no password prompt";
  }
  // The prompt is open: the right password ends the session and its copies.
  void expectProctorEndsSession(const std::string& password) {
    xdotool("type --delay 20 " + password);
    xdotool("key Return");
    ASSERT_TRUE(waitFor([&] { return sessionEnded(); }, 15s)) << "the right password did not end the session";
    EXPECT_TRUE(WIFEXITED(sessionStatus_) && WEXITSTATUS(sessionStatus_) == 0);
    EXPECT_TRUE(waitFor([&] { return copyPids().empty(); }, 10s)) << "a copy outlived the session";
  }

  // SIGKILL of the part's running copy: a new process of the same copy, and
  // its launcher on screen again.
  void expectKilledCopyComesBack(int part, const std::string& windowClass) {
    const auto before = copyPids(part);
    ASSERT_EQ(before.size(), 1u);
    ::kill(before[0], SIGKILL);
    ASSERT_TRUE(waitFor([&] {
      const auto now = copyPids(part);
      return now.size() == 1 && now[0] != before[0];
    })) << "part " << part << "'s copy did not come back";
    EXPECT_TRUE(waitFor([&] { return x_.managedOfClass(windowClass) != 0; }, 60s));
  }

  // The part's copy killed after minutes used; the restarted copy's
  // candidate confirms the stored details, plays toTheScreen and must see
  // the clock at clockText.
  void killAndResume(int part, const std::string& windowClass, const fs::path& scenario,
                     const std::string& toTheScreen, int minutes, const std::string& clockText) {
    std::ofstream(scenario, std::ios::trunc) << "wait KaiCdEdt\n" << toTheScreen << "expect TimeProgressLbl "
                                             << clockText << "\nwritefile kt-resumed.txt 1\npause 600000\n";
    kt::iniWriteOnce(exam_ / "system" / std::to_string(part) / "setup.ini", "試験時間", "now",
                     std::to_string(minutes));
    expectKilledCopyComesBack(part, windowClass);
    EXPECT_TRUE(waitFor([&] { return fs::exists(exam_ / "実技用" / "kt-resumed.txt"); }, 120s))
        << "the restarted copy did not come back to where it was, with its clock";
  }

  XScreen x_;
  fs::path dir_, exam_;
  pid_t session_ = -1;
  int sessionStatus_ = -1;
};

TEST_F(ExamSessionTest, RestartsTheInterruptedPartFollowsTheHandOverAndEndsAfterTheLastPart) {
  makeExam(true);
  writeConfig();
  startSession();
  // Blanking and power saving are off for the whole exam.
  int timeout = -1, interval = -1, blanking = -1, exposures = -1;
  XGetScreenSaver(x_.get(), &timeout, &interval, &blanking, &exposures);
  EXPECT_EQ(timeout, 0);
  EXPECT_EQ(blanking, DontPreferBlanking);
  int ev = 0, err = 0;
  if (DPMSQueryExtension(x_.get(), &ev, &err) && DPMSCapable(x_.get())) {
    CARD16 level = 0;
    BOOL on = True;
    DPMSInfo(x_.get(), &level, &on);
    EXPECT_FALSE(on);
  }

  // Each step: what is done to the running copy, and the copy that the
  // session (or the hand-over) starts next.
  struct Step {
    int signal;
    int part;
    const char* args;
    const char* why;
  };
  const Step steps[] = {
      {SIGKILL, 1, "", "the interrupted part comes back as a proctor starts it: the candidate confirms first"},
      {SIGUSR1, 2, "-next", "part 1 ends and hands over"},
      {SIGKILL, 2, "", "part 2 comes back, not part 1: it is finished"},
  };
  CopyStartLine running = waitForStart(1);
  EXPECT_EQ(running.part, 1);
  EXPECT_EQ(running.args, "");
  std::size_t n = 1;
  for (const Step& s : steps) {
    ::kill(running.pid, s.signal);
    running = waitForStart(++n);
    EXPECT_EQ(running.part, s.part) << s.why;
    EXPECT_EQ(running.args, s.args) << s.why;
  }

  ::kill(running.pid, SIGUSR1);  // the last part ends: no copy left
  ASSERT_TRUE(waitFor([&] { return sessionEnded(); }, 15s)) << "the session outlived the exam";
  EXPECT_TRUE(WIFEXITED(sessionStatus_) && WEXITSTATUS(sessionStatus_) == 0);
  EXPECT_EQ(starts().size(), 4u) << "nothing started after the hand-over on its own";
}

TEST_F(ExamSessionTest, CallsTheProctorInsteadOfRestartingAThirdTimeWithinAMinute) {
  makeExam(true);
  writeConfig();
  startSession();
  for (std::size_t n = 1; n <= 3; ++n) ::kill(waitForStart(n).pid, SIGKILL);
  ASSERT_TRUE(waitFor([&] { return x_.managedOfClass("ktexam-session") != 0; })) << "no notice for the proctor";
  EXPECT_EQ(starts().size(), 3u);
  EXPECT_TRUE(copyPids().empty());
  EXPECT_FALSE(sessionEnded());
}

TEST_F(ExamSessionTest, OnlyTheRightProctorPasswordEndsTheSession) {
  makeExam(true);
  writeConfig();
  // The password tool stores a salted hash, never the password.
  setPassword("Kantoku-7");
  const std::string ini = readFile(dir_ / "session.ini");
  EXPECT_NE(ini.find("ProctorPassword = $y$"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Kantoku"), std::string::npos);
  EXPECT_NE(ini.find("ExamFolder = " + exam_.string()), std::string::npos) << "the rest of the file is kept";

  startSession();
  const pid_t copy = waitForStart(1).pid;
  openProctorPrompt();
  xdotool("type --delay 20 kantoku-7");
  xdotool("key Return");
  ASSERT_TRUE(waitFor([&] { return readFile(dir_ / "session.err").find("refused") != std::string::npos; }));
  EXPECT_FALSE(sessionEnded());
  EXPECT_EQ(::kill(copy, 0), 0) << "the exam goes on";

  expectProctorEndsSession("Kantoku-7");
  EXPECT_EQ(readFile(dir_ / "session.err").find("Kantoku"), std::string::npos) << "the password reached the log";
}

TEST_F(ExamSessionTest, KeysAndRootClicksOpenNothingAndRaiseNoOtherWindow) {
  makeExam(true);
  writeConfig();
  startSession();
  waitForStart(1);
  // Another program's window, below a window standing for the exam's.
  x_.createWindow("kt-other-program", 100, 100);
  ASSERT_TRUE(waitFor([&] { return x_.managedOfClass("kt-other-program") != 0; })) << [&] {
    std::string s;
    for (Window w : x_.stacking()) s += std::to_string(w) + ":" + x_.className(w) + " ";
    return s + " viewable " + std::to_string(x_.viewable().size());
  }();
  x_.createWindow("kt-exam-window", 200, 150);
  ASSERT_TRUE(waitFor([&] {
    return x_.stacking().size() >= 2 && x_.className(x_.stacking().back()) == "kt-exam-window" &&
           x_.className(x_.active()) == "kt-exam-window";
  }));
  expectInputReachesNothing(1200, 700);
}

// The real program: the knowledge part's copy killed comes back as itself,
// and the exam's keys reach nothing behind its full-screen launcher.
TEST_F(ExamSessionTest, AKilledKnowledgePartComesBackAndKeysStayWithTheExam) {
  makeExam(false);
  writeConfig();
  setPassword("Kantoku-7");
  x_.createWindow("kt-other-program", 100, 100);
  startSession();
  ASSERT_TRUE(waitFor([&] { return x_.managedOfClass("[1]知識試験") != 0; }, 60s)) << "no launcher of part 1";
  // Settled: the candidate screen, shown last, has the focus.
  ASSERT_TRUE(waitFor([&] {
    return x_.className(x_.stacking().back()) == "[1]知識試験" && x_.className(x_.active()) == "[1]知識試験";
  }));
  expectInputReachesNothing(1900, 1060);
  expectKilledCopyComesBack(1, "[1]知識試験");
  EXPECT_TRUE(copyPids(2).empty());
  // The proctor's prompt comes over the full-screen launcher and takes the keys.
  openProctorPrompt();
  expectProctorEndsSession("Kantoku-7");
}

// The practical part likewise: the candidate's saved file and the minutes
// used are there when the copy comes back; part 1 stays finished.
TEST_F(ExamSessionTest, AKilledPracticalPartResumesWithItsFileAndClock) {
  makeExam(false);
  markPartEnded(1);
  writeConfig();
  const std::string toThePanel =
      "click NextBtn\nwait WebBrowser\nclick NextBtn\nwait StartBtn\nclick StartBtn\nwait frmKTMainZ 30000\n";
  const fs::path scenario = dir_ / "part2.txt";
  std::ofstream(scenario) << kCandidateEntry << toThePanel
                          << "pause 1100\nwritefile 売上集計.fods 途中まで\npause 600000\n";
  ::setenv("KTEXAM_SCENARIO", scenario.c_str(), 1);
  startSession();
  ASSERT_TRUE(waitFor([&] { return readFile(exam_ / "実技用" / "売上集計.fods") == "途中まで"; }, 120s))
      << "the candidate saved nothing";

  killAndResume(2, "[2]実技試験", scenario, toThePanel + "pause 2500\n", 7, "7/60分");
  EXPECT_TRUE(copyPids(1).empty()) << "the finished part stays finished";
  EXPECT_EQ(readFile(exam_ / "実技用" / "売上集計.fods"), "途中まで");
  EXPECT_EQ(readFile(dir_ / "session.err").find("scenario:"), std::string::npos);
}

// The proctor's time extension key is the exam's, not the window manager's.
TEST_F(ExamSessionTest, TheProctorsTimeExtensionKeyReachesThePartStartScreen) {
  makeExam(false);
  writeConfig();
  const fs::path scenario = dir_ / "part1.txt";
  std::ofstream(scenario) << kCandidateEntry
                          << "click NextBtn\nwait WebBrowser\npause 1000\nclick NextBtn\npause 500\nclick NextBtn\n"
                             "wait StartBtn\nwritefile kt-start-screen.txt 1\npause 600000\n";
  ::setenv("KTEXAM_SCENARIO", scenario.c_str(), 1);
  startSession();
  ASSERT_TRUE(waitFor([&] { return fs::exists(exam_ / "実技用" / "kt-start-screen.txt"); }, 120s));
  const auto before = x_.stacking();
  xdotool("key ctrl+shift+t");
  // The first dialog of the extension (the proctor's consent) opens.
  EXPECT_TRUE(waitFor([&] {
    for (Window w : x_.stacking()) {
      if (std::find(before.begin(), before.end(), w) == before.end() && x_.className(w) == "[1]知識試験") return true;
    }
    return false;
  })) << "no time extension dialog";
}

// The whole exam played by the scripted candidate in each copy: the
// hand-over, the archive, the final screen closed, and then the session ends.
TEST_F(ExamSessionTest, EndsWhenTheFinalScreenOfTheLastPartIsClosed) {
  makeExam(false);
  writeConfig();
  for (const char* part : {"1", "2"}) {
    const std::string name = std::string("sample-exam") + (part[0] == '2' ? "-2" : "") + ".txt";
    fs::copy_file(fs::path(KT_SOURCE_DIR) / "tools" / "scenarios" / name, dir_ / (std::string("part") + part + ".txt"));
  }
  ::setenv("KTEXAM_SCENARIO", (dir_ / "part{part}.txt").c_str(), 1);
  startSession();
  ASSERT_TRUE(waitFor([&] { return sessionEnded(); }, 300s)) << "the session outlived the exam";
  EXPECT_TRUE(WIFEXITED(sessionStatus_) && WEXITSTATUS(sessionStatus_) == 0);
  EXPECT_EQ(readFile(dir_ / "session.err").find("scenario:"), std::string::npos);
  EXPECT_EQ(readFile(dir_ / "session.err").find("notice"), std::string::npos);
  bool archive = false;
  for (const auto& e : fs::directory_iterator(dir_)) archive = archive || e.path().extension() == ".jkp";
  EXPECT_TRUE(archive) << "no answer archive beside the exam folder";
}

// The scripted candidate (the test build's hook) answers in part 1's copy;
// the copy is killed; the copy the session starts again shows the answer and
// the minutes already used.
TEST_F(ExamSessionTest, AKilledKnowledgePartResumesWithItsAnswerAndClock) {
  makeExam(false);
  writeConfig();
  const std::string toTheTest =
      "click NextBtn\nwait WebBrowser\npause 1000\nclick NextBtn\npause 500\nclick NextBtn\nwait StartBtn\n"
      "click StartBtn\nwait frmKTMainT 20000\npause 2500\n";
  const fs::path scenario = dir_ / "part1.txt";
  std::ofstream(scenario) << kCandidateEntry << toTheTest << "click Setu2RBtn2\nwritefile kt-answered.txt 1\npause 600000\n";
  ::setenv("KTEXAM_SCENARIO", scenario.c_str(), 1);
  startSession();
  ASSERT_TRUE(waitFor([&] { return fs::exists(exam_ / "実技用" / "kt-answered.txt"); }, 120s))
      << "the candidate did not answer";

  // Back in the test, the answer given before the kill shows.
  killAndResume(1, "[1]知識試験", scenario, toTheTest + "checked Setu2RBtn2\n", 12, "12/30分");
  EXPECT_EQ(readFile(dir_ / "session.err").find("scenario:"), std::string::npos);
}

// The practical part in a real office under the session's locked window
// manager: the office window comes beside the panel, the answer file is saved
// from the office, the part ends through its status and end screens, and the
// session ends after the final screen with the office's file in the archive.
TEST_F(ExamSessionTest, ThePracticalPartInARealOfficeEndsWithTheOfficesFile) {
  if (std::system("command -v soffice >/dev/null") != 0 || std::string(KT_OFFICE_CANDIDATE).empty())
    GTEST_SKIP() << "no office, or no office SDK at build time";
  makeExam(false);
  markPartEnded(1);
  writeConfig();
  std::ifstream office(fs::path(KT_SOURCE_DIR) / "tools" / "scenarios" / "sample-exam-2-office.txt");
  const std::string officeSteps((std::istreambuf_iterator<char>(office)), {});
  ASSERT_FALSE(officeSteps.empty());
  // Started by the session (no -next), the copy asks for the candidate first.
  std::ofstream(dir_ / "part2.txt") << kCandidateEntry << "click NextBtn\n" << officeSteps;
  ::setenv("KTEXAM_SCENARIO", (dir_ / "part2.txt").c_str(), 1);
  ::setenv("KTEXAM_OFFICE_CANDIDATE", KT_OFFICE_CANDIDATE, 1);
  startSession();
  const bool ended = waitFor([&] { return sessionEnded(); }, 300s);
  ::unsetenv("KTEXAM_OFFICE_CANDIDATE");
  ASSERT_TRUE(ended) << "the session outlived the exam";
  EXPECT_TRUE(WIFEXITED(sessionStatus_) && WEXITSTATUS(sessionStatus_) == 0);
  EXPECT_EQ(readFile(dir_ / "session.err").find("scenario:"), std::string::npos) << readFile(dir_ / "session.err");
  fs::path archive;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".jkp") archive = e.path();
  ASSERT_FALSE(archive.empty()) << "no answer archive beside the exam folder";
  const std::string listing = dir_ / "listing.txt";
  ASSERT_EQ(std::system(("unzip -Z1 " + quoted(archive.string()) + " > " + quoted(listing)).c_str()), 0);
  EXPECT_NE(readFile(listing).find("実技用/売上集計.ods"), std::string::npos) << readFile(listing);
}

}  // namespace
