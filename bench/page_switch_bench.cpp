// A question page switch from the click to the first frame that presents the
// new page, on the knowledge test screen and on the practical side panel,
// against a bare QWebEngineView loading the same files, side by side in one
// run: Next, the question list, a display-mode change, and the first page
// after the screen shows. Then how the cost grows with the number of
// questions. Needs an X display (Xvfb).
//   page_switch_bench [--iterations N] [--no-scale] [--only TEXT]
#include <QComboBox>
#include <QProcess>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/exam_folder.h"
#include "ui/kt_application.h"
#include "knowledge/knowledge_test_screen.h"
#include "page_bench_support.h"
#include "platform/office.h"
#include "practical/panel/side_panel.h"
#include "screens/question_browser.h"
#include "widgets/rounded_button.h"

using namespace ktbench;
using kt::QuestionBrowser;
using kt::TfrmKTMainT;
using kt::practical::TfrmKTMainZ;

namespace {

int g_iterations = 15;
std::string g_only;  // run only the kinds whose name holds this
// Pages whose window flushed no frame after they were complete (their frame
// came earlier, or no flush was seen): ours and the bare view's, per kind.
int g_oursLate = 0, g_bareLate = 0;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "page_switch_bench: %s\n", what.c_str());
  std::exit(1);
}

// Our page view: complete once the steps after the load (zoom, anchor,
// "FOLDER", overlay) are done for the last page asked for.
struct OurView {
  QuestionBrowser* browser;
  FrameProbe probe;
  int completed = 0;
  explicit OurView(QuestionBrowser* b) : browser(b), probe(b) {
    // The probe ends with this object, and the connection with it.
    QObject::connect(b, &QuestionBrowser::documentComplete, &probe, [this] { ++completed; });
  }
  // Runs the action and waits until the page it asked for is presented.
  double time(const std::function<void()>& action) {
    const int before = completed;
    const QUrl was = browser->requestedUrl();
    const auto t0 = Clock::now();
    action();
    if (browser->requestedUrl() == was) fail("the action asked for no page");
    const auto end = untilPresented(
        probe, [&] { return completed > before && browser->url() == browser->requestedUrl(); }, &g_oursLate);
    if (!end) fail("our page did not appear within 10 s: " + browser->requestedUrl().toString().toStdString());
    return ms(*end - t0);
  }
};

// The bare view: a load, its loadFinished and a frame.
struct BareView {
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  QWebEngineView* view = new QWebEngineView(host.get());
  FrameProbe probe{view};
  int finished = 0;
  explicit BareView(QSize size) {
    host->setGeometry(QRect(QPoint(0, 0), size));
    view->setGeometry(host->rect());
    QObject::connect(view, &QWebEngineView::loadFinished, view, [this] { ++finished; });
  }
  double load(const QUrl& url) {
    const int before = finished;
    const auto t0 = Clock::now();
    if (!host->isVisible()) host->show();
    view->load(url);
    const auto end = untilPresented(probe, [&] { return finished > before; }, &g_bareLate);
    if (!end) fail("the bare page did not appear within 10 s: " + url.toString().toStdString());
    return ms(*end - t0);
  }
};

struct Kind {
  std::string name;
  std::vector<double> ours, bare;
  int oursLate = 0, bareLate = 0;
};
std::vector<Kind> g_kinds;

void report(const Kind& k) {
  const Stats o = stats(k.ours), b = stats(k.bare);
  std::printf("%s: %.2fx  ours median %.1f ms, worst %.1f ms; bare view median %.1f ms, worst %.1f ms (n=%zu; "
              "ended at completion without a later frame: ours %d, bare %d)\n",
              k.name.c_str(), o.median / b.median, o.median, o.worst, b.median, b.worst, k.ours.size(), k.oursLate,
              k.bareLate);
  std::fflush(stdout);
}

