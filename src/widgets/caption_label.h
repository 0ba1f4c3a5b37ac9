#pragma once
// TplLabel: the caption label of the screens. Besides the ordinary label it can
// draw its text turned by 90 degrees, reading upwards, for the titles of
// folded panes.
#include <QColor>
#include <QLabel>

namespace kt {

class TplLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TplLabel(QWidget* parent = nullptr);
  explicit TplLabel(const QString& text, QWidget* parent = nullptr);

  bool vertical() const { return vertical_; }
  void setVertical(bool v);
  // The label takes the size of its text (turned when vertical).
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool v);
  // Unless transparent, a vertical label fills its area with color().
  bool transparent() const { return transparent_; }
  void setTransparent(bool v);
  QColor color() const { return color_; }
  void setColor(const QColor& c);

  void setText(const QString& text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void fitText();

  bool vertical_ = false;
  bool autoSize_ = true;
  bool transparent_ = false;
  QColor color_{0xF0, 0xF0, 0xF0};
};

}  // namespace kt
