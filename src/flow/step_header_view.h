#pragma once
// The step header drawn on the launcher: labels, connectors and the bracket
// canvas, placed exactly as the layout computes them.
#include <QWidget>

#include "flow/step_header_layout.h"

class QLabel;

namespace kt {

class StepHeaderPanel : public QWidget {
  Q_OBJECT
 public:
  explicit StepHeaderPanel(QWidget* parent = nullptr);
  // Rebuilds everything for the given state; returns the layout applied.
  const StepHeaderLayout& rebuild(StepHeaderInput in, int launcherWidth);
  const StepHeaderLayout& layout() const { return layout_; }
  // The connector fill of connector k (1-based) set directly, for the fades of
  // the scoring-data step; the next rebuild recomputes it.
  void setConnectorFill(int k, int width);

  // Size of the circle glyph and of the digit label with the header's fonts.
  Size circleSize() const;
  int numberHeight() const;
  Size titleSize(const std::string& title) const;

 private:
  QLabel* label(const QString& name);
  QWidget* panel(const QString& name, QWidget* parent);
  StepHeaderLayout layout_;
  QLabel* canvas_;
};

}  // namespace kt
