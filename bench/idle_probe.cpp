// What an idle test screen costs: CPU seconds per minute and PSS of the program
// and its page-engine processes while KTMainT, and then the side panel, sit on
// their first question page untouched; the baseline is a bare QWebEngineView
// showing the same page. Each runs in a process of its own, started by this
// program, measured from outside over the same interval. Needs Xvfb.
//   idle_probe [--seconds N]            (default 60)
//   idle_probe --child knowledge|panel|bare   (internal)
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <QComboBox>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/exam_folder.h"
#include "ui/kt_application.h"
#include "knowledge/knowledge_test_screen.h"
#include "page_bench_support.h"
#include "platform/office.h"
#include "practical/panel/side_panel.h"
#include "screens/question_browser.h"

using namespace ktbench;

namespace {

// --- the measured process ----------------------------------------------------------------

// A screen variant shows its page and reports "READY <width> <height>" of its
// page view; the bare view takes the size it is given.
int runChild(const std::string& variant, const fs::path& dir, QSize bareSize) {
  // The child works in the exam folder the parent built and passed on its command line.
  kt::ExamFolder::setRoot(dir);
  std::unique_ptr<QWidget> screen;
  QWebEngineView* view = nullptr;
  // Owned here for the whole of the child's run; the panel gets only raw pointers to them through
  // deps.
  auto windows = kt::makeNoOfficeWindows();
  auto automation = kt::makeNoOfficeAutomation();
  // Set by a load signal and polled by waitFor below, which runs the event loop while it waits.
  bool loaded = false;
  if (variant == "knowledge") {
    auto* t = new kt::TfrmKTMainT(QStringLiteral("1"));
    screen.reset(t);
    view = t->browser();
  } else if (variant == "panel") {
    kt::practical::PracticalDeps deps;
    deps.windows = windows.get();
    deps.automation = automation.get();
    auto* z = new kt::practical::TfrmKTMainZ(QStringLiteral("2"), deps);
    screen.reset(z);
    view = z->browser();
  } else if (variant.rfind("bare", 0) == 0) {
    auto* v = new QWebEngineView;
    screen.reset(v);
    view = v;
    // The parent passes the measured screen's page view size, so the bare view renders the page at
    // the same size.
    v->resize(bareSize);
    QObject::connect(v, &QWebEngineView::loadFinished, v, [&] { loaded = true; });
    v->load(QUrl::fromLocalFile(QString::fromStdString((dir / "system/1/html/q/mondai/1/index.html").string())));
  } else {
    // An unknown variant ends the child with status 2 before anything is shown.
    return 2;
  }
  if (auto* b = qobject_cast<kt::QuestionBrowser*>(view))
    QObject::connect(b, &kt::QuestionBrowser::documentComplete, b, [&] { loaded = b->url() == b->requestedUrl(); });
  screen->show();
  // After 30 s the child exits with status 1 without writing READY, and the parent reports that
  // the page did not show.
  if (!waitFor([&] { return loaded; }, 30000)) return 1;
  std::printf("READY %d %d\n", view->width(), view->height());
  // When stdout is a pipe it is fully buffered, so without the flush the parent waiting for READY
  // would not see it.
  std::fflush(stdout);
  // The child then idles in the event loop until the parent sends SIGTERM.
  return QCoreApplication::exec();
}

// --- measuring from outside ----------------------------------------------------------------

struct ProcStat {
  pid_t ppid = 0;
  // In clock ticks; readStat fills it from utime plus stime.
  unsigned long long ticks = 0;  // user + system
};

bool readStat(pid_t pid, ProcStat& out) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), {});
  // The command name in parentheses may itself contain spaces or ')', so parsing starts after the
  // last ')'. An unreadable file, such as that of a process that has exited, leaves s empty and
  // returns false.
  const auto close = s.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream in(s.substr(close + 2));
  std::string state;
  long long ppid = 0;
  in >> state >> ppid;
  std::string skip;
  // After state (field 3) and ppid (field 4), nine fields (5 to 13) are skipped to reach utime
  // (14) and stime (15).
  for (int field = 5; field < 14; ++field) in >> skip;
  unsigned long long utime = 0, stime = 0;
  in >> utime >> stime;
  out = {static_cast<pid_t>(ppid), utime + stime};
  return true;
}

