#pragma once
// What the page benchmarks share: an exam folder of any size with question
// pages of a real page's weight, clicks that come through the window as real
// input does, waits on events with a time limit, and the probe that tells when
// a page view has presented a frame.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text_codec.h"

namespace ktbench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// One sub-question as a page shows it: text, a small table and four choices.
inline std::string subQuestionHtml(int i, int j) {
  const std::string id = std::to_string(i) + "-" + std::to_string(j);
  std::string h = "<div class=\"s\" id=\"t" + std::to_string(i) + "s" + std::to_string(j) + "\"><h3>問題" + id +
                  "</h3><p>";
  for (int k = 0; k < 6; ++k) h += "表計算ソフトで作成した売上集計表について、次の操作の結果として正しいものを選びなさい。";
  h += "</p><table border=\"1\"><tr><th>支店</th><th>4月</th><th>5月</th><th>6月</th></tr>";
  for (int r = 0; r < 5; ++r) h += "<tr><td>支店" + std::to_string(r) + "</td><td>120</td><td>98</td><td>143</td></tr>";
  h += "</table><ol>";
  for (const char* c : {"ア", "イ", "ウ", "エ"}) h += std::string("<li>") + c + "　集計範囲を絶対参照にして複写する。</li>";
  return h + "</ol></div>\n";
}

inline std::string pageHtml(const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{font-family:sans-serif;font-size:15px;"
         "margin:12px}table{border-collapse:collapse}td,th{padding:2px 8px}</style></head><body>"
         "<p>試験フォルダ：<span name=\"FOLDER\"></span></p>" +
         body + "</body></html>\n";
}

// Parts 1 (knowledge) and 2 (practical) with the same pages: q questions of
// s sub-questions each, in all three display modes.
inline void makeExamFolder(const fs::path& dir, int q, int s) {
  using kt::utf8ToCp932;
  writeFile(dir / "system/system.ini",
            utf8ToCp932("[基本情報]\r\n試験コード=EL\r\n級名=２級\r\n試験名=表計算\r\n設問個別表示=0\r\n"));
  writeFile(dir / "system/shiken.ini",
            utf8ToCp932("[試験情報]\r\n試験日=20260101\r\n[受験者情報]\r\n会場コード=12345\r\n受験番号=1001\r\n"));
  std::string choices;
  std::string all;
  for (int i = 1; i <= q; ++i) {
    std::string mondai = "<h2 id=\"t" + std::to_string(i) + "\">問題" + std::to_string(i) + "</h2>\n";
    for (int j = 1; j <= s; ++j) {
      choices += std::to_string(i) + "-" + std::to_string(j) + "=4\r\n";
      const std::string sub = subQuestionHtml(i, j);
      mondai += sub;
      for (int part : {1, 2})
        writeFile(dir / "system" / std::to_string(part) / "html/q/setsumon" /
                      (std::to_string(i) + "-" + std::to_string(j)) / "index.html",
                  pageHtml(sub));
    }
    all += mondai;
    for (int part : {1, 2})
      writeFile(dir / "system" / std::to_string(part) / "html/q/mondai" / std::to_string(i) / "index.html",
                pageHtml(mondai));
  }
  for (int part : {1, 2}) {
    const fs::path p = dir / "system" / std::to_string(part);
    writeFile(p / "html/q/all/index.html", pageHtml(all));
    writeFile(p / "setup.ini",
              utf8ToCp932("[基本情報]\r\n試験区分=" + std::to_string(part) + "\r\n部種名称=" +
                          (part == 1 ? "知識試験" : "実技試験") +
                          "\r\n全体=1\r\n問題別=1\r\n設問別=1\r\n問題表示名=問題\r\n[試験時間]\r\nall=600\r\n[選択数]\r\n" +
                          choices));
  }
  fs::create_directories(dir / "実技用");
}

// Runs the event loop until done() holds; false after timeoutMs.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
  }
  return true;
}

// A left click at a point of the control, through its window as real input comes.
inline void clickAt(QWidget* control, QPoint at) {
  QWindow* handle = control->window()->windowHandle();
  const QPoint global = control->mapToGlobal(at);
  const QPointF local = handle->mapFromGlobal(global);
  QMouseEvent press(QEvent::MouseButtonPress, local, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QGuiApplication::sendEvent(handle, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, QPointF(global), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QGuiApplication::sendEvent(handle, &release);
}
inline void click(QWidget* control) { clickAt(control, control->rect().center()); }

// Times the frames a page view presents: the engine's render widget is painted
// when its window is repainted, and the frame is on the screen once the window
// has handled that update (painted and flushed). BenchApplication reports the
// end of every window update to the probes.
class FrameProbe : public QObject {
 public:
  explicit FrameProbe(QWebEngineView* view);
  ~FrameProbe() override;
  // The render widget exists once the engine has started; call before waiting.
  void attach() {
    QWidget* w = view_->focusProxy();
    if (w && w != target_) {
      target_ = w;
      w->installEventFilter(this);
    }
  }
  int frames() const { return static_cast<int>(times_.size()); }
  // When frame n (from 0) was on the screen.
  Clock::time_point frame(int n) const { return times_[static_cast<std::size_t>(n)]; }
  void updateDone(QObject* window) {
    QWidget* w = view_->window();
    if (painted_ && (window == w || window == w->windowHandle())) {
      painted_ = false;
      times_.push_back(Clock::now());
    }
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == target_ && e->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  QWebEngineView* view_;
  QWidget* target_ = nullptr;
  bool painted_ = false;
  std::vector<Clock::time_point> times_;
};

class BenchApplication : public QApplication {
 public:
  using QApplication::QApplication;
  static std::vector<FrameProbe*>& probes() {
    static std::vector<FrameProbe*> p;
    return p;
  }
  bool notify(QObject* receiver, QEvent* e) override {
    const bool update = e->type() == QEvent::UpdateRequest;
    const bool r = QApplication::notify(receiver, e);
    if (update)
      for (FrameProbe* p : probes()) p->updateDone(receiver);
    return r;
  }
};

inline FrameProbe::FrameProbe(QWebEngineView* view) : view_(view) { BenchApplication::probes().push_back(this); }
inline FrameProbe::~FrameProbe() { std::erase(BenchApplication::probes(), this); }

// Until ready() holds and the view has presented a frame after that. When no
// frame follows within the grace time, the frame showing the page came before
// ready() (nothing was left to draw): the page counts as presented at ready()
// and *late counts it. Returns the end time, or nothing after the time limit.
inline std::optional<Clock::time_point> untilPresented(FrameProbe& probe, const std::function<bool()>& ready,
                                                       int* late = nullptr, int timeoutMs = 10000) {
  constexpr auto kGrace = std::chrono::milliseconds(300);
  Clock::time_point readyAt{};
  int framesAtReady = 0;
  bool noFrame = false;
  const bool ok = waitFor(
      [&] {
        probe.attach();
        if (readyAt == Clock::time_point{}) {
          if (!ready()) return false;
          readyAt = Clock::now();
          framesAtReady = probe.frames();
        }
        if (probe.frames() > framesAtReady) return true;
        noFrame = Clock::now() - readyAt > kGrace;
        return noFrame;
      },
      timeoutMs);
  if (!ok) return std::nullopt;
  if (!noFrame) return probe.frame(framesAtReady);
  if (late) ++*late;
  return readyAt;
}

struct Stats {
  double median = 0, worst = 0;
};
inline Stats stats(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

}  // namespace ktbench
