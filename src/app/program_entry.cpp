#include "app/program_entry.h"

#include <QApplication>

#include <cstdio>

#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "flow/launcher_screen.h"
#include "flow/scoring_data_step.h"
#include "flow/time_extension.h"
#include "knowledge/knowledge_test_screen.h"
#include "knowledge/result_screen.h"
#include "practical/office/office_screens.h"
#include "practical/panel/side_panel.h"
#include "submission/answer_status_screen.h"
#include "submission/submission_flow.h"
#include "foundation/exam_folder.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "platform/office.h"
#include "platform/platform.h"

namespace kt {

namespace {

// The screens and steps of this build behind the launcher's seams.
class BuiltInServices : public ExamServices {
 public:
  explicit BuiltInServices(Platform& platform) : platform_(platform) {}
  bool hasTestScreen(bool) const override { return true; }
  void runKnowledgeTest(QWidget* launcher, const QString& buKbn) override {
    runKnowledgeTestScreen(launcher, buKbn, extension());
  }
  void runPracticalTest(QWidget* launcher, const QString& buKbn) override {
    // The office seams (an X connection, a worker thread) only where a
    // practical part runs: a knowledge part's start stays as light as before.
    if (!windows_) windows_ = makeX11OfficeWindows();
    if (!automation_) automation_ = makeUnoOfficeAutomation();
    // While no office runs yet: one the candidate starts from now on can be reached.
    automation_->prepareProfile();
    practical::PracticalDeps deps;
    deps.platform = &platform_;
    deps.windows = windows_.get();
    deps.automation = automation_.get();
    deps.offerTimeExtension = extension();
    deps.confirmAnswers = [this](QWidget* owner, const QString& bu, bool timeOut) {
      CloseOfficeFn closeOffice = [this](QWidget* o, const QString& b) {
        return practical::runOfficeEndConfirmation(o, b, *windows_, *automation_);
      };
      return runAnswerStatusScreen(owner, bu, timeOut, platform_, closeOffice, extension());
    };
    practical::runPracticalTestScreen(launcher, buKbn, deps);
  }
  QWidget* createResultScreen(StepHost* host, QWidget* parent, const QString& buKbn) override {
    return createKnowledgeResultScreen(host, parent, buKbn);
  }
  QWidget* createScoringDataStep(StepHost* host, QWidget* parent) override {
    return createScoringDataStepScreen(host, platform_, parent);
  }
  bool offerTimeExtension(QWidget* owner, const QString& buKbn) override { return ExtendExamTime(owner, buKbn); }
  void finishExam(QWidget* launcher, const QString& buKbn) override { finishExamAfterLastPart(launcher, buKbn); }
  bool runAnswerFileMode(QWidget* launcher) override { return runAnswerFileModeFlow(launcher); }

 private:
  ExtendExamTimeFn extension() {
    return [this](QWidget* owner, const QString& bu) { return offerTimeExtension(owner, bu); };
  }
  Platform& platform_;
  std::unique_ptr<OfficeWindows> windows_;
  std::unique_ptr<OfficeAutomation> automation_;
};

// A start the rules refuse before any window: a name that is no program copy,
// or a folder the copy would misread. Told on a message box, in Error.log and,
// for a technician at a terminal (and where no exam folder takes the log), on stderr.
bool startRefused(const std::string& programFileName, const std::vector<std::string>& args) {
  const StartArgs a = parseStartArgs(programFileName, args);
  const auto part = toInt32(a.buKbn);
  if (!part) {
    const QString text =
        QStringLiteral("「%1」は受験プログラムのコピーではありません（部の番号「%2」が整数ではありません）。"
                       "試験フォルダーにある部のプログラム（例 [1]知識試験）を起動してください。")
            .arg(QString::fromStdString(programFileName), QString::fromStdString(a.buKbn));
    std::fprintf(stderr, "%s\n", qPrintable(text));
    reportUncaughtError(text);
    return true;
  }
  if (const auto refusal = startRefusal(*part)) {
    const std::string detail = ExamFolder::resolve(refusal->file).string() + "：" + refusal->problem;
    WriteOperationLog(std::string("KTBG0010：") + kStartRefusedMessage + detail, "", "Error.log");
    std::fprintf(stderr, "%s\n%s\n", kStartRefusedMessage + 3, detail.c_str());
    ShowMessageCode(nullptr, nullptr, QString::fromUtf8(kStartRefusedMessage), QString::fromStdString(detail));
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<ExamServices> makeExamServices(Platform& platform) {
  return std::make_unique<BuiltInServices>(platform);
}

int runLauncher(KtApplication& app, Platform& platform, ExamServices& services, const std::string& programFileName,
                const std::vector<std::string>& args) {
  QApplication::setApplicationDisplayName(QString());
  if (startRefused(programFileName, args)) return kStartRefusedExitCode;
  TfrmKTBG0010 launcher(platform, services, programFileName, args);
  setMainForm(&launcher);
  // A launcher closed while hidden (answer-file mode) is no "last window closed".
  QObject::connect(&launcher, &TfrmKTBG0010::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  launcher.show();
  const int code = app.exec();
  setMainForm(nullptr);
  return code;
}

int runProgram(int argc, char** argv, const StartHook& atStart) {
  std::unique_ptr<Platform> platform = makeLinuxPlatform();
  const fs::path exe = ExamFolder::ofRunningProgram();
  std::error_code ec;
  const std::string fullPath = fs::read_symlink("/proc/self/exe", ec).string();
  const std::string fileName = programFileName(ec ? std::string(argv[0]) : fullPath);
  // A second start of the same copy ends at once, without a window or a message.
  std::unique_ptr<InstanceLock> lock = platform->tryLockInstance(fileName);
  if (!lock) return 0;

  choosePageRendering();
  KtApplication app(argc, argv);
  ExamFolder::setRoot(exe);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::unique_ptr<ExamServices> services = makeExamServices(*platform);
  // Only a test build passes a hook (the scripted candidate); the shipped program has none.
  std::unique_ptr<QObject> hooked = atStart ? atStart(parseStartArgs(fileName, args).buKbn) : nullptr;
  return runLauncher(app, *platform, *services, fileName, args);
}

}  // namespace kt