// The process and all its descendants.
std::vector<pid_t> tree(pid_t root) {
  std::map<pid_t, pid_t> parent;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    // Skips /proc entries that are not process ids, such as "self".
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcStat st;
    if (readStat(static_cast<pid_t>(std::stol(name)), st)) parent[static_cast<pid_t>(std::stol(name))] = st.ppid;
  }
  std::vector<pid_t> out{root};
  // Breadth first: out grows while it is walked, and indices are used because push_back
  // invalidates iterators. With root 100, child 101 and grandchild 105 of 101, out becomes {100,
  // 101, 105}.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (auto [pid, pp] : parent)
      if (pp == out[i]) out.push_back(pid);
  return out;
}

unsigned long long treeTicks(const std::vector<pid_t>& pids) {
  unsigned long long t = 0;
  for (pid_t p : pids) {
    ProcStat st;
    // A process that has exited by now adds nothing.
    if (readStat(p, st)) t += st.ticks;
  }
  return t;
}

// Proportional set size (shared pages split among all their users, so other
// programs of the machine move it) and unique set size (pages no other
// process maps), in kB.
struct Memory {
  long long pssKb = 0, ussKb = 0;
};
// smaps_rollup is read token by token: a key, its value, then the "kB" unit, which is read as a
// key and ignored. USS is taken as Private_Clean plus Private_Dirty.
Memory treeMemory(const std::vector<pid_t>& pids) {
  Memory m;
  for (pid_t p : pids) {
    std::ifstream f("/proc/" + std::to_string(p) + "/smaps_rollup");
    std::string key;
    long long v = 0;
    while (f >> key) {
      if (key == "Pss:" && f >> v) m.pssKb += v;
      else if ((key == "Private_Clean:" || key == "Private_Dirty:") && f >> v) m.ussKb += v;
    }
  }
  return m;
}

struct Sample {
  double cpuSecondsPerMinute = 0;
  double cpuPercent = 0;
  double pssMb = 0, ussMb = 0;
  int processes = 0;

  QSize viewSize;
};

