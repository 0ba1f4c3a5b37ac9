// kt-page-view-stress: page views created, shown, navigated and destroyed the
// ways the screens do it, hundreds of times, in child processes. The parent
// counts the views created and the children that crashed; every child walks
// the focus chain of every window after each step and stops at the first
// broken or dangling link.
//
//   kt-page-view-stress [--views N] [--per-process M] [--only a,b] [--seed S]
//
// Scenarios (default: all of the first five, in turn):
//   knowledge          the knowledge test screen, answered and ended at a random instant
//   damaged            the knowledge test screen on a folder it refuses: it ends at once
//   precaution-step    the launcher's precaution pages, paged back and forth, hidden, shown
//   precaution-viewer  the viewer opened from the test, closed at a random instant
//   early-calls        a bare page view zoomed, scrolled and refitted before its first page
//   bare-early-js      Qt alone: a QWebEngineView that runs a script in its first resize
//   bare               Qt alone: the same view without that script
// The two bare ones are not in the default set: they tell a fault of the engine
// from one of ours.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "knowledge/end_confirmation_screen.h"
#include "knowledge/knowledge_test_screen.h"
#include "screens/question_browser.h"
#include "registration/precaution_screen.h"
#include "screens/precaution_viewer_screen.h"
#include "widgets/rounded_button.h"

namespace fs = std::filesystem;
using namespace kt;

namespace {

const QStringList kDefaultScenarios = {"knowledge", "damaged", "precaution-step", "precaution-viewer", "early-calls"};
const QStringList kAllScenarios = kDefaultScenarios + QStringList{"bare-early-js", "bare"};

std::mt19937 rng;
int randomMs(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

void pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool waitFor(QObject* sender, const char* signal, int ms) {
  QEventLoop loop;
  QObject::connect(sender, signal, &loop, SLOT(quit()));
  QTimer t;
  t.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&t, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  t.start(ms);
  loop.exec();
  return !timedOut;
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// --- the focus chain ----------------------------------------------------------

const char* currentStep = "start";

// Every window's focus chain must be a ring of live widgets of that window,
// linked both ways. A dangling member is never dereferenced: it is caught by
// its absence from the set of live widgets first.
void checkFocusChains(const char* where) {
  const QWidgetList all = QApplication::allWidgets();
  const QSet<QWidget*> alive(all.begin(), all.end());
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QWidget* w = top;
    for (int n = 0;; ++n) {
      QWidget* next = w->nextInFocusChain();
      const char* fault = nullptr;
      if (!next) fault = "null link";
      else if (!alive.contains(next)) fault = "link to a destroyed widget";
      else if (next->previousInFocusChain() != w) fault = "back link does not match";
      else if (next != top && next->window() != top) fault = "member of another window";
      else if (n > alive.size()) fault = "no ring";
      if (fault) {
        std::printf("focus-chain fault during %s at %s: %s (window %s, after %s)\n", currentStep, where, fault,
                    qPrintable(top->objectName()), qPrintable(w->metaObject()->className()));
        std::fflush(stdout);
        ::_exit(3);
      }
      if (next == top) break;
      w = next;
    }
  }
}

// --- the exam folder ------------------------------------------------------------

fs::path examDir, pristineDir;

// Every cycle starts from the state the sample exam was written with.
void resetExam() {
  for (const char* f : {"system/shiken.ini", "system/1/setup.ini"})
    writeBytes(examDir / f, readBytes(pristineDir / fs::path(f).filename()));
  fs::remove(examDir / "system/1/a.csv");
  fs::remove(examDir / "system/1/log.txt");
  fs::remove(examDir / "system/log.txt");
  WriteIni("system/shiken.ini", "受験者情報", "会場コード", false, "12345");
  WriteIni("system/shiken.ini", "受験者情報", "受験番号", false, "1001");
}

// --- scenarios --------------------------------------------------------------------

struct NoSteps : StepHost {
  void NextBtnClick() override {}
  void BackBtnClick() override {}
  void StartBtnClick() override {}
};

// The knowledge test screen as the launcher runs it; it is answered and ended
// at a random instant once it records, or ends by itself when it refuses.
void knowledgeScreen(bool damaged) {
  resetExam();
  if (damaged) WriteIni("system/1/setup.ini", "選択数", "2-2", false, "7");
  const int endAfter = randomMs(0, 600);
  setKnowledgeTestTerminator([] {});
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* screen = qobject_cast<TfrmKTMainT*>(w);
      if (!screen || !screen->recordingAllowed()) continue;
      poll.stop();
      currentStep = "answering";
      if (auto* b = screen->findChild<QRadioButton*>("Setu2RBtn9")) b->click();
      QPointer<TfrmKTMainT> s(screen);
      QTimer::singleShot(endAfter, screen, [s] {
        if (!s) return;
        currentStep = "zoom and scroll";
        s->browser()->zoomIn();
        s->browser()->scrollLines(1);
        currentStep = "ending";
        QTimer::singleShot(50, s, [s] {
          if (s && s->priKTMT0010Form) s->priKTMT0010Form->done(mrOk);
        });
        s->EndBtnClick();
      });
      return;
    }
  });
  poll.start(5);
  currentStep = "knowledge screen";
  runKnowledgeTestScreen(nullptr, "1", {});
}

