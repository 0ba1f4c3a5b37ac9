// kt-play EXAM_DIR SCENARIO [--shots DIR] [--program NAME] [--list-controls] [-- ARGS...]
// Runs the launcher as the program copy NAME of EXAM_DIR would (default: the
// copy of part 1) and plays SCENARIO on its screens.
//
// "{part}" in SCENARIO stands for the part number. The hand-over then goes on
// in this process: the next part's copy runs here, as it would in its own
// process, and plays its own file (part2.txt, …), until the last part has
// written the answer archive. Without "{part}" the hand-over is only reported
// and kt-play ends there.
// Exit status: 0 when every action succeeded and, where the exam ran to its end,
// an answer archive was written; 1 when an action failed, a copy refused to
// start, or the exam ended without an archive.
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

#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "app/program_entry.h"
#include "app/scenario_driver.h"
#include "foundation/exam_folder.h"
#include "ui/kt_application.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "usage: kt-play EXAM_DIR SCENARIO [--shots DIR] [--program NAME] [--list-controls] [-- ARGS...]\n"
    "  SCENARIO   scenario file (actions: see tools/scenarios); \"{part}\" in its name plays\n"
    "             every part, each its own file, through the hand-overs to the answer archive;\n"
    "             \"-\" plays nothing\n"
    "  --shots    folder for the screenshot action\n"
    "  --program  the program copy to run as (default: the copy of part 1)\n"
    "  --list-controls  print the named controls on screen after the scenario\n";

// A hand-over to a program copy of the folder is kept for kt-play to run next
// in this process; everything else is the real platform.
class PlayPlatform : public kt::Platform {
 public:
  struct HandOver {
    std::string copy;  // file name of the copy
    std::vector<std::string> args;
  };
  explicit PlayPlatform(std::unique_ptr<kt::Platform> real) : real_(std::move(real)) {}
  std::unique_ptr<kt::InstanceLock> tryLockInstance(const std::string& name) override {
    return real_->tryLockInstance(name);
  }
  bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) override {
    const QFileInfo file(QString::fromStdString(program));
    if (file.absolutePath() != QFileInfo(QString::fromStdString(kt::ExamFolder::root().string())).absoluteFilePath())
      return real_->startDetached(program, args, error);
    std::printf("kt-play: hand-over to %s\n", program.c_str());
    std::fflush(stdout);
    handOver_ = HandOver{file.fileName().toStdString(), args};
    return true;
  }
  std::optional<HandOver> takeHandOver() { return std::exchange(handOver_, std::nullopt); }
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
  std::optional<HandOver> handOver_;
};

// Answer archives beside the exam folder.
std::set<std::string> answerArchives(const fs::path& examFolder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(examFolder.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find("］提出用答案(") != std::string::npos && name.ends_with(".jkp")) names.insert(name);
  }
  return names;
}

[[noreturn]] void endNow(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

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
  // Pages and files are found by absolute names, whatever the working folder.
  fs::path root = fs::absolute(dir).lexically_normal();
  if (!root.has_filename()) root = root.parent_path();
  kt::ExamFolder::setRoot(root);
  if (!shots.isEmpty()) shots = QFileInfo(shots).absoluteFilePath();
  if (program.empty()) program = kt::programCopyName(1, kt::partKindName(1));

  int appArgc = 1;
  kt::choosePageRendering();  // as the program draws its pages
  kt::KtApplication app(appArgc, argv);
  const bool perPart = scenarioPath.contains(QStringLiteral("{part}"));
  auto platform = std::make_unique<PlayPlatform>(kt::makeLinuxPlatform());
  std::unique_ptr<kt::ExamServices> services = kt::makeExamServices(*platform);
  const std::set<std::string> archivesBefore = answerArchives(root);

  for (bool first = true;; first = false) {
    // The part this copy plays: its number (a part number argument wins).
    const std::string part = kt::parseStartArgs(program, args).buKbn;
    // "-": nothing but waiting for the first screen.
    QString scenario = QStringLiteral("wait frmKTBG0010\npause 1000\n");
    if (scenarioPath != QStringLiteral("-")) {
      QFile f(QString(scenarioPath).replace(QStringLiteral("{part}"), QString::fromStdString(part)));
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kt-play: cannot read %s\n", qPrintable(f.fileName()));
        return first ? 2 : 1;
      }
      scenario = QString::fromUtf8(f.readAll());
    }
    // The last action usually ends the part: the launcher closes within
    // moments. One still open then means the scenario stops inside the part.
    QTimer insidePart;
    insidePart.setSingleShot(true);
    insidePart.setInterval(15000);
    QObject::connect(&insidePart, &QTimer::timeout, [&] {
      std::printf("kt-play: the scenario ended inside part %s\n", part.c_str());
      if (perPart) std::fprintf(stderr, "kt-play: the exam did not reach its end: no answer archive\n");
      endNow(perPart ? 1 : 0);
    });
    kt::ScenarioDriver driver;
    driver.setShotFolder(shots);
    bool played = false;
    QObject::connect(&driver, &kt::ScenarioDriver::finished, [&](const kt::ScenarioResult& r) {
      played = true;
      for (const QString& shot : r.shots) std::printf("screenshot %s\n", qPrintable(shot));
      if (!r.ok) std::fprintf(stderr, "kt-play: part %s, line %d: %s\n", part.c_str(), r.line, qPrintable(r.message));
      else std::printf("kt-play: scenario of part %s finished\n", part.c_str());
      if (list) listControls();
      // A failed part may stand in a modal loop of any screen: end here.
      if (!r.ok || list) endNow(r.ok ? 0 : 1);
      insidePart.start();
    });
    driver.start(scenario);
    if (kt::runLauncher(app, *platform, *services, program, args) != 0) {
      std::fprintf(stderr, "kt-play: the copy %s refused to start\n", program.c_str());
      return 1;
    }
    // The action that closed the launcher is reported done a moment later;
    // lines after it fail on their own time limits.
    if (!played) {
      QEventLoop rest;
      QObject::connect(&driver, &kt::ScenarioDriver::finished, &rest, &QEventLoop::quit, Qt::QueuedConnection);
      rest.exec();
    }
    std::optional<PlayPlatform::HandOver> next = platform->takeHandOver();
    if (!next) break;
    if (!perPart) {
      std::printf("kt-play: %s is not played (name the scenario with {part} to play every part)\n",
                  next->copy.c_str());
      return 0;
    }
    program = next->copy;
    args = next->args;
  }
  // The exam came to its end: the last part wrote the answer archive.
  std::set<std::string> written;
  for (const std::string& name : answerArchives(root))
    if (!archivesBefore.count(name)) written.insert(name);
  if (written.empty()) {
    std::fprintf(stderr, "kt-play: the exam ended without an answer archive\n");
    return 1;
  }
  for (const std::string& name : written) std::printf("kt-play: answer archive %s\n", name.c_str());
  return 0;
}
