// kt-play EXAM_DIR SCENARIO [--shots DIR] [--program NAME] [--list-controls] [-- ARGS...]
// Runs the launcher as the program copy NAME of EXAM_DIR would (default: the
// copy of part 1) and plays SCENARIO on its screens. Exits 0 when every action
// succeeded, 1 when one failed (the line and the reason are printed).
//
// "{part}" in SCENARIO stands for the part number: the copies the hand-over
// starts then play their own scenario (part2.txt, …) and record screenshots in
// the same folder. Without it the hand-over is only reported and kt-play ends
// there, so no unscripted copy is left running.
// --list-controls prints the named controls on screen when the scenario has
// played (SCENARIO "-" plays nothing), to help write the next lines.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "app/program_entry.h"
#include "app/scenario_driver.h"
#include "foundation/exam_folder.h"
#include "foundation/kt_application.h"
#include "platform/platform.h"

namespace {

const char kUsage[] =
    "usage: kt-play EXAM_DIR SCENARIO [--shots DIR] [--program NAME] [--list-controls] [-- ARGS...]\n"
    "  SCENARIO   scenario file (actions: see tools/scenarios); \"{part}\" in its name makes\n"
    "             every part's copy play its own file; \"-\" plays nothing\n"
    "  --shots    folder for the screenshot action\n"
    "  --program  the program copy to run as (default: the copy of part 1)\n"
    "  --list-controls  print the named controls on screen after the scenario\n";

// The hand-over of a scenario without "{part}" is reported instead of starting
// a copy nobody drives; everything else is the real platform.
class PlayPlatform : public kt::Platform {
 public:
  PlayPlatform(std::unique_ptr<kt::Platform> real, bool startCopies) : real_(std::move(real)), start_(startCopies) {}
  std::unique_ptr<kt::InstanceLock> tryLockInstance(const std::string& name) override {
    return real_->tryLockInstance(name);
  }
  bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) override {
    const bool copy = QFileInfo(QString::fromStdString(program)).absolutePath() ==
                      QFileInfo(QString::fromStdString(kt::ExamFolder::root().string())).absoluteFilePath();
    if (copy && !start_) {
      std::printf("kt-play: hand-over to %s (not started: name the scenario with {part} to play it)\n",
                  program.c_str());
      std::fflush(stdout);
      return true;
    }
    return real_->startDetached(program, args, error);
  }
  void closeWindowsTitled(const std::vector<std::string>& titles) override { real_->closeWindowsTitled(titles); }
  void pauseMs(int ms) override { real_->pauseMs(ms); }
  // A dry run shows no file manager: it says which folder the candidate would see.
  bool openFolder(const std::string& path) override {
    std::printf("kt-play: folder shown: %s\n", path.c_str());
    std::fflush(stdout);
    return true;
  }

 private:
  std::unique_ptr<kt::Platform> real_;
  bool start_;
};

QString shownText(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  return w->property("text").toString();
}

// Every visible control with a name, screen by screen, front screen first.
void listControls() {
  QList<QWidget*> screens;
  if (QWidget* modal = QApplication::activeModalWidget()) screens << modal;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !screens.contains(top)) screens << top;
  for (QWidget* screen : screens) {
    std::printf("screen %s\n", qPrintable(screen->objectName()));
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisible()) continue;
      const QString text = shownText(w).simplified();
      std::printf("  %s %s%s\n", qPrintable(name), w->metaObject()->className(),
                  text.isEmpty() ? "" : qPrintable(" \"" + text.left(40) + "\""));
    }
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  const std::string dir = argv[1];
  const QString scenarioPath = QString::fromLocal8Bit(argv[2]);
  QString shots;
  std::string program;
  std::vector<std::string> args;
  bool list = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--list-controls") list = true;
    else if (a == "--shots" && i + 1 < argc) shots = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--program" && i + 1 < argc) program = argv[++i];
    else if (a == "--") {
      for (++i; i < argc; ++i) args.emplace_back(argv[i]);
    }
  }
  kt::ExamFolder::setRoot(dir);
  if (program.empty()) program = kt::programCopyName(1, kt::partKindName(1));

  int appArgc = 1;
  kt::KtApplication app(appArgc, argv);
  // The part this process plays: its copy's number (a part number argument wins).
  const kt::StartArgs start = kt::parseStartArgs(program, args);
  const bool perPart = scenarioPath.contains(QStringLiteral("{part}"));
  // "-": nothing but waiting for the first screen.
  QString scenario = QStringLiteral("wait frmKTBG0010\npause 1000\n");
  if (scenarioPath != QStringLiteral("-")) {
    QFile f(QString(scenarioPath).replace(QStringLiteral("{part}"), QString::fromStdString(start.buKbn)));
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "kt-play: cannot read %s\n", qPrintable(f.fileName()));
      return 2;
    }
    scenario = QString::fromUtf8(f.readAll());
  }
  if (perPart) {
    // The copies the hand-over starts play their own part's file.
    qputenv("KTEXAM_SCENARIO", QFileInfo(scenarioPath).absoluteFilePath().toUtf8());
    if (!shots.isEmpty()) qputenv("KTEXAM_SCENARIO_SHOTS", QFileInfo(shots).absoluteFilePath().toUtf8());
  }
  auto platform = std::make_unique<PlayPlatform>(kt::makeLinuxPlatform(), perPart);
  std::unique_ptr<kt::ExamServices> services = kt::makeExamServices(*platform);

  kt::ScenarioDriver driver;
  driver.setShotFolder(shots);
  int exitCode = 0;
  QObject::connect(&driver, &kt::ScenarioDriver::finished, [&](const kt::ScenarioResult& r) {
    for (const QString& s : r.shots) std::printf("screenshot %s\n", qPrintable(s));
    if (!r.ok) {
      std::fprintf(stderr, "kt-play: line %d: %s\n", r.line, qPrintable(r.message));
      exitCode = 1;
    } else {
      std::printf("kt-play: scenario finished\n");
    }
    if (list) listControls();
    // The last action may end the part: the hand-over or the final screen
    // follows within moments. The exam program never quits on its own from a
    // step screen, so kt-play ends after that grace time.
    std::fflush(nullptr);
    QTimer::singleShot(r.ok && !list ? 4000 : 0, [&exitCode] {
      std::fflush(nullptr);
      std::_Exit(exitCode);
    });
  });
  driver.start(scenario);
  kt::runLauncher(app, *platform, *services, program, args);
  return exitCode;
}
