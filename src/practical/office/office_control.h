#pragma once
// The side panel's dealings with the office application: finding its window,
// checking its version (KTTP0230 and closing on a mismatch), the watch's
// reports, and keeping the office window and the panel side by side.
#include <QObject>
#include <QPointer>
#include <QString>

#include "foundation/exam_settings.h"
#include "foundation/geometry.h"
#include "platform/office.h"
#include "practical/layout/dpi_sizes.h"
#include "practical/layout/layout_engine.h"
#include "practical/office/office_placement.h"
#include "practical/office/office_rules.h"

class QTimer;
class QWidget;

namespace kt::practical {

// What the office control needs of the side panel: it reads the panel's
// geometry and hands it what follows the office window's moves; it never
// changes the panel itself.
class OfficePanel {
 public:
  virtual ~OfficePanel() = default;
  virtual QWidget* panelWidget() = 0;
  virtual const DpiSizes& sizes() const = 0;
  virtual Rect workArea() const = 0;
  virtual const PanelWindow& panelModel() const = 0;
  // The office window w was moved or sized: the panel carries out what
  // follows, once (its model, the office window's room, the sample).
  virtual void followOffice(WindowId w, const OfficeFollow& fx) = 0;
};

class OfficeControl : public QObject {
  Q_OBJECT
 public:
  OfficeControl(const QString& buKbn, OfficePanel& panel, OfficeWindows& windows, OfficeAutomation& automation,
                QObject* parent = nullptr);
  ~OfficeControl() override;

  WindowId FindOfficeWindow();
  bool CheckOfficeVersion(WindowId w);
  // No window: FindOfficeWindow. Only in side-by-side mode.
  void ArrangeOfficeWindow(WindowId w = 0);
  // The panel follows the office window's rectangle (as the watch reports it).
  void FitPanelToOfficeWindow(WindowId w);
  // The watch of the office's windows (their activation, ConfigureNotify and
  // state changes), from the end of the panel's start-up to its close.
  void startHook();
  void stopHook();
  // Following the office window's moves and sizes on and off (off while the
  // end of the test is being confirmed).
  void DllMoveSizeStart();
  void DllMoveSizeStop();
  // The candidate starts and ends moving or sizing the panel itself.
  void enterSizeMove();
  void exitSizeMove();
  bool resizeFlg() const;

  // The watch's reports (activation, ConfigureNotify, state changes of the office window).
  void onActivated(WindowId w, quint64 episode);
  void onMovedOrSized(WindowId w);
  void onMinMaxChanged();

  WindowId CheckTimerHwnd = 0;
  int CheckVersionCnt() const { return check_.failedAttempts; }
  quint64 CheckVersionLParam() const { return check_.lastEpisode; }
  bool ResizeFlg = false;
  // The version notice while it is open.
  QPointer<QWidget> priKTTP0230Form;
  QTimer* CheckTimer;
  // Whether a version check is talking to the office right now.
  bool checking() const { return checking_; }

 private:
  void CheckTimerTimer();
  bool checkVersion(WindowId w);
  std::string setting(SystemText key) const;

  QString buKbn_;
  std::string part_;
  OfficePanel& panel_;
  OfficeWindows& windows_;
  OfficeAutomation& automation_;
  VersionCheckState check_;
  bool checking_ = false;
  bool hookStarted_ = false;
  bool warnPending_ = false;
  // The 100 ms pause before the office window is restored, without blocking.
  QTimer* restoreTimer_;
  WindowId restoreWindow_ = 0;
};

}  // namespace kt::practical