// Each round: our action, then the bare view loading the file ours asked for
// (the same file and anchor; a query of its own makes it a fresh load too).
void sideBySide(const std::string& name, OurView& ours, BareView& bare, const std::function<void(int)>& action,
                int warmup = 2) {
  if (name.find(g_only) == std::string::npos) return;
  Kind k{name, {}, {}};
  for (int n = 0; n < warmup + g_iterations; ++n) {
    if (n == warmup) g_oursLate = g_bareLate = 0;
    const double o = ours.time([&] { action(n); });
    QUrl url = ours.browser->requestedUrl();
    url.setQuery(QStringLiteral("bare=%1").arg(n));
    const double b = bare.load(url);
    if (n >= warmup) k.ours.push_back(o), k.bare.push_back(b);
  }
  k.oursLate = g_oursLate, k.bareLate = g_bareLate;
  report(k);
  g_kinds.push_back(std::move(k));
}

int modeIndex(QComboBox* cmb, const char* text) {
  const int i = cmb->findText(QString::fromUtf8(text));
  if (i < 0) fail(std::string("no display mode ") + text);
  return i;
}

void selectMode(QComboBox* cmb, int index) {
  cmb->setCurrentIndex(index);
  emit cmb->activated(index);
}

void waitStarted(QuestionBrowser* b);

// Next until the last page, then Back to the first, and so on.
struct Walker {
  QWidget* next;
  QWidget* back;
  int pages;
  QuestionBrowser* browser;
  int at = 0;
  bool forward = true;
  // Back until Back asks for no page (not timed): the walk starts at the first page.
  Walker(QWidget* n, QWidget* b, int p, QuestionBrowser* view) : next(n), back(b), pages(p), browser(view) {
    for (;;) {
      const QUrl was = browser->requestedUrl();
      click(back);
      if (browser->requestedUrl() == was) break;
      waitStarted(browser);
    }
  }
  void step() {
    if (forward && at == pages - 1) forward = false;
    if (!forward && at == 0) forward = true;
    click(forward ? next : back);
    at += forward ? 1 : -1;
  }
};

void waitStarted(QuestionBrowser* b) {
  if (!waitFor([&] { return b->pageStarted() && b->url() == b->requestedUrl() && !b->url().isEmpty(); }, 20000))
    fail("the screen did not show its first page");
}

// A test screen shown on its first page, its page controls, and a bare view of
// its page view's size.
struct ShownScreen {
  QuestionBrowser* browser;
  OurView ours;
  BareView bare;
  QComboBox* cmb;
  QWidget* next;
  QWidget* back;
  ShownScreen(QWidget* screen, QuestionBrowser* b)
      : browser((screen->show(), waitStarted(b), b)),
        ours(b),
        bare(b->size()),
        cmb(screen->findChild<QComboBox*>(QStringLiteral("PrintCmb"))),
        next(screen->findChild<QWidget*>(QStringLiteral("NextBtn"))),
        back(screen->findChild<QWidget*>(QStringLiteral("BackBtn"))) {}
  void mode(const char* text) {
    selectMode(cmb, modeIndex(cmb, text));
    waitStarted(browser);
  }
};

// --- the knowledge test screen ------------------------------------------------------

void knowledgeScreen(int q, int s) {
  auto* screen = new TfrmKTMainT(QStringLiteral("1"));
  ShownScreen t(screen, screen->browser());
  OurView& ours = t.ours;
  BareView& bare = t.bare;
  QTreeWidget* tree = screen->questionTree();

  t.mode("設問別");
  Walker subs{t.next, t.back, q * s, t.browser};
  sideBySide("KTMainT Next, one sub-question a page", ours, bare, [&](int) { subs.step(); });

  // A sub-question node of the list some way from the one on screen.
  std::vector<QTreeWidgetItem*> leaves, tops;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    tops.push_back(tree->topLevelItem(i));
    for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) leaves.push_back(tree->topLevelItem(i)->child(j));
  }
  auto clickNode = [&](QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    QCoreApplication::processEvents();
    clickAt(tree->viewport(), tree->visualItemRect(item).center());
  };
  int leaf = static_cast<int>(tree->indexOfTopLevelItem(tree->currentItem()));
  sideBySide("KTMainT question list, one sub-question a page", ours, bare, [&](int) {
    QTreeWidgetItem* now = tree->currentItem();
    do leaf = (leaf + 3) % static_cast<int>(leaves.size());
    while (leaves[static_cast<std::size_t>(leaf)] == now);
    clickNode(leaves[static_cast<std::size_t>(leaf)]);
  });

  t.mode("問題別");
  Walker questions{t.next, t.back, q, t.browser};
  sideBySide("KTMainT Next, one question a page", ours, bare, [&](int) { questions.step(); });

  t.mode("全問");
  int top = 0;
  sideBySide("KTMainT question list, whole-part page", ours, bare, [&](int) {
    QTreeWidgetItem* now = tree->currentItem();
    do top = (top + 1) % static_cast<int>(tops.size());
    while (tops[static_cast<std::size_t>(top)] == now);
    clickNode(tops[static_cast<std::size_t>(top)]);
  });

  const char* modes[] = {"設問別", "問題別", "全問"};
  sideBySide("KTMainT display-mode change", ours, bare, [&](int n) { selectMode(t.cmb, modeIndex(t.cmb, modes[n % 3])); });

  delete screen;
}

