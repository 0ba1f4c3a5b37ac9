/*
 * Builds the registration screens' small widgets: each factory function creates a control, names
 * it, sets its colours, font and hint, and returns it owned by the given parent. FramedPanel
 * paints its own frame and keeps one child covering it, PictureBox paints a pixmap at an offset,
 * and the scroll box wraps a page of fixed size.
 */
#include "screens/screen_parts.h"

#include <QLabel>
#include <QPainter>

#include "widgets/rounded_button.h"

namespace kt {

FramedPanel::FramedPanel(const QColor& fill, const QColor& frame, QWidget* parent)
    : QWidget(parent), fill_(fill), frame_(frame) {
  // This is the same "ktPanel" property that makePanel sets, so both kinds of panel carry it.
  setProperty("ktPanel", true);
}

void FramedPanel::setFillChild(QWidget* child) {
  // The child is dereferenced, so it must not be null. Its geometry is set here because
  // resizeEvent only covers resizes that come later.
  fillChild_ = child;
  child->setGeometry(rect());
}

void FramedPanel::resizeEvent(QResizeEvent*) {
  if (fillChild_) fillChild_->setGeometry(rect());
}

void FramedPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The frame colour covers the whole rect, then the fill is drawn inset by 2 pixels on each side,
  // leaving a 2-pixel border; a 100×30 panel gets a 96×26 fill at (2,2).
  p.fillRect(rect(), frame_);
  p.fillRect(rect().adjusted(2, 2, -2, -2), fill_);
}

FramedPanel* makeHeadingPanel(const QString& name, const QString& labelName, const QString& caption,
                              QWidget* parent) {
  auto* panel = new FramedPanel(QColor(180, 199, 231), QColor(218, 227, 243), parent);
  panel->setObjectName(name);
  auto* label = makeLabel(labelName, caption, 14, panel);
  label->setAlignment(Qt::AlignCenter);
  // The label covers the whole panel, so its centred alignment centres the caption in the panel.
  panel->setFillChild(label);
  return panel;
}

FramedPanel* makeValuePanel(const QString& name, QWidget* parent) {
  auto* panel = new FramedPanel(Qt::white, QColor(218, 227, 243), parent);
  panel->setObjectName(name);
  return panel;
}

QWidget* makePanel(const QString& name, const QColor& colour, QWidget* parent) {
  auto* rule = new QWidget(parent);
  rule->setObjectName(name);
  rule->setProperty("ktPanel", true);
  // The background is filled from the palette's Window colour instead of being painted in code.
  rule->setAutoFillBackground(true);
  QPalette pal = rule->palette();
  pal.setColor(QPalette::Window, colour);
  rule->setPalette(pal);
  return rule;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture, QPoint at) {
  picture_ = picture;
  at_ = at;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  // Before any setPicture, or with a null pixmap, nothing is drawn.
  if (picture_.isNull()) return;
  QPainter p(this);
  // The pixmap is drawn unscaled at at_, and any part beyond the widget is clipped.
  p.drawPixmap(at_, picture_);
}

QLabel* makeLabel(const QString& name, const QString& text, int pixelSize, QWidget* parent,
                  std::optional<QColor> colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  label->setFont(f);
  if (colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, *colour);
    label->setPalette(p);
  }
  // This comes after the font is set, so the size fits the text at the new pixel size.
  label->adjustSize();
  return label;
}

TplButton* makeRoundButton(const QString& name, const QString& caption, const QString& hint, const QColor& colour,
                           const QColor& fontColour, QWidget* parent) {
  auto* b = new TplButton(parent);
  b->setObjectName(name);
  b->setButtonStyle(TplButton::bsRoundRect);
  b->setGradation(false);
  b->captionA().setCaption(caption);
  b->setToolTip(hint);
  b->setColor(colour);
  b->setFontColor(fontColour);
  b->setCursor(Qt::PointingHandCursor);
  QFont f = b->font();
  f.setPixelSize(14);
  b->setFont(f);
  return b;
}

TplButton* makeStepButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent) {
  auto* b = new TplButton(parent);
  b->setObjectName(name);
  b->setButtonStyle(TplButton::bsRoundRect);
  b->captionA().setCaption(caption);
  b->setToolTip(hint);
  b->setCursor(Qt::PointingHandCursor);
  // Unlike round buttons, step buttons get a fixed 50×26 size and keep their default gradation and
  // colours.
  b->resize(50, 26);
  QFont f = b->font();
  f.setPixelSize(14);
  b->setFont(f);
  return b;
}

QScrollArea* makeScrollBox(const QString& name, QWidget* screen, QWidget* page) {
  auto* box = new QScrollArea(screen);
  box->setObjectName(name);
  box->setFrameShape(QFrame::NoFrame);
  // The page keeps its own fixed size, and the box scrolls rather than stretching it.
  box->setWidgetResizable(false);
  box->setWidget(page);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Window, Qt::white);
  box->setPalette(pal);
  box->setBackgroundRole(QPalette::Window);
  // Both the page and the box are white, so any area around a smaller page is white too.
  page->setAutoFillBackground(true);
  page->setPalette(pal);
  return box;
}

}  // namespace kt