void precautionStep() {
  resetExam();
  NoSteps host;
  auto* screen = new TfrmKTTP0030(&host, "1");
  currentStep = "precaution step shown";
  screen->show();
  checkFocusChains("after show");
  for (int k = 0; k < 4; ++k) {
    pump(randomMs(0, 150));
    checkFocusChains("paging");
    if (k % 2 == 0) screen->NextBtnClick();
    else screen->BackBtnClick();
  }
  screen->hide();
  pump(randomMs(0, 30));
  screen->show();
  pump(randomMs(0, 200));
  checkFocusChains("before delete");
  currentStep = "precaution step deleted";
  delete screen;
}

void precautionViewer() {
  resetExam();
  auto* background = new QWidget;
  background->setObjectName("frmKTBG0020");
  background->resize(400, 300);
  background->show();
  auto* viewer = new TfrmKTTP0040("1", background);
  currentStep = "precaution viewer shown";
  viewer->show();
  checkFocusChains("after show");
  pump(randomMs(0, 300));
  viewer->NextBtnClick();
  pump(randomMs(0, 100));
  currentStep = "precaution viewer closed";
  viewer->CloseBtnClick();
  viewer->close();
  checkFocusChains("after close");
  delete viewer;
  delete background;
}

void earlyCalls() {
  resetExam();
  auto* window = new QWidget;
  window->setObjectName("earlyCalls");
  window->resize(640, 480);
  auto* layout = new QVBoxLayout(window);
  auto* browser = new QuestionBrowser(window);
  layout->addWidget(browser);
  checkFocusChains("after construction");
  currentStep = "calls before show";
  browser->zoomIn();
  browser->scrollLines(1);
  browser->fitWheelOverlay();
  currentStep = "shown without a page";
  window->show();
  browser->zoomOut();
  browser->scrollLines(-1);
  window->resize(700, 500);
  pump(randomMs(0, 50));
  checkFocusChains("before the first page");
  currentStep = "first page";
  browser->navigateFile(examDir / "system/1/html/c/index1.html");
  if (randomMs(0, 1)) waitFor(browser, SIGNAL(documentComplete(bool)), 20000);
  else pump(randomMs(0, 100));
  browser->zoom100();
  checkFocusChains("before delete");
  currentStep = "deleted";
  delete window;
}

// Qt alone, without any of our classes.
class BareView : public QWebEngineView {
 public:
  explicit BareView(bool scriptOnResize) : scriptOnResize_(scriptOnResize) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWebEngineView::resizeEvent(e);
    if (scriptOnResize_) page()->runJavaScript(QStringLiteral("1"));
  }

 private:
  bool scriptOnResize_;
};

