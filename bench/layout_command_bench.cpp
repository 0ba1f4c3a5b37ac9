// A layout command of the side panel from the click on its icon to the window
// standing at its new place (INI writes, the layout, the panes and the window
// moved and confirmed by the X server), against the same command's INI writes
// alone, side by side in one run. The left and bottom icons take turns, so
// every command moves and resizes the window. Needs an X display (Xvfb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/exam_folder.h"
#include "foundation/text_codec.h"
#include "platform/office.h"
#include "practical/layout/layout_commands.h"
#include "practical/panel/side_panel.h"
#include "page_bench_support.h"

// Last: the X11 headers define macros the headers above use.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using namespace kt::practical;
using ktbench::click;

namespace {

fs::path g_dir;
TfrmKTMainZ* g_panel = nullptr;

void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The smallest practical part the panel starts on.
void makeExamFolder() {
  writeFile(g_dir / "system/system.ini", kt::utf8ToCp932("[基本情報]\r\n試験コード=EL\r\n級名=２級\r\n"));
  writeFile(g_dir / "system/shiken.ini", kt::utf8ToCp932("[試験情報]\r\n試験日=20260101\r\n"));
  writeFile(g_dir / "system/2/setup.ini",
            kt::utf8ToCp932("[基本情報]\r\n試験区分=2\r\n部種名称=実技試験\r\n設問別=1\r\n[試験時間]\r\nall=60\r\n"));
  writeFile(g_dir / "system/2/html/q/setsumon/1-1/index.html", "<html><body><p>1-1</p></body></html>");
  fs::create_directories(g_dir / "実技用");
}

QRect boundsOf(const TfrmKTMainZ& p) {
  const kt::Rect& r = const_cast<TfrmKTMainZ&>(p).panelModel().bounds;
  return {r.left, r.top, r.width, r.height};
}

// Where the X server has the window now (its own round trip, not Qt's idea).
QRect serverGeometry(QWidget* w) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* dpy = x11 ? x11->display() : nullptr;
  if (!dpy) return {};
  const auto win = static_cast<Window>(w->winId());
  Window root = 0, child = 0;
  int x = 0, y = 0, ax = 0, ay = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(dpy, win, &root, &x, &y, &width, &height, &border, &depth)) return {};
  if (!XTranslateCoordinates(dpy, win, root, 0, 0, &ax, &ay, &child)) return {};
  return {ax, ay, static_cast<int>(width), static_cast<int>(height)};
}

// Until the X server has the window at the layout's rectangle; false when it
// has not within two seconds.
bool waitApplied(TfrmKTMainZ& p) {
  QElapsedTimer t;
  t.start();
  while (serverGeometry(&p) != boundsOf(p)) {
    if (t.elapsed() > 2000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

void BM_CommandSideBySide(benchmark::State& state) {
  TfrmKTMainZ& p = *g_panel;
  using Clock = std::chrono::steady_clock;
  Clock::duration command{}, writes{};
  const KeySource keys = iniKeySource("2");
  bool left = false;
  bool commandFirst = true;
  for (auto _ : state) {
    left = !left;
    QWidget* icon = p.findChild<QWidget*>(left ? "LeftIconImg" : "BottomIconImg");
    // The same command's writes, decided from the same keys, carried out alone.
    Steps only;
    {
      PanelWindow scratch = p.panelModel();
      CommandContext c = p.commandContext();
      c.panel = &scratch;
      for (const Step& s : left ? leftIconClick(c) : bottomIconClick(c))
        if (s.kind == Step::Kind::Write) only.push_back(s);
    }
    auto timeCommand = [&] {
      const auto t0 = Clock::now();
      click(icon);
      const bool ok = waitApplied(p);
      command += Clock::now() - t0;
      if (!ok) state.SkipWithError("the window did not reach its place within 2 s");
    };
    auto timeWrites = [&] {
      PanelWindow scratch = p.panelModel();
      const auto t0 = Clock::now();
      runSteps(keys, only, scratch, p.sizes(), p.workArea());
      writes += Clock::now() - t0;
    };
    if (commandFirst) timeCommand(), timeWrites();
    else timeWrites(), timeCommand();
    commandFirst = !commandFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["command_ms"] = std::chrono::duration<double, std::milli>(command).count() / n;
  state.counters["writes_ms"] = std::chrono::duration<double, std::milli>(writes).count() / n;
  state.counters["command_per_writes"] =
      std::chrono::duration<double>(command).count() / std::chrono::duration<double>(writes).count();
}
BENCHMARK(BM_CommandSideBySide)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  char tmpl[] = "/var/tmp/ktbench-XXXXXX";
  g_dir = ::mkdtemp(tmpl);
  kt::ExamFolder::setRoot(g_dir);
  makeExamFolder();
  {
    auto windows = kt::makeNoOfficeWindows();
    auto automation = kt::makeNoOfficeAutomation();
    PracticalDeps deps;
    deps.windows = windows.get();
    deps.automation = automation.get();
    TfrmKTMainZ panel("2", deps);
    bool started = false;
    QObject::connect(&panel, &TfrmKTMainZ::testStarted, [&] { started = true; });
    panel.show();
    QElapsedTimer t;
    t.start();
    while ((!started || !waitApplied(panel)) && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!started) {
      std::fprintf(stderr, "the side panel did not start\n");
      fs::remove_all(g_dir);
      return 1;
    }
    g_panel = &panel;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\ncommand_per_writes: a layout command from its click to the window at its place, per the same "
                "command's INI writes alone\n");
    g_panel = nullptr;
  }
  fs::remove_all(g_dir);
  return 0;
}
