/*
 * Supplies the default ExamServices, in which no exam step exists. The test, archive and
 * answer-file calls log that the step is unavailable and show a W11 message, while the query and
 * factory calls report that nothing is available.
 */
#include "flow/exam_services.h"

#include "ui/message_dialog.h"
#include "foundation/operation_log.h"

namespace kt {
namespace {

// Until a step exists in this build the proctor is told plainly, and the log says so.
void notAvailable(QWidget* owner, const QString& what, const QString& buKbn) {
  // The log line goes to log.txt under the given part.
  WriteOperationLog(("KTBG0010：" + what + "は利用できません").toStdString(), buKbn.toStdString(), "log.txt");
  ShowMessageCode(owner, nullptr, QStringLiteral("W11") + what + QStringLiteral("はこのバージョンでは利用できません。"));
}

}  // namespace

bool ExamServices::hasTestScreen(bool) const { return false; }

void ExamServices::runKnowledgeTest(QWidget* launcher, const QString& buKbn) {
  notAvailable(launcher, QStringLiteral("知識試験画面"), buKbn);
}

void ExamServices::runPracticalTest(QWidget* launcher, const QString& buKbn) {
  notAvailable(launcher, QStringLiteral("実技試験画面"), buKbn);
}

QWidget* ExamServices::createResultScreen(StepHost*, QWidget*, const QString&) { return nullptr; }

QWidget* ExamServices::createScoringDataStep(StepHost*, QWidget*) { return nullptr; }

bool ExamServices::offerTimeExtension(QWidget*, const QString&) { return false; }

void ExamServices::finishExam(QWidget* launcher, const QString& buKbn) {
  notAvailable(launcher, QStringLiteral("答案ファイルの作成"), buKbn);
}

bool ExamServices::runAnswerFileMode(QWidget* launcher) {
  // Answer-file mode is logged under part "99", the kAnswerFilePart value, and returns false as if
  // the candidate had gone back.
  notAvailable(launcher, QStringLiteral("答案ファイルの作成"), QStringLiteral("99"));
  return false;
}

}  // namespace kt
