#pragma once
// The side panel's dealings with the office application: finding its window,
// checking its version (KTTP0230 and closing on a mismatch), the watch's
// reports, and keeping the office window and the panel side by side.
#include <QObject>
#include <QString>

#include "foundation/geometry.h"
#include "platform/office.h"
#include "practical/dpi_sizes.h"
#include "practical/layout_engine.h"

class QWidget;

namespace kt::practical {

// What the office control needs of the side panel.
class OfficePanel {
 public:
  virtual ~OfficePanel() = default;
  virtual QWidget* panelWidget() = 0;
  virtual const DpiSizes& sizes() const = 0;
  virtual Rect workArea() const = 0;
  // The panel's geometry model as it stands; FitPanelToOfficeWindow changes
  // it and then calls applyPanelModel() so the widgets follow.
  virtual PanelWindow& panelModel() = 0;
  virtual void applyPanelModel() = 0;
  virtual void refitSample() = 0;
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
  void FitPanelToOfficeWindow(WindowId w);
  // The hook start at the end of the panel's start-up and its stop.
  void startHook();
  void stopHook();
  void DllMoveSizeStart();
  void DllMoveSizeStop();
  // The panel itself is being moved or sized (WM_ENTERSIZEMOVE / EXITSIZEMOVE).
  void enterSizeMove();
  void exitSizeMove();
  bool resizeFlg() const;
};

}  // namespace kt::practical
