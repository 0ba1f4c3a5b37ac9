/*
 * TplLabel is a QLabel that paints its text itself only when vertical: it turns the painter by -90
 * degrees and places the text through verticalTextPlacement. Every change that alters the text's
 * size (text, font, orientation, auto-size) goes through fitText, which resizes the label to
 * sizeHint while autoSize is on and tells layouts that the hint changed.
 */
#include "widgets/caption_label.h"

#include <QEvent>
#include <QPainter>

#include "widgets/button_geometry.h"

namespace kt {

TplLabel::TplLabel(QWidget* parent) : TplLabel(QString(), parent) {}

TplLabel::TplLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // paintEvent maps these flags onto HAlign and VAlign, so top-left is also where vertical text
  // goes by default.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // autoSize_ starts true, so the label takes the size of its initial text here.
  fitText();
}

void TplLabel::setVertical(bool v) {
  vertical_ = v;
  fitText();
  update();
}

void TplLabel::setAutoSize(bool v) {
  autoSize_ = v;
  fitText();
}

void TplLabel::setTransparent(bool v) {
  transparent_ = v;
  update();
}

void TplLabel::setColor(const QColor& c) {
  color_ = c;
  update();
}

void TplLabel::setText(const QString& text) {
  QLabel::setText(text);
  fitText();
}

QSize TplLabel::sizeHint() const {
  const QFontMetrics fm(font());
  const QSize box(fm.horizontalAdvance(text()), fm.height());
  // Turned text swaps its advance and height, e.g. 60x16 becomes 16x60.
  return vertical_ ? box.transposed() : box;
}

void TplLabel::fitText() {
  if (autoSize_) resize(sizeHint());
  updateGeometry();
}

void TplLabel::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  // New font metrics change the size; an enabled change only needs a repaint, because disabled
  // vertical text is drawn engraved.
  if (e->type() == QEvent::FontChange) fitText();
  if (e->type() == QEvent::EnabledChange) update();
}

void TplLabel::paintEvent(QPaintEvent* e) {
  if (!vertical_) return QLabel::paintEvent(e);
  QPainter p(this);
  if (!transparent_) p.fillRect(rect(), color_);
  const QFontMetrics fm(font());
  const Qt::Alignment a = alignment();
  // Any flags other than HCenter or Right, such as AlignJustify, fall back to Left; the same
  // applies to the vertical flags below.
  const HAlign h = (a & Qt::AlignHCenter) ? HAlign::Center
                   : (a & Qt::AlignRight) ? HAlign::Right
                                          : HAlign::Left;
  const VAlign v = (a & Qt::AlignVCenter) ? VAlign::Center
                   : (a & Qt::AlignBottom) ? VAlign::Bottom
                                           : VAlign::Top;
  const VerticalText at =
      verticalTextPlacement(width(), height(), fm.horizontalAdvance(text()), fm.height(), h, v);
  p.setFont(font());
  auto draw = [&](int dx, int dy, const QColor& colour) {
    p.save();
    // After rotate(-90) the local x axis points up the screen and local y points right, so drawing
    // at y = ascent puts the text's top side at at.left and its body extends to the right by its
    // height.
    p.translate(at.left + dx, at.start + dy);
    p.rotate(-90);  // reading upwards
    p.setPen(colour);
    p.drawText(0, fm.ascent(), text());
    p.restore();
  };
  if (!isEnabled()) {
    // The white copy is offset one pixel down and right under the grey one, which gives the
    // engraved disabled look.
    draw(1, 1, QColor(0xFF, 0xFF, 0xFF));
    draw(0, 0, QColor(0xA0, 0xA0, 0xA0));
  } else {
    draw(0, 0, palette().color(QPalette::WindowText));
  }
}

}  // namespace kt
