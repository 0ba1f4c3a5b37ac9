/*
 * Keeps the office application's main window arranged beside the panel, and the panel following
 * that window. Reports from OfficeWindows (activation, move or size, minimise or maximise) arrive
 * through the signals connected in the constructor. An activation may start a version check
 * through the automation. When the office cannot be reached, CheckTimer retries once a second on
 * the remembered window. checking_ and priKTTP0230Form block a second check while one runs or its
 * notice is open. Every placement reads the layout state afresh from setup.ini. startHook starts
 * watching the office class once, and stopHook, also run by the destructor, ends it.
 */
#include "practical/office/office_control.h"

#include <QTimer>
#include <QWidget>

#include "ui/base_screen.h"
#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "ui/message_dialog.h"
#include "foundation/operation_log.h"
#include "practical/office/office_placement.h"
#include "practical/office/office_screens.h"

namespace kt::practical {

namespace {
// CheckTimer repeats, but CheckTimerTimer stops it first, so each start gives one retry.
constexpr int kCheckRetryMs = 1000;
// The office's own minimise or maximise animation has to end before it is restored.
constexpr int kRestoreDelayMs = 100;

// Clears a flag however the guarded block is left.
class FlagGuard {
 public:
  // The flag is set on construction and cleared by the destructor, even when checkVersion throws.
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};
}  // namespace

OfficeControl::OfficeControl(const QString& buKbn, OfficePanel& panel, OfficeWindows& windows,
                             OfficeAutomation& automation, QObject* parent)
    : QObject(parent),
      CheckTimer(new QTimer(this)),
      buKbn_(buKbn),
      part_(buKbn.toStdString()),
      panel_(panel),
      windows_(windows),
      automation_(automation),
      restoreTimer_(new QTimer(this)) {
  CheckTimer->setObjectName(QStringLiteral("CheckTimer"));
  CheckTimer->setInterval(kCheckRetryMs);
  connect(CheckTimer, &QTimer::timeout, this, &OfficeControl::CheckTimerTimer);
  // Reports arriving within the delay restore and arrange once.
  restoreTimer_->setSingleShot(true);
  restoreTimer_->setInterval(kRestoreDelayMs);
  // restoreWindow_ is read when the timer fires, so the last reporting window is restored. start()
  // on a running single-shot timer restarts it, which merges a burst of reports into one restore.
  connect(restoreTimer_, &QTimer::timeout, this, [this] {
    windows_.restore(restoreWindow_);
    ArrangeOfficeWindow();
  });
  connect(&windows_, &OfficeWindows::activated, this, &OfficeControl::onActivated);
  connect(&windows_, &OfficeWindows::movedOrSized, this, &OfficeControl::onMovedOrSized);
  connect(&windows_, &OfficeWindows::minMaxChanged, this, &OfficeControl::onMinMaxChanged);
}

OfficeControl::~OfficeControl() { stopHook(); }

std::string OfficeControl::setting(SystemText key) const { return readSystem(key); }

WindowId OfficeControl::FindOfficeWindow() {
  std::optional<WindowId> found;
  try {
    // Any std::exception from the lookup counts as not found. The log entry is written and 0 is
    // returned, which callers treat as no window.
    found = windows_.findMainWindow(setting(SystemText::OfficeClass));
  } catch (const std::exception&) {
    found.reset();
  }
  if (!found) {
    WriteOperationLog("KTMainZ：officeのハンドルを取得に失敗", part_, "log.txt");
    return 0;
  }
  return *found;
}

bool OfficeControl::CheckOfficeVersion(WindowId w) {
  // Automation calls may wait for their time limit; while one runs, or while
  // the notice is open, a second check must not start.
  if (checking_ || priKTTP0230Form) return false;
  bool result;
  {
    FlagGuard guard(checking_);
    result = checkVersion(w);
  }
  // Outside the guard: the retries go on while the warning is open.
  if (warnPending_) {
    warnPending_ = false;
    ShowMessageCode(panel_.panelWidget(), nullptr,
                    QString::fromStdString(unreachableWarning(setting(SystemText::ExamCode))));
  }
  return result;
}

bool OfficeControl::checkVersion(WindowId w) {
  const std::string app = setting(SystemText::OfficeApp);
  const std::string required = setting(SystemText::OfficeVersionCheck);
  // No window counts as a pass, so callers go on to arrange.
  if (w == 0) return true;
  QWidget* self = panel_.panelWidget();
  if (!self) return false;
  const OfficeApp module = officeAppFromSetting(app);
  // When unreachable, the window is remembered for CheckTimerTimer. If the office is already
  // active, the panel is forced to the front instead of activating the office.
  if (!automation_.reachable(module)) {
    CheckTimerHwnd = w;
    if (windows_.activeWindow() == w)
      ForceForeground(self);
    else
      windows_.activate(w);
    warnPending_ = countUnreachable(check_);
    CheckTimer->start();
    return false;
  }
  officeAnswered(check_);
  // An invisible window passes without reading its version.
  if (!windows_.isVisible(w)) return true;
  windows_.activate(w);
  switch (judgeVersion(automation_.version(module), required)) {
    // An unreadable version fails without scheduling a retry.
    case VersionVerdict::Unreadable:
      return false;
    case VersionVerdict::Matches:
      ArrangeOfficeWindow(w);
      return true;
    case VersionVerdict::Differs:
      break;
  }
  {
    TfrmKTTP0230 notice(buKbn_, self);
    // The pointer refers to the stack dialog only while exec runs, and it is cleared before the
    // dialog is destroyed.
    priKTTP0230Form = &notice;
    notice.exec();
    priKTTP0230Form = nullptr;
  }
  return automation_.closeAfterMismatch(module);
}

void OfficeControl::CheckTimerTimer() {
  CheckTimer->stop();
  // A window closed meanwhile needs no check; the office's next window starts a new one.
  if (windows_.windowClass(CheckTimerHwnd).empty()) return;
  CheckOfficeVersion(CheckTimerHwnd);
}

void OfficeControl::ArrangeOfficeWindow(WindowId w) {
  const LayoutState s = readLayoutState(part_);
  // Only side-by-side mode places the office; with w = 0 the main window is looked up first.
  if (!s.sideBySide()) return;
  if (w == 0) w = FindOfficeWindow();
  if (w == 0 || !placesOfficeAt(s.position)) return;
  if (const auto r = officeRectangle(s, panel_.panelModel(), panel_.sizes(), panel_.workArea()))
    windows_.place(w, *r);
}

void OfficeControl::FitPanelToOfficeWindow(WindowId w) {
  const std::optional<Rect> office = windows_.outerRect(w);
  if (!office) return;
  // The view method from setup.ini [図・仕上り見本] is passed to followOfficeWindow along with the fresh
  // layout state.
  const std::string view = ReadIni(partFile(part_, "setup.ini"), "図・仕上り見本", "表示方法");
  const bool officeClass = windows_.windowClass(w) == setting(SystemText::OfficeClass);
  if (const auto fx = followOfficeWindow(readLayoutState(part_), view, officeClass, *office, panel_.panelModel(),
                                        panel_.sizes(), panel_.workArea()))
    panel_.followOffice(w, *fx);
}

void OfficeControl::onActivated(WindowId w, quint64 episode) {
  // A check in progress owns the version state; the report returns at once.
  if (checking_ || priKTTP0230Form) return;
  switch (onActivation(check_, windows_.windowClass(w), setting(SystemText::OfficeClass), episode)) {
    case ActivationAction::Ignore:
      return;
    case ActivationAction::ArrangeAndRaise:
      ArrangeOfficeWindow(w);
      windows_.activate(w);
      return;
    case ActivationAction::CheckVersion:
      if (CheckOfficeVersion(w)) ArrangeOfficeWindow(w);
      return;
  }
}

void OfficeControl::onMovedOrSized(WindowId w) { FitPanelToOfficeWindow(w); }

void OfficeControl::onMinMaxChanged() {
  // Reports are ignored unless the mode follows the office window.
  if (!followsOfficeWindow(readLayoutState(part_).mode)) return;
  const WindowId w = FindOfficeWindow();
  if (w == 0 || !windows_.isVisible(w)) return;
  restoreWindow_ = w;
  restoreTimer_->start();
}

void OfficeControl::startHook() {
  const WindowId w = FindOfficeWindow();
  // The restore runs on every call, even when the watch has already started; hookStarted_ keeps
  // startWatch from being called a second time.
  if (w != 0 && windows_.isVisible(w)) windows_.restore(w);
  if (hookStarted_) return;
  hookStarted_ = true;
  windows_.startWatch(setting(SystemText::OfficeClass));
  DllMoveSizeStart();
}

void OfficeControl::stopHook() {
  // Both timers stop even when the hook never started, so no retry or restore fires after this.
  CheckTimer->stop();
  restoreTimer_->stop();
  if (!hookStarted_) return;
  hookStarted_ = false;
  windows_.stopWatch();
}

void OfficeControl::DllMoveSizeStart() { windows_.setMoveTracking(true); }
void OfficeControl::DllMoveSizeStop() { windows_.setMoveTracking(false); }

// ResizeFlg stays true from the start of a size or move until exitSizeMove, and resizeFlg reports
// it.
void OfficeControl::enterSizeMove() { ResizeFlg = true; }

void OfficeControl::exitSizeMove() {
  ResizeFlg = false;
  ArrangeOfficeWindow();
  ArrangeOfficeWindow();
}

bool OfficeControl::resizeFlg() const { return ResizeFlg; }

}  // namespace kt::practical