// The first page after the screen shows: ours from show() of a new screen,
// the bare view from show() of a new view loading the same page.
template <class Make>
void firstPage(const std::string& name, Make make, int rounds) {
  if (name.find(g_only) == std::string::npos) return;
  Kind k{name, {}, {}};
  for (int n = 0; n < 1 + rounds; ++n) {
    if (n == 1) g_oursLate = g_bareLate = 0;
    QWidget* screen = nullptr;
    QuestionBrowser* browser = nullptr;
    make(screen, browser);
    double o = 0;
    {
      OurView ours(browser);
      o = ours.time([&] { screen->show(); });
    }
    QUrl url = browser->requestedUrl();
    const QSize size = browser->size();
    delete screen;
    url.setQuery(QStringLiteral("bare=%1").arg(n));
    double b = 0;
    {
      BareView bare(size);
      b = bare.load(url);
    }
    if (n > 0) k.ours.push_back(o), k.bare.push_back(b);
  }
  k.oursLate = g_oursLate, k.bareLate = g_bareLate;
  report(k);
  g_kinds.push_back(std::move(k));
}

// --- the engine's start -------------------------------------------------------------

// In a process of its own: the knowledge screen's first page from its construction, with
// the page engine cold, or warmed beforehand as the launcher does. Prints ms.
int engineStartChild(const std::string& variant, const fs::path& dir) {
  kt::ExamFolder::setRoot(dir);
  if (variant == "warm") {
    kt::warmPageEngine(qApp);
    if (!waitFor([] { return kt::pageEngineWarm(); }, 20000)) fail("the warm-up page did not load");
  }
  // From the screen's construction: the first page view starts the engine.
  const auto t0 = Clock::now();
  auto* screen = new TfrmKTMainT(QStringLiteral("1"));
  double t = ms(Clock::now() - t0);
  {
    OurView ours(screen->browser());
    t += ours.time([&] { screen->show(); });
  }
  delete screen;
  std::printf("%.1f\n", t);
  return 0;
}

// The first page in a fresh process, cold against warmed, alternating.
void engineStart(const char* self, const fs::path& dir, int rounds) {
  const std::string name = "KTMainT first page in a fresh process, warmed engine against a cold one";
  if (name.find(g_only) == std::string::npos) return;
  auto run = [&](const char* variant) {
    QProcess child;
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--engine-start-child"), QString::fromLatin1(variant), QString::fromStdString(dir.string())});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) fail(std::string("the ") + variant + " child failed");
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1).toDouble();
  };
  std::vector<double> warm, cold;
  for (int n = 0; n < rounds; ++n) warm.push_back(run("warm")), cold.push_back(run("cold"));
  const Stats w = stats(warm), c = stats(cold);
  std::printf("%s: %.2fx  warmed median %.1f ms, worst %.1f ms; cold median %.1f ms, worst %.1f ms (n=%d)\n",
              name.c_str(), w.median / c.median, w.median, w.worst, c.median, c.worst, rounds);
  std::fflush(stdout);
}

