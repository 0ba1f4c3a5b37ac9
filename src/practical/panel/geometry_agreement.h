#pragma once
// The panel's geometry agreed with the window manager. The window gets the
// layout's bounds, the size limits the manager's moves and sizes keep to
// (WM_NORMAL_HINTS) and the layout's shape. A look at the window shortly after
// each request and each ConfigureNotify tells whether the manager kept it,
// asks again when it did not, or takes over a change from outside (the
// candidate, the manager).
#include <QElapsedTimer>
#include <QObject>
#include <QRect>

#include <functional>

#include "practical/layout/layout_engine.h"
#include "practical/panel/panel_rules.h"

class QTimer;
class QWidget;

namespace kt::practical {

class GeometryAgreement : public QObject {
  Q_OBJECT
 public:
  // wanted: the geometry the layout gives the window. idle: false while the
  // window must not be looked at (closed, or the candidate is moving or
  // sizing it: their geometry is taken when that ends). take: the window's
  // geometry becomes the layout's, clamped to the allowed positions or not.
  GeometryAgreement(QWidget* window, std::function<QRect()> wanted, std::function<bool()> idle,
                    std::function<void(bool clamp)> take);

  // The window takes the panel's bounds, limits and shape.
  void apply(const PanelWindow& panel);
  void applyLimitsAndRegion(const PanelWindow& panel);
  void request(const QRect& target, bool retry = false);
  // The window was moved or sized: look at it once the manager is done.
  void windowChanged();

 private:
  void look();

  QWidget* window_;
  std::function<QRect()> wanted_;
  std::function<bool()> idle_;
  std::function<void(bool)> take_;
  QTimer* timer_;
  QElapsedTimer sinceRequest_;
  GeometryWatch watch_;
};

}  // namespace kt::practical
