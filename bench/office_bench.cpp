// How closely the office window follows: from a move of the office window to
// our report of it, from a placement request to the window confirmed at its
// new rectangle, each against one bare round trip to the X server, measured
// side by side against a real office under openbox. Goal: a few round trips.
// Without a display it runs itself under xvfb-run.
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "office_bench_x11.h"
#include "platform/office.h"
#include "platform/x11_office_display.h"
#include "../tests/platform/real_office.h"
#include "../tests/platform/x11_user.h"

using namespace std::chrono_literals;
using namespace kt;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1080x24 -dpi 96")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror("xvfb-run");
    return 1;
  }
  QCoreApplication app(argc, argv);
  auto x = X11OfficeDisplay::open();
  test::WindowManager wm;
  if (!x->managed() && !wm.start()) {
    std::fprintf(stderr, "no window manager\n");
    return 1;
  }
  test::RealOffice office;
  const auto& calc = test::modules()[0];
  if (!office.open({office.writeDocument(calc)})) return 1;
  auto windows = makeX11OfficeWindows();
  WindowId w = 0;
  if (!test::waitUntil([&] { return (w = windows->findMainWindow(calc.windowClass).value_or(0)) != 0; }, 90s)) {
    std::fprintf(stderr, "no office window\n");
    return 1;
  }
  test::X11User user;
  const Rect a{362, 0, 1558, 1040}, b{500, 0, 1420, 1040};
  windows->place(w, a);

  const int rounds = 60;
  std::vector<double> roundTrip, bare, place, report, follow;
  QElapsedTimer t;
  for (int i = 0; i < 200; ++i) {
    t.start();
    x->roundTrip();
    roundTrip.push_back(t.nsecsElapsed() / 1e3);
  }
  // The bare request in client coordinates; the frame's size does not change its timing.
  const int dl = 1, dt = 20, dr = 1, db = 5;
  for (int i = 0; i < rounds; ++i) {
    const Rect r = i % 2 ? a : b;
    const double us = bench::bareMoveResize(w, {r.left + dl, r.top + dt, r.width - dl - dr, r.height - dt - db});
    if (us >= 0) bare.push_back(us);
  }
  for (int i = 0; i < rounds; ++i) {
    t.start();
    const bool ok = windows->place(w, i % 2 ? a : b);
    if (ok) place.push_back(t.nsecsElapsed() / 1e3);
  }
  // The candidate moves the office window; we hear of it and place it back.
  windows->startWatch(calc.windowClass);
  windows->setMoveTracking(true);
  qint64 reportedAt = -1;
  QEventLoop loop;
  QTimer limit;  // one timer, restarted: a stale one must not end a later wait
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(windows.get(), &OfficeWindows::movedOrSized, [&](WindowId) {
    reportedAt = t.nsecsElapsed();
    loop.quit();
  });
  for (int i = 0; i < rounds; ++i) {
    reportedAt = -1;
    t.start();
    user.moveClient(w, {700 + (i % 2) * 40, 100, 900, 600});
    limit.start(5000);
    loop.exec();
    limit.stop();
    if (reportedAt < 0) continue;
    report.push_back(reportedAt / 1e3);
    const qint64 from = t.nsecsElapsed();
    if (windows->place(w, a)) follow.push_back((t.nsecsElapsed() - from) / 1e3);
  }
  windows->stopWatch();
  office.kill();
  wm.stop();

  const double rt = median(roundTrip);
  std::printf("bare X round trip           median %8.1f us  (%zu)\n", rt, roundTrip.size());
  std::printf("bare move/size to its notify median %8.1f us  (%zu of %d)\n", median(bare), bare.size(), rounds);
  std::printf("place confirmed             median %8.1f us  (%zu of %d)\n", median(place), place.size(), rounds);
  std::printf("move reported               median %8.1f us  (%zu of %d; includes the window manager)\n",
              median(report), report.size(), rounds);
  std::printf("placed back after report    median %8.1f us  (%zu of %d)\n", median(follow), follow.size(), rounds);
  std::printf("office place vs X round trip: %.1fx\n", median(place) / rt);
  std::printf("office place vs bare move/size and notify: %.2fx\n", median(place) / median(bare));
  std::printf("office follow vs X round trip: %.1fx\n", median(follow) / rt);
  return 0;
}
