#pragma once
// KTSM0010: the figure and sample viewer in a window of its own, owned by the
// side panel, with a 5-pixel border of its own that moves and sizes it.
#include <QString>

#include <functional>

#include "ui/base_screen.h"
#include "foundation/geometry.h"
#include "practical/layout/dpi_sizes.h"

class QLabel;

namespace kt {
class TplLabel;
}

namespace kt::practical {

class SampleViewer;
class FramelessWindow;

class TfrmKTSM0010 : public KtDialog {
  Q_OBJECT
 public:
  // dockBack: the panel's SetScreenAlignStart(false), run after the dock-back
  // button wrote its keys. panelSize: the panel's current width and height.
  TfrmKTSM0010(const QString& buKbn, int dpi, QWidget* panel, std::function<void()> dockBack,
               std::function<Size()> panelSize);
  ~TfrmKTSM0010() override;

  const QString& buKbn() const;
  SampleViewer& viewer();

  void PutSetZuShiagariFileCmb();
  void InitialDisplay();
  void SetDrawZSImage();
  // Beside the panel as the stored 位置 and 仕上り見本縦横 say.
  void SetSelfPosition(const Rect& panel, const Rect& workArea);
  void SetSelfSize(const Rect& r);
  struct SelfSize {
    Rect window;
    Size pane;  // ShiagariPnl
  };
  SelfSize GetSelfSize() const;

  // The frame: 5 pixels, drawn in the window's own colour.
  static constexpr int kBorder = 5;
  // The Windows dialog-frame metrics the placement allows for; a frameless
  // window here has no frame beyond its own border.
  static constexpr int kFrameX = 0;
  static constexpr int kFrameY = 0;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void placeChildren();
  void onDockBack();

  QString buKbn_;
  DpiSizes d_;
  std::function<void()> dockBack_;
  std::function<Size()> panelSize_;
  QWidget* ShiagariTitlePnl;
  TplLabel* ShiagariTitleLbl;
  QLabel* ShiagariMimMaxImg;
  QLabel* TateImg;
  QLabel* YokoImg;
  QWidget* ShiagariPnl;
  SampleViewer* viewer_;
  FramelessWindow* frame_;
};

}  // namespace kt::practical