// --- the side panel ------------------------------------------------------------------

struct PanelDeps {
  std::unique_ptr<kt::OfficeWindows> windows = kt::makeNoOfficeWindows();
  std::unique_ptr<kt::OfficeAutomation> automation = kt::makeNoOfficeAutomation();
  kt::practical::PracticalDeps deps() {
    kt::practical::PracticalDeps d;
    d.windows = windows.get();
    d.automation = automation.get();
    return d;
  }
};

void sidePanel(PanelDeps& pd, int q, int s) {
  auto* panel = new TfrmKTMainZ(QStringLiteral("2"), pd.deps());
  ShownScreen z(panel, panel->browser());
  z.mode("設問別");
  Walker subs{z.next, z.back, q * s, z.browser};
  sideBySide("KTMainZ Next, one sub-question a page", z.ours, z.bare, [&](int) { subs.step(); });

  z.mode("問題別");
  Walker questions{z.next, z.back, q, z.browser};
  sideBySide("KTMainZ Next, one question a page", z.ours, z.bare, [&](int) { questions.step(); });

  const char* modes[] = {"設問別", "問題別", "全問"};
  sideBySide("KTMainZ display-mode change", z.ours, z.bare,
             [&](int n) { selectMode(z.cmb, modeIndex(z.cmb, modes[n % 3])); });
  delete panel;
}

// --- growth with the number of questions ----------------------------------------------

struct Growth {
  std::string name;
  std::vector<std::pair<int, double>> points;  // questions, median ms
};

void printGrowth(const Growth& g) {
  for (auto [n, v] : g.points) std::printf("  %-44s %5d questions: %8.1f ms\n", g.name.c_str(), n, v);
  const auto& a = g.points.front();
  const auto& b = g.points.back();
  std::printf("  %-44s growth %.2fx for %.0fx the questions\n", g.name.c_str(), b.second / a.second,
              static_cast<double>(b.first) / a.first);
}