// Starts this same executable with "--child" and four more arguments, which is the argc == 6 case
// in main.
Sample measure(const QString& self, const std::string& variant, const fs::path& dir, int seconds, QSize size = {}) {
  QProcess child;
  child.setProcessChannelMode(QProcess::SeparateChannels);
  // The default QSize() sends -1 -1; only the bare variant uses the size.
  child.start(self, {QStringLiteral("--child"), QString::fromStdString(variant), QString::fromStdString(dir.string()),
                     QString::number(size.width()), QString::number(size.height())});
  if (!child.waitForStarted(10000)) {
    std::fprintf(stderr, "idle_probe: the %s process did not start\n", variant.c_str());
    std::exit(1);
  }
  QByteArray out;
  // Output can arrive in pieces, so reads accumulate until READY appears.
  while (!out.contains("READY")) {
    if (!child.waitForReadyRead(60000)) {
      std::fprintf(stderr, "idle_probe: the %s screen did not show its page\n%s\n", variant.c_str(),
                   child.readAllStandardError().constData());
      std::exit(1);
    }
    out += child.readAllStandardOutput();
  }
  int w = 0, h = 0;
  // Parses from READY on, so anything the child printed earlier is skipped.
  std::sscanf(out.constData() + out.indexOf("READY"), "READY %d %d", &w, &h);
  const pid_t pid = static_cast<pid_t>(child.processId());
  // Settling after the first page (clock start, first timers) is not idling.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  // The tree is listed before and after the interval; a process that starts during the interval is
  // missing from t0, so all of its ticks count.
  const std::vector<pid_t> pids = tree(pid);
  const unsigned long long t0 = treeTicks(pids);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const std::vector<pid_t> after = tree(pid);
  const unsigned long long t1 = treeTicks(after);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  Sample s;
  // Ticks become seconds through _SC_CLK_TCK: 30 ticks at 100 per second is 0.3 s, which over 60.2
  // s gives 0.299 CPU s per minute and 0.50 %.
  const double cpu = static_cast<double>(t1 - t0) / static_cast<double>(sysconf(_SC_CLK_TCK));
  s.cpuSecondsPerMinute = cpu * 60.0 / elapsed;
  s.cpuPercent = 100.0 * cpu / elapsed;
  // Memory is read from the tree as it stands at the end of the interval.
  const Memory mem = treeMemory(after);
  s.pssMb = static_cast<double>(mem.pssKb) / 1024.0;
  s.ussMb = static_cast<double>(mem.ussKb) / 1024.0;
  s.processes = static_cast<int>(after.size());
  s.viewSize = QSize(w, h);
  ::kill(pid, SIGTERM);
  // The child gets 10 s to exit after SIGTERM, then SIGKILL.
  if (!child.waitForFinished(10000)) {
    ::kill(pid, SIGKILL);
    child.waitForFinished(10000);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before any QApplication exists; the child, started by QProcess, gets the same environment.
  // When QT_QPA_PLATFORM is unset, xcb is used, hence the need for an X server such as Xvfb.
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The child's command line: program, --child, variant, folder, width, height.
  if (argc == 6 && std::string(argv[1]) == "--child") {
    kt::choosePageRendering();
    QApplication app(argc, argv);
    return runChild(argv[2], argv[3], QSize(std::atoi(argv[4]), std::atoi(argv[5])));
  }
  int seconds = 60;
  for (int i = 1; i < argc; ++i) {
    // At least 5 seconds: "--seconds 2" measures 5. Any other argument prints the usage line and
    // exits with status 2.
    if (std::string(argv[i]) == "--seconds" && i + 1 < argc) seconds = std::max(5, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: idle_probe [--seconds N]\n");
      return 2;
    }
  }
  // The parent only needs QProcess, so a QCoreApplication without widgets is enough.
  QCoreApplication app(argc, argv);
  char tmpl[] = "/var/tmp/ktidle-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  makeExamFolder(dir, 11, 2);
  // Relaunches itself through argv[0] for each measured process.
  const QString self = QString::fromLocal8Bit(argv[0]);
  std::printf("Idle for %d s on the first question page; program and page-engine processes together.\n", seconds);
  auto print = [](const std::string& name, const Sample& s) {
    std::printf("  %-28s %6.3f CPU s/min (%5.2f %%), PSS %6.1f MB, USS %6.1f MB in %d processes\n", name.c_str(),
                s.cpuSecondsPerMinute, s.cpuPercent, s.pssMb, s.ussMb, s.processes);
    std::fflush(stdout);
  };
  // Each screen against a bare view of its own page view's size.
  for (const char* v : {"knowledge", "panel"}) {
    const char* name = std::string(v) == "knowledge" ? "KTMainT" : "KTMainZ";
    const Sample ours = measure(self, v, dir, seconds);
    print(name, ours);
    // Run after the screen's process has ended, so the two never share a measuring interval.
    const Sample bare = measure(self, "bare", dir, seconds, ours.viewSize);
    print("bare view " + std::to_string(ours.viewSize.width()) + "x" + std::to_string(ours.viewSize.height()), bare);
    // A bare view that used no whole tick measures 0, so the ratio is replaced by the absolute
    // figure.
    if (bare.cpuSecondsPerMinute > 0)
      std::printf("%s idle CPU / bare view: %.2fx\n", name, ours.cpuSecondsPerMinute / bare.cpuSecondsPerMinute);
    else
      std::printf("%s idle CPU: %.3f CPU s/min; the bare view used less than one clock tick\n", name,
                  ours.cpuSecondsPerMinute);
    std::printf("%s idle PSS / bare view: %.2fx\n", name, ours.pssMb / bare.pssMb);
    std::printf("%s idle USS / bare view: %.2fx\n", name, ours.ussMb / bare.ussMb);
  }
  fs::remove_all(dir);
  return 0;
}
