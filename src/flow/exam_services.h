#pragma once
// The screens and steps the launcher hands the exam to. Each is one seam so
// the launcher can be tested with fakes and later pieces plug in here.
#include <QString>

class QWidget;

namespace kt {

class StepHost;

class ExamServices {
 public:
  virtual ~ExamServices() = default;
  // Whether this build has the test screen of a knowledge / practical part.
  // Without it the start button changes nothing.
  virtual bool hasTestScreen(bool knowledge) const;
  // The part's test screen, shown modally until the test ends.
  virtual void runKnowledgeTest(QWidget* launcher, const QString& buKbn);
  virtual void runPracticalTest(QWidget* launcher, const QString& buKbn);
  // The knowledge result screen of a sample exam (nullptr when there is none).
  virtual QWidget* createResultScreen(StepHost* host, QWidget* parent, const QString& buKbn);
  // The scoring-data step (nullptr when there is none).
  virtual QWidget* createScoringDataStep(StepHost* host, QWidget* parent);
  // The proctor's time extension; true when the extension changed.
  virtual bool offerTimeExtension(QWidget* owner, const QString& buKbn);
  // After the last part: archives, clean-up and the final screen.
  virtual void finishExam(QWidget* launcher, const QString& buKbn);
  // Answer-file mode: confirmation, archives and final screen; false when the
  // candidate went back.
  virtual bool runAnswerFileMode(QWidget* launcher);
};

}  // namespace kt
