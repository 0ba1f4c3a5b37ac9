// kt-make-sample-exam: writes a complete sample exam folder.
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "sample_exam.h"

namespace {

const char* kHelp = R"(usage: make-sample-exam DIR [options]

Writes a complete exam folder into DIR: a spreadsheet-software exam with a
knowledge part (part 1) and a practical part (part 2), its settings, pages,
pictures, the practical folder's material and the program copies
"[1]知識試験" and "[2]実技試験".

DIR must be missing or empty, unless --force is given.

options:
  --program PATH  install the program copies from PATH (hard links where
                  possible, else copies); default: the ktexam program of the
                  build directory this tool was built in. Without one the
                  copies are skipped with a message.
  --real          write a real exam (サンプル問題 "0"): no result screen after
                  the knowledge part, 正常終了 recorded, the practical folder
                  and answer records cleaned up at the end. The default is a
                  sample exam (サンプル問題 "1"), which suits demos.
  --scoring-step[=E]
                  the folder needs its scoring-data step (連携未実行 "1"):
                  a stand-in tool is installed as
                  system/CorrectExample/seitoureisakusei; it reports success
                  ("1"), or failure with =E.
  --knowledge-only
                  two knowledge parts ("[1]知識試験", "[2]知識試験2") and no
                  practical part, for exams that end without the office
                  application.
  --force         DIR may hold an earlier exam folder (it must contain
                  system/system.ini); its contents are removed first.
  -h, --help      show this text.
)";

// Qt's offscreen platform complains about a missing runtime directory, which
// a tool that only draws pictures never uses.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  // Drops debug and info messages and any message about XDG_RUNTIME_DIR. Warnings and errors are
  // still printed to stderr.
  if (type == QtDebugMsg || type == QtInfoMsg || msg.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  std::cerr << msg.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  ktsample::Options options;
  bool haveDir = false;
  // The first argument not starting with '-' becomes DIR. A second one fails the haveDir check and
  // ends with status 2, and so does an empty argument.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help") {
      std::cout << kHelp;
      return 0;
    } else if (a == "--real") {
      options.real = true;
    } else if (a == "--scoring-step" || a == "--scoring-step=1" || a == "--scoring-step=E") {
      options.scoringStep = a == "--scoring-step=E" ? "E" : "1";
    } else if (a == "--knowledge-only") {
      options.knowledgeOnly = true;
    } else if (a == "--force") {
      options.force = true;
    } else if (a == "--program" && i + 1 < argc) {
      options.program = argv[++i];
    } else if (!a.empty() && a[0] != '-' && !haveDir) {
      options.dir = argv[i];
      haveDir = true;
    } else {
      std::cerr << "make-sample-exam: unexpected argument " << a << "\n\n" << kHelp;
      return 2;
    }
  }
  if (!haveDir) {
    std::cerr << kHelp;
    return 2;
  }

  // It only draws pictures: no window system, whatever the caller runs on
  // (an X connection refused under load would abort it).
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Installed before QGuiApplication is built so its start-up messages are filtered as well.
  qInstallMessageHandler(quietHandler);
  // Qt sees only the program name, so none of the tool's options reach Qt's parser. qtArgc must
  // outlive app, as QGuiApplication keeps a reference to it.
  int qtArgc = 1;
  // A GUI application object must exist before writeSampleExam, because the pictures are drawn
  // with QPainter.
  QGuiApplication app(qtArgc, argv);

  try {
    ktsample::writeSampleExam(options, std::cout, std::cerr);
  } catch (const ktsample::UsageError& e) {
    std::cerr << "make-sample-exam: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "make-sample-exam: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