void bare(bool scriptOnResize) {
  auto* window = new QWidget;
  window->setObjectName("bare");
  window->resize(640, 480);
  auto* layout = new QVBoxLayout(window);
  auto* view = new BareView(scriptOnResize);
  layout->addWidget(view);
  currentStep = "bare view shown";
  window->show();
  view->load(QUrl::fromLocalFile(QString::fromStdString((examDir / "system/1/html/c/index1.html").string())));
  if (randomMs(0, 1)) waitFor(view, SIGNAL(loadFinished(bool)), 20000);
  else pump(randomMs(0, 100));
  checkFocusChains("before delete");
  currentStep = "bare view deleted";
  delete window;
}

void runScenario(const QString& name) {
  if (name == "knowledge") knowledgeScreen(false);
  else if (name == "damaged") knowledgeScreen(true);
  else if (name == "precaution-step") precautionStep();
  else if (name == "precaution-viewer") precautionViewer();
  else if (name == "early-calls") earlyCalls();
  else if (name == "bare-early-js") bare(true);
  else if (name == "bare") bare(false);
  // Deferred deletions of the screens run before the next cycle starts.
  pump(randomMs(0, 20));
  currentStep = "between cycles";
  checkFocusChains("after the cycle");
}

int child(const QStringList& scenarios, int views, int first, unsigned seed) {
  static int argc = 1;
  static char name[] = "kt-page-view-stress";
  static char* argv[] = {name, nullptr};
  choosePageRendering();
  KtApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  rng.seed(seed);
  ExamFolder::setRoot(examDir);
  setMessageBoxResponder([](QMessageBox&) { return QMessageBox::Ok; });
  QTimer chains;
  QObject::connect(&chains, &QTimer::timeout, [] { checkFocusChains("timer"); });
  chains.start(2);
  for (int i = 0; i < views; ++i) {
    const QString s = scenarios[(first + i) % scenarios.size()];
    std::printf("begin %s\n", qPrintable(s));
    std::fflush(stdout);
    runScenario(s);
    std::printf("done %s\n", qPrintable(s));
    std::fflush(stdout);
  }
  return 0;
}

