#pragma once
// The exam session on an exam PC: the locked window manager, the copies of
// the exam folder started and restarted as a proctor would, the proctor's
// notice and password prompt. What to do is decided in session_rules.
#include <sys/types.h>

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "session_display.h"
#include "session_rules.h"

class QSocketNotifier;
class QTimer;
class QWidget;
class QDialog;

namespace kt::session {

struct SessionPaths {
  std::filesystem::path config;        // session.ini
  std::filesystem::path openboxFolder;  // our rc.xml and menu.xml
};

class ExamSession : public QObject {
  Q_OBJECT
 public:
  explicit ExamSession(SessionPaths paths);
  ~ExamSession() override;
  // Starts the window manager and the first copy; false when the session
  // cannot run at all (no display).
  bool start();

 private:
  void readChildren();
  void windowManagerReady();
  void copyEnded(pid_t pid, int status);
  void apply(const SessionAction& a);
  bool startCopy(const CopyStart& c);
  void startWindowManager();
  ExamState examState() const;
  std::vector<pid_t> runningCopies() const;
  std::vector<std::string> copyNames() const;
  void showNotice(Notice n);
  void hideNotice();
  void restartFromNotice();
  void openProctorPrompt();
  void end(bool stopCopies);
  void finishIfDone();

  SessionPaths paths_;
  SessionConfig config_;
  std::filesystem::path folder_;
  SessionDisplay display_;
  CrashHistory crashes_;
  CrashHistory windowManagerCrashes_;
  pid_t windowManager_ = -1;
  std::set<pid_t> startedCopies_;
  int childPipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> childNotifier_;
  QPointer<QWidget> notice_;
  QPointer<QDialog> prompt_;
  bool ending_ = false;
  bool examStarted_ = false;
  QTimer* endLimit_ = nullptr;
};

}  // namespace kt::session
