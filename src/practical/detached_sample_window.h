#pragma once
// KTSM0010: the figure and sample viewer in a window of its own, owned by the
// side panel, with a 5-pixel border of its own that moves and sizes it.
#include <QString>

#include <functional>

#include "foundation/base_screen.h"
#include "foundation/geometry.h"

namespace kt::practical {

class SampleViewer;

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
};

}  // namespace kt::practical