int parent(const QString& self, const QStringList& scenarios, int views, int perProcess, unsigned seed) {
  const fs::path work = fs::temp_directory_path() / ("kt-page-view-stress-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "pristine");
  examDir = work / "exam";
  QProcess gen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  gen.setProcessEnvironment(env);
  gen.start(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), {QString::fromStdString(examDir.string()), "--real"});
  if (!gen.waitForFinished(120000) || gen.exitCode() != 0) {
    std::fprintf(stderr, "could not write the sample exam: %s\n", gen.readAll().constData());
    return 2;
  }
  for (const char* f : {"system/shiken.ini", "system/1/setup.ini"})
    fs::copy_file(examDir / f, work / "pristine" / fs::path(f).filename());

  int created = 0, processes = 0, crashed = 0, chainFaults = 0, hung = 0, otherFailures = 0;
  std::map<std::string, int> crashesByScenario;
  // Reports of a sanitizer build (AddressSanitizer, UBSan), by their first line.
  std::map<std::string, int> sanitizerReports;
  while (created < views) {
    const int n = std::min(perProcess, views - created);
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setReadChannel(QProcess::StandardOutput);
    p.start(self, {"--child", QString::fromStdString(work.string()), "--views", QString::number(n), "--first",
                   QString::number(created), "--seed", QString::number(seed + static_cast<unsigned>(processes)),
                   "--only", scenarios.join(',')});
    ++processes;
    // A child that hangs is a failure too; a cycle never takes minutes.
    const bool ended = p.waitForFinished(120000 + 30000 * n);
    if (!ended) {
      p.kill();
      p.waitForFinished(10000);
    }
    std::string last, out = p.readAllStandardOutput().toStdString();
    int done = 0;
    for (std::size_t pos = 0; pos < out.size();) {
      std::size_t end = out.find('\n', pos);
      if (end == std::string::npos) end = out.size();
      const std::string line = out.substr(pos, end - pos);
      if (line.rfind("begin ", 0) == 0) last = line.substr(6);
      if (line.rfind("done ", 0) == 0) ++done;
      if (line.rfind("focus-chain fault", 0) == 0) std::printf("%s\n", line.c_str());
      pos = end + 1;
    }
    const std::string err = p.readAllStandardError().toStdString();
    for (std::size_t pos = 0; pos < err.size();) {
      std::size_t end = err.find('\n', pos);
      if (end == std::string::npos) end = err.size();
      const std::string line = err.substr(pos, end - pos);
      if (line.find("runtime error:") != std::string::npos || line.find("ERROR: AddressSanitizer") != std::string::npos)
        ++sanitizerReports[std::regex_replace(line.substr(line.find_first_not_of("=0123456789")),
                                              std::regex("0x[0-9a-f]+"), "0x…")];
      pos = end + 1;
    }
    // The view of a crashed cycle was created too: it is counted with the crash.
    created += !ended || p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0 ? done + 1 : done;
    if (!ended) {
      ++hung;
      std::printf("child %d hung during %s (after %d views)\n", processes, last.c_str(), done);
    } else if (p.exitStatus() == QProcess::CrashExit) {
      ++crashed;
      ++crashesByScenario[last];
      std::printf("child %d crashed during %s (after %d views); its last error lines:\n%s\n", processes,
                  last.c_str(), done, err.substr(err.size() > 600 ? err.size() - 600 : 0).c_str());
    } else if (p.exitCode() == 3) {
      ++chainFaults;
    } else if (p.exitCode() != 0) {
      ++otherFailures;
      std::printf("child %d ended with status %d during %s\n", processes, p.exitCode(), last.c_str());
    } else if (done == 0) {
      break;  // a child that creates nothing would loop forever
    }
    std::fflush(stdout);
  }
  std::printf("page views created: %d in %d processes; crashed: %d; focus-chain faults: %d; hung: %d; other failures: %d\n",
              created, processes, crashed, chainFaults, hung, otherFailures);
  for (const auto& [s, n] : crashesByScenario) std::printf("  crashes during %s: %d\n", s.c_str(), n);
  for (const auto& [r, n] : sanitizerReports) std::printf("  sanitizer report (%d times): %s\n", n, r.c_str());
  fs::remove_all(work);
  return crashed || chainFaults || hung || otherFailures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList scenarios = kDefaultScenarios;
  int views = 500, perProcess = 25;
  unsigned seed = 1;
  int first = 0;
  QString childDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--views" && hasValue) views = std::atoi(argv[++i]);
    else if (a == "--per-process" && hasValue) perProcess = std::max(1, std::atoi(argv[++i]));
    else if (a == "--seed" && hasValue) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--first" && hasValue) first = std::atoi(argv[++i]);
    else if (a == "--child" && hasValue) childDir = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--only" && hasValue) scenarios = QString::fromLocal8Bit(argv[++i]).split(',', Qt::SkipEmptyParts);
    else {
      std::fprintf(stderr, "usage: %s [--views N] [--per-process M] [--only %s] [--seed S]\n", argv[0],
                   qPrintable(kAllScenarios.join(',')));
      return 2;
    }
  }
  for (const QString& s : scenarios)
    if (!kAllScenarios.contains(s)) {
      std::fprintf(stderr, "unknown scenario %s\n", qPrintable(s));
      return 2;
    }
  if (!childDir.isEmpty()) {
    examDir = fs::path(childDir.toStdString()) / "exam";
    pristineDir = fs::path(childDir.toStdString()) / "pristine";
    return child(scenarios, views, first, seed);
  }
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication app(argc, argv);
  return parent(QCoreApplication::applicationFilePath(), scenarios, views, perProcess, seed);
}
