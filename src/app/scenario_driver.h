#pragma once
// A scripted candidate: performs named actions on the real screens of this
// process, as a candidate or proctor would, from a small scenario text.
//
// One action per line; blank lines and lines starting with # are skipped.
//   wait <name> [ms]            until a visible control of that name exists
//   gone <name> [ms]            until no visible control of that name exists
//   click <name>                a left click in the middle of the control, as a
//                               person's: it fails when something else is there
//   dclick <name>               a double click there
//   type <name> <text>          focus the control and type the text
//   choose <name> <index>       select an item of a combo box or list
//   key <name|-> <key>          press a key (Return, Escape, Tab, Ctrl+Shift+T …) on
//                               the control, or on the focused one with -
//   answer <button> [text]      answer the open message box (OK, Yes, No, Cancel),
//                               checking its text when one is given
//   expect <name> <text>        the control shows exactly this text
//   checked <name>              the radio button or check box is checked
//   screenshot <file name>      picture of the screen into the shot folder
//   hover <name>                the pointer moves onto the middle of the control
//   leave                       the pointer moves off every window of the program
//   drag <name> <dx> <dy>       press in the middle of the control, move by dx, dy
//                               in small steps, release (the real pointer on X11)
//   writefile <path> <text>     saves a file below the practical folder, as the
//                               office application would (path relative, "/")
//   office open <path>          starts the office on a file of the practical folder
//   office wait [ms]            until the office's main window (the exam's class) is up
//   office beside [ms]          until that window stands right beside the side panel
//   office save <path>          the office saves its document as that file of the
//                               practical folder (through its automation pipe)
//   office close                the office closes its documents
// The office actions use the program kt-office-candidate named by
// KTEXAM_OFFICE_CANDIDATE (else found on PATH).
//   pause <ms>
// Actions on a control wait, within the step's time limit, until its window
// stands where the program put it. A failure's message ends with the
// stacking order of the windows on the display and the screens shown; a
// window that covered the control for a moment is noted on stderr
// ("scenario: note: …") with the stacking order when it was first seen.
// A name may be scoped as screen/control (frmKTMT0010/EndBtn) when two visible
// screens have a control of the same name.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QProcess;
class QWidget;

namespace kt {

struct ScenarioResult {
  bool ok = true;
  int line = 0;       // line of the first failed action
  QString message;    // what went wrong
  QStringList shots;  // screenshots written
};

class ScenarioDriver : public QObject {
  Q_OBJECT
 public:
  explicit ScenarioDriver(QObject* parent = nullptr);
  void setShotFolder(const QString& folder) { shotFolder_ = folder; }
  void setStepTimeoutMs(int ms) { timeoutMs_ = ms; }
  // Appends "done <line>" to this file, durably, once an action has taken effect
  // (crash tests read it to know what a candidate had seen happen).
  void setProgressFile(const QString& file) { progressFile_ = file; }
  // Starts playing from the event loop; finished() reports the result.
  void start(const QString& scenarioText);
  const ScenarioResult& result() const { return result_; }

  // The visible control of that name among every window of the application.
  static QWidget* findControl(const QString& name);

 signals:
  void finished(const kt::ScenarioResult& result);
  // An action has taken effect (line counts from 1), as written to the progress file.
  void lineDone(int line);

 private:
  void step();
  // Returns true when the action is done, false to retry it shortly (waits).
  bool perform(const QStringList& words, const QString& rest);
  void fail(const QString& message);
  QStringList lines_;
  int index_ = 0;
  qint64 waitStarted_ = -1;
  int timeoutMs_ = 10000;
  void recordDone(int line);
  QString shotFolder_;
  QString progressFile_;
  int pendingDone_ = -1;  // the last action, recorded once the next step begins
  qint64 coveredSince_ = -1;  // when another window was first seen over the control
  QString firstCover_;        // what covered it then, with the stacking order
  bool gesture_ = false;  // a drag under way: the action ends when it does
  int gestureLine_ = -1;
  bool office(const QStringList& words, const QString& rest);
  QProcess* officeJob_ = nullptr;  // the office action under way
  ScenarioResult result_;
};

// The scripted candidate of a program copy in a test build: KTEXAM_SCENARIO
// names a scenario file to play from the start, KTEXAM_SCENARIO_PROGRESS a file
// that records the actions done, KTEXAM_SCENARIO_SHOTS the shot folder. "{part}"
// in the first two stands for the part number, so each copy of a hand-over plays
// its own. nullptr when no readable scenario is named.
std::unique_ptr<QObject> scenarioFromEnvironment(const std::string& buKbn);

// Plays a scenario to the end inside a running application (nested event loop).
ScenarioResult playScenario(const QString& scenarioText, const QString& shotFolder = {}, int stepTimeoutMs = 10000);

}  // namespace kt