// Medians of the screen's start (show() to the first page presented) and of
// Next, for exam folders of these sizes.
void growth(PanelDeps& pd, const fs::path& base) {
  const int rounds = std::max(3, g_iterations / 3);
  Growth tStart{"KTMainT start", {}}, tNext{"KTMainT Next (one question a page)", {}};
  Growth zStart{"KTMainZ start", {}}, zNext{"KTMainZ Next (one question a page)", {}};
  Growth zAll{"KTMainZ whole-part page", {}}, bareAll{"bare view whole-part page", {}};
  auto nextMedian = [&](QWidget* screen, QuestionBrowser* b, int q) {
    auto* cmb = screen->findChild<QComboBox*>(QStringLiteral("PrintCmb"));
    selectMode(cmb, modeIndex(cmb, "問題別"));
    waitStarted(b);
    OurView ours(b);
    Walker w{screen->findChild<QWidget*>(QStringLiteral("NextBtn")), screen->findChild<QWidget*>(QStringLiteral("BackBtn")),
             q, b};
    std::vector<double> v;
    for (int n = 0; n < 2 + g_iterations; ++n) {
      const double t = ours.time([&] { w.step(); });
      if (n >= 2) v.push_back(t);
    }
    return stats(v).median;
  };
  // The answer sheet holds 100 panels (one a question and one a sub-question):
  // the knowledge screen takes at most 49 questions of one sub-question.
  for (int q : {10, 100, 500}) {
    const fs::path dir = base / ("q" + std::to_string(q));
    makeExamFolder(dir, q, 1);
    kt::ExamFolder::setRoot(dir);
    const int tq = std::min(q, 49);
    if (tq == q || q == 100) {
      if (tq != q) makeExamFolder(dir / "t", tq, 1), kt::ExamFolder::setRoot(dir / "t");
      std::vector<double> starts;
      for (int n = 0; n < 1 + rounds; ++n) {
        auto* screen = new TfrmKTMainT(QStringLiteral("1"));
        OurView ours(screen->browser());
        const double t = ours.time([&] { screen->show(); });
        if (n > 0) starts.push_back(t);
        if (n == rounds) tNext.points.push_back({tq, nextMedian(screen, screen->browser(), tq)});
        delete screen;
      }
      tStart.points.push_back({tq, stats(starts).median});
      kt::ExamFolder::setRoot(dir);
    }
    std::vector<double> starts;
    for (int n = 0; n < 1 + rounds; ++n) {
      auto* panel = new TfrmKTMainZ(QStringLiteral("2"), pd.deps());
      OurView ours(panel->browser());
      const double t = ours.time([&] { panel->show(); });
      if (n > 0) starts.push_back(t);
      if (n == rounds) {
        zNext.points.push_back({q, nextMedian(panel, panel->browser(), q)});
        auto* cmb = panel->findChild<QComboBox*>(QStringLiteral("PrintCmb"));
        BareView bare(panel->browser()->size());
        std::vector<double> o, b;
        for (int k = 0; k < 1 + rounds; ++k) {
          o.push_back(ours.time([&] {
            selectMode(cmb, modeIndex(cmb, "設問別"));
            selectMode(cmb, modeIndex(cmb, "全問"));
          }));
          QUrl url = panel->browser()->requestedUrl();
          url.setQuery(QStringLiteral("bare=%1").arg(k));
          b.push_back(bare.load(url));
        }
        o.erase(o.begin()), b.erase(b.begin());
        zAll.points.push_back({q, stats(o).median});
        bareAll.points.push_back({q, stats(b).median});
      }
      delete panel;
    }
    zStart.points.push_back({q, stats(starts).median});
  }
  std::printf("\nGrowth with the number of questions (one sub-question each; medians):\n");
  for (const Growth* g : {&tStart, &tNext, &zStart, &zNext, &zAll, &bareAll}) printGrowth(*g);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  bool scale = true;
  if (argc == 4 && std::string(argv[1]) == "--engine-start-child") {
    kt::choosePageRendering();
    BenchApplication app(argc, argv);
    return engineStartChild(argv[2], argv[3]);
  }
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--iterations" && i + 1 < argc) g_iterations = std::max(3, std::atoi(argv[++i]));
    else if (a == "--no-scale") scale = false;
    else if (a == "--only" && i + 1 < argc) g_only = argv[++i];
    else {
      std::fprintf(stderr, "usage: page_switch_bench [--iterations N] [--no-scale] [--only TEXT]\n");
      return 2;
    }
  }
  // Ours and the bare view draw their pages the same way: as the program does.
  kt::choosePageRendering();
  BenchApplication app(argc, argv);
  char tmpl[] = "/var/tmp/ktbench-XXXXXX";
  const fs::path base = ::mkdtemp(tmpl);
  const fs::path dir = base / "exam";
  // The size of the sample exam's knowledge part: 33 answer rows.
  constexpr int kQuestions = 11, kSubs = 2;
  makeExamFolder(dir, kQuestions, kSubs);
  kt::ExamFolder::setRoot(dir);
  kt::setKnowledgeTestTerminator([] { fail("the knowledge screen refused the exam folder"); });
  std::printf("Click to the first frame presenting the new page, %d rounds each after a warm-up; ratio = our "
              "median / the bare view's median.\n",
              g_iterations);
  {
    PanelDeps pd;
    knowledgeScreen(kQuestions, kSubs);
    firstPage(
        "KTMainT first page after the screen shows",
        [](QWidget*& s, QuestionBrowser*& b) {
          auto* t = new TfrmKTMainT(QStringLiteral("1"));
          s = t, b = t->browser();
        },
        std::max(3, g_iterations / 3));
    sidePanel(pd, kQuestions, kSubs);
    firstPage(
        "KTMainZ first page after the screen shows",
        [&pd](QWidget*& s, QuestionBrowser*& b) {
          auto* z = new TfrmKTMainZ(QStringLiteral("2"), pd.deps());
          s = z, b = z->browser();
        },
        std::max(3, g_iterations / 3));
    engineStart(argv[0], dir, std::max(3, g_iterations / 3));
    if (scale) growth(pd, base);
  }
  fs::remove_all(base);
  return 0;
}
