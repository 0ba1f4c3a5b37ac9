// kt-play EXAM_DIR SCENARIO [--shots DIR] [--program NAME] [-- ARGS...]
// Runs the launcher as the program copy NAME of EXAM_DIR would (default: the
// copy of part 1) and plays SCENARIO on its screens. Exits 0 when every action
// succeeded, 1 when one failed (the line and the reason are printed).
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "flow/program_entry.h"
#include "flow/scenario_driver.h"
#include "foundation/exam_folder.h"
#include "foundation/kt_application.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kt-play EXAM_DIR SCENARIO [--shots DIR] [--program NAME] [-- ARGS...]\n");
    return 2;
  }
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  const std::string dir = argv[1];
  const QString scenarioPath = QString::fromLocal8Bit(argv[2]);
  QString shots;
  std::string program;
  std::vector<std::string> args;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--shots" && i + 1 < argc) shots = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--program" && i + 1 < argc) program = argv[++i];
    else if (a == "--") {
      for (++i; i < argc; ++i) args.emplace_back(argv[i]);
    }
  }
  kt::ExamFolder::setRoot(dir);
  if (program.empty()) program = kt::programCopyName(1, kt::partKindName(1));

  int appArgc = 1;
  kt::KtApplication app(appArgc, argv);
  QFile f(scenarioPath);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "kt-play: cannot read %s\n", argv[2]);
    return 2;
  }
  const QString scenario = QString::fromUtf8(f.readAll());
  std::unique_ptr<kt::Platform> platform = kt::makeLinuxPlatform();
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
    // The exam program itself never quits on its own from a step screen.
    std::fflush(nullptr);
    std::_Exit(exitCode);
  });
  driver.start(scenario);
  kt::runLauncher(app, *platform, *services, program, args);
  return exitCode;
}
