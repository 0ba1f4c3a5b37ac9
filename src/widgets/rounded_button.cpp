/*
 * TplButton is a QWidget push button that paints itself in five styles. paintEvent lays down a
 * flat colour or a per-row gradient, then the picture, the two caption lines at the tops given by
 * captionTops, the frame and the focus mark, using the geometry helpers. TplBtnCaption and
 * TplBtnImage keep settings whose setters store a value and repaint owner_. Left mouse and
 * Enter/Return lead to click(), which sets the enclosing QDialog's result and closes a modal one.
 * An event filter on the top-level window makes Esc click a cancel button, and the round styles
 * mask the widget to the rounded outline.
 */
#include "widgets/rounded_button.h"

#include <QBitmap>
#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kt {
namespace {

// The classic three-dimensional colours the button frames are drawn with.
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kLight(0xE3, 0xE3, 0xE3);
const QColor kShadow(0xA0, 0xA0, 0xA0);
const QColor kDarkShadow(0x69, 0x69, 0x69);

// These bridge QColor and the Qt-free Rgb that gradientRow works on.
QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb toRgb(const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; }

// One pixel wide ring on the rectangle: top and left in tl, bottom and right in br.
void ring(QPainter& p, const QRect& r, const QColor& tl, const QColor& br) {
  p.setPen(tl);
  // The top and left lines stop one pixel short, so the br colour owns the bottom-left and
  // top-right corners.
  p.drawLine(r.left(), r.bottom() - 1, r.left(), r.top());
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.setPen(br);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

void edge(QPainter& p, const QRect& r, const QColor& outerTl, const QColor& outerBr,
          const QColor& innerTl, const QColor& innerBr) {
  ring(p, r, outerTl, outerBr);
  // The inner ring sits one pixel inside the outer ring, giving a two-pixel edge.
  ring(p, r.adjusted(1, 1, -1, -1), innerTl, innerBr);
}

// Characters as the user sees them (a surrogate pair is one).
QStringList characters(const QString& s) {
  QStringList out;
  for (qsizetype i = 0; i < s.size();) {
    // A high surrogate at the very end is taken alone; combining marks stay separate entries.
    const qsizetype len = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    out << s.mid(i, len);
    i += len;
  }
  return out;
}

}  // namespace

QColor colorFromBgr(quint32 bgr) { return toQColor(rgbFromBgr(bgr)); }

void TplBtnCaption::setCaption(const QString& text) {
  caption_ = text;
  // Only a caption set on the first line ends the mirroring of the object name into it.
  if (this == &owner_->captionA_) owner_->captionFromName_ = false;
  owner_->update();
}
void TplBtnCaption::setAlignment(Alignment a) { alignment_ = a; owner_->update(); }
void TplBtnCaption::setLeft(int v) { left_ = v; owner_->update(); }
void TplBtnCaption::setRight(int v) { right_ = v; owner_->update(); }

void TplBtnImage::setPicture(const QPixmap& p) { picture_ = p; owner_->update(); }
// An explicit offset turns centring off, because imageOrigin lets the centre flags win.
void TplBtnImage::setLeft(int v) { left_ = v; horzCenter_ = false; owner_->update(); }
void TplBtnImage::setTop(int v) { top_ = v; vertCenter_ = false; owner_->update(); }
void TplBtnImage::setVisible(bool v) { visible_ = v; owner_->update(); }
void TplBtnImage::setTransparent(bool v) { transparent_ = v; owner_->update(); }
void TplBtnImage::setVertCenter(bool v) { vertCenter_ = v; owner_->update(); }
void TplBtnImage::setHorzCenter(bool v) { horzCenter_ = v; owner_->update(); }

TplButton::TplButton(QWidget* parent) : QWidget(parent) {
  // 75x26 is the starting size; makeDialogButton and screens resize it.
  resize(75, 26);
  setFocusPolicy(Qt::StrongFocus);
  // With a parent from the start, mirroring of the name begins at once; otherwise event() starts
  // it at the first ParentChange.
  if (parent) {
    parentSeen_ = true;
    captionFromName_ = true;
  }
  // Until a screen sets a caption, the first line shows the control's name.
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    if (!captionFromName_) return;
    // The caption is written directly, not through setCaption, so mirroring stays on for later
    // renames.
    captionA_.caption_ = name;
    update();
  });
}

TplButton::~TplButton() {
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

void TplButton::setButtonStyle(TplButtonStyle s) {
  style_ = s;
  updateRegion();
  update();
}
void TplButton::setGradation(bool v) {
  gradation_ = v;
  // A gradient fills the whole background, so following the parent's colour is switched off.
  if (v) parentColor_ = false;
  update();
}
void TplButton::setGradBeginColor(const QColor& c) { gradBegin_ = c; update(); }
void TplButton::setGradEndColor(const QColor& c) { gradEnd_ = c; update(); }
QColor TplButton::color() const {
  // The parent's Window colour is read at each paint, so the button follows palette changes of its
  // parent.
  if (parentColor_ && parentWidget()) return parentWidget()->palette().color(QPalette::Window);
  return color_;
}
void TplButton::setColor(const QColor& c) {
  color_ = c;
  // An explicit colour stops following the parent.
  parentColor_ = false;
  update();
}
void TplButton::setParentColor(bool v) { parentColor_ = v; update(); }
QColor TplButton::fontColor() const { return fontColor_; }
void TplButton::setFontColor(const QColor& c) { fontColor_ = c; update(); }
void TplButton::setHasFocus(bool v) {
  hasFocus_ = v;
  // Without hasFocus_ the button takes no focus. It also loses the pressed shift, the disabled
  // emboss, the focus mark, the focus signals and the Esc handling.
  setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
  if (!v && hasFocus()) clearFocus();
  update();
}
void TplButton::setCaptionLineSpace(int v) { lineSpace_ = v; update(); }
void TplButton::setCaptionTop(int v) {
  captionTop_ = v;
  vertCenter_ = false;
  update();
}
void TplButton::setCaptionVertCenter(bool v) {
  // tops() reads vertCenter_, so the stored top is taken before the flag changes.
  if (vertCenter_ && !v) captionTop_ = tops().storedTop;  // keep the line where it was
  vertCenter_ = v;
  update();
}
void TplButton::setFlatFrameType(TplBtnFrameType t) { frameType_ = t; update(); }
void TplButton::setRoundDiameter(int d) {
  roundDiameter_ = d;
  updateRegion();
  update();
}

CaptionTops TplButton::tops() const {
  // Both lines use the same font height.
  const int a = QFontMetrics(font()).height();
  return captionTops(height(), a, a, captionA_.caption_.isEmpty(), captionB_.caption_.isEmpty(),
                     lineSpace_, vertCenter_, captionTop_);
}

void TplButton::updateRegion() {
  if (style_ != bsRoundRect && style_ != bsRoundRectNoFrame) {
    clearMask();
    return;
  }
  // A widget with no area gets no new mask, since there would be no pixels to draw.
  if (width() <= 0 || height() <= 0) return;
  // The window keeps exactly the pixels of the rounded outline and its inside
  // (the outline's right and bottom edge are the last column and row).
  QBitmap shape(size());
  shape.fill(Qt::color0);
  QPainter p(&shape);
  p.setPen(Qt::color1);
  p.setBrush(Qt::color1);
  // Half the diameter is the corner radius, and a negative diameter counts as 0.
  const qreal r = qMax(0, roundDiameter_) / 2.0;
  p.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), r, r);
  p.end();
  setMask(shape);
}

void TplButton::watchWindow() {
  QWidget* w = window();
  // A button that is its own window watches nothing.
  if (w == this) w = nullptr;
  // The filter moves only when the window changed, so repeated Show events install it once.
  if (watchedWindow_ == w) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = w;
  if (w) w->installEventFilter(this);
}

void TplButton::click() {
  // The pressed look is cleared first, so a click from the keyboard or Esc does not leave it
  // drawn.
  pressed_ = false;
  // Guarded pointers let a handler of clicked delete the dialog or the button without this code
  // touching freed objects.
  QPointer<QDialog> form = qobject_cast<QDialog*>(window());
  QPointer<TplButton> self(this);
  // The result is set before clicked, so a handler can read it or change it; a handler that sets
  // it back to mrNone keeps the dialog open.
  if (form) form->setResult(dialogResult_);
  emit clicked();
  // A modal result left on a modal dialog closes it once the handlers are done.
  if (form && form->isVisible() && form->isModal() && form->result() != mrNone)
    form->done(form->result());
  if (self) update();
}

bool TplButton::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ParentChange:
      // The first parent starts mirroring, and the current name is copied now, since it may have
      // been set before there was a parent.
      if (parentWidget() && !parentSeen_) {
        parentSeen_ = true;
        captionFromName_ = true;
        captionA_.caption_ = objectName();
      }
      // A new parent can mean a new top-level window, so the filter is moved.
      watchWindow();
      break;
    case QEvent::Show:
      watchWindow();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

// Esc anywhere on the dialog reaches the window when no control wanted it.
bool TplButton::eventFilter(QObject* watched, QEvent* e) {
  if (watched == watchedWindow_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Only a bare Esc counts, and only for an enabled, visible, focusable cancel button; returning
    // true consumes the key.
    if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier && cancel_ && hasFocus_ &&
        isEnabled() && isVisible()) {
      click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

// The mask depends on the size, so it is rebuilt on every resize.
void TplButton::resizeEvent(QResizeEvent*) { updateRegion(); }

void TplButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  if (hasFocus_) setFocus(Qt::MouseFocusReason);
  pressed_ = true;
  // mouseHeld_ remembers the left press until release; pressed_ is only the drawn state and
  // follows the cursor in and out.
  mouseHeld_ = true;
  update();
}

void TplButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  // A click needs the release inside the button while the press is still held.
  const bool inside = mouseHeld_ && rect().contains(e->position().toPoint());
  mouseHeld_ = false;
  pressed_ = false;
  update();
  if (inside) click();
}

void TplButton::mouseMoveEvent(QMouseEvent* e) {
  if (!mouseHeld_) return QWidget::mouseMoveEvent(e);
  const bool inside = rect().contains(e->position().toPoint());
  // With the button held, moves keep arriving outside it, so crossing the edge toggles the pressed
  // look and emits enter or leave.
  if (inside != pressed_) {
    pressed_ = inside;
    update();
    if (inside)
      emit mouseEnter(e->position().toPoint());
    else
      emit mouseLeave(e->position().toPoint());
  }
}

void TplButton::enterEvent(QEnterEvent* e) {
  // Coming back in while still held restores the pressed look.
  if (mouseHeld_) {
    pressed_ = true;
    update();
  }
  emit mouseEnter(e->position().toPoint());
}

void TplButton::leaveEvent(QEvent*) {
  pressed_ = false;
  update();
  // Leave events carry no position, so the cursor is mapped from global coordinates.
  emit mouseLeave(mapFromGlobal(QCursor::pos()));
}

void TplButton::keyPressEvent(QKeyEvent* e) {
  // Return and Enter click on the press itself; their release below only clears the pressed look.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
    e->accept();
    click();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TplButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    pressed_ = false;
    update();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void TplButton::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // A button without hasFocus_ emits no focus signals and does not repaint.
  if (!hasFocus_) return;
  emit focusEnter();
  update();
}

void TplButton::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  if (!hasFocus_) return;
  emit focusExit();
  update();
}

void TplButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
  QWidget::changeEvent(e);
}

void TplButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  if (gradation_) {
    const Rgb begin = toRgb(gradBegin_), end = toRgb(gradEnd_);
    // One horizontal line per pixel row, coloured by gradientRow.
    for (int y = 0; y < h; ++y) {
      p.setPen(toQColor(gradientRow(begin, end, y, h)));
      p.drawLine(0, y, w - 1, y);
    }
  } else {
    p.fillRect(rect(), color());
  }
  // The frame and focus mark come after the picture and captions so they are drawn over them.
  paintPicture(p);
  const CaptionTops t = tops();
  paintCaption(p, captionA_, t.first);
  paintCaption(p, captionB_, t.second);
  paintFrame(p);
  paintFocus(p);
}

void TplButton::paintPicture(QPainter& p) {
  if (!image_.visible_ || image_.picture_.isNull()) return;
  QPixmap pm = image_.picture_;
  const Point at = imageOrigin(width(), height(), pm.width(), pm.height(), image_.left_,
                               image_.top_, image_.horzCenter_, image_.vertCenter_);
  if (image_.transparent_) {
    // The bottom-left pixel names the colour that is not drawn.
    const QColor key = pm.toImage().pixelColor(0, pm.height() - 1);
    // Every pixel of the key colour becomes see-through; transparent pictures also skip the
    // pressed shift and the disabled look below.
    pm.setMask(pm.createMaskFromColor(key, Qt::MaskInColor));
    p.drawPixmap(at.x, at.y, pm);
    return;
  }
  // The picture moves one pixel down and right while pressed, as the caption does.
  const int shift = (pressed_ && hasFocus_) ? 1 : 0;
  if (!isEnabled() && hasFocus_) {
    QStyleOption opt;
    opt.initFrom(this);
    // The style produces the disabled (greyed) form of the picture.
    pm = style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
  }
  p.drawPixmap(at.x + shift, at.y + shift, pm);
}

void TplButton::paintCaption(QPainter& p, const TplBtnCaption& c, int top) {
  if (c.caption_.isEmpty()) return;
  const QFontMetrics fm(font());
  const int textWidth = fm.horizontalAdvance(c.caption_);
  const QStringList chars = characters(c.caption_);
  // Even spacing needs two or more characters; a single one falls through to Center.
  const bool even = c.alignment_ == TplBtnCaption::taEven && chars.size() > 1;
  const auto align = even ? CaptionAlign::Even
                     : c.alignment_ == TplBtnCaption::taLeft  ? CaptionAlign::Left
                     : c.alignment_ == TplBtnCaption::taRight ? CaptionAlign::Right
                                                              : CaptionAlign::Center;
  int x = captionX(align, width(), c.left_, c.right_, textWidth);
  int y = top;
  if (hasFocus_ && pressed_) {
    ++x;
    ++y;
  }
  p.setFont(font());
  auto draw = [&](int dx, int dy, const QColor& colour) {
    p.setPen(colour);
    if (!even) {
      p.drawText(x + dx, y + dy + fm.ascent(), c.caption_);
      return;
    }
    const std::vector<int> gaps =
        evenGaps(evenSpan(width(), c.left_, c.right_), textWidth, static_cast<int>(chars.size()));
    int cx = x;
    for (qsizetype i = 0; i < chars.size(); ++i) {
      p.drawText(cx + dx, y + dy + fm.ascent(), chars[i]);
      // Each step is the character's own advance plus its gap; no gap follows the last character.
      if (i + 1 < chars.size()) cx += fm.horizontalAdvance(chars[i]) + gaps[static_cast<std::size_t>(i)];
    }
  };
  if (!isEnabled() && hasFocus_) {
    // Disabled and focusable: a white copy one pixel down and right under a grey one gives the
    // engraved look.
    draw(1, 1, kHighlight);
    draw(0, 0, kShadow);
  } else {
    draw(0, 0, fontColor_);
  }
}

void TplButton::paintFrame(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  const QRect r = rect();
  switch (style_) {
    case bsNormal:
      if (!pressed_) {
        // The raised look is a light/dark-shadow outer ring and a highlight/shadow inner ring;
        // pressed, both rings turn flat grey.
        edge(p, r, kLight, kDarkShadow, kHighlight, kShadow);
      } else {
        ring(p, r, kShadow, kShadow);
        const QColor grey(0x80, 0x80, 0x80);
        ring(p, r.adjusted(1, 1, -1, -1), grey, grey);
      }
      break;
    case bsFlat:
      switch (frameType_) {
        case bffFlat: ring(p, r, kShadow, kShadow); break;
        case bffEtched: edge(p, r, kShadow, kHighlight, kHighlight, kShadow); break;
        // Bump reverses the inner ring of the normal edge; etched is the reverse of bump on the
        // outside.
        case bffBump: edge(p, r, kLight, kDarkShadow, kShadow, kHighlight); break;
      }
      break;
    case bsRoundRect: {
      // One grey outline on the same rectangle and radius as the mask, so it runs along the mask's
      // last column and row.
      p.setPen(QColor(0x75, 0x75, 0x75));
      const qreal rr = qMax(0, roundDiameter_) / 2.0;
      p.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), rr, rr);
      break;
    }
    case bsFlatNoFrame:
    case bsRoundRectNoFrame:
      break;
  }
}

void TplButton::paintFocus(QPainter& p) {
  // The mark needs both real focus and a focusable button.
  if (!hasFocus() || !hasFocus_) return;
  QPen pen;
  pen.setWidth(0);
  pen.setDashPattern({1.0, 1.0});  // every other pixel
  p.setBrush(Qt::NoBrush);
  if (style_ == bsRoundRect || style_ == bsRoundRectNoFrame) {
    pen.setColor(QColor(0x20, 0x20, 0x20));
    p.setPen(pen);
    // Inset by 2 pixels, with the radius shrunk to match the smaller rectangle.
    const qreal rr = qMax(0, roundDiameter_ - 2) / 2.0;
    p.drawRoundedRect(QRect(2, 2, width() - 5, height() - 5), rr, rr);
    return;
  }
  const Rect f = focusRect(width(), height(), style_ == bsFlat,
                           static_cast<FlatFrame>(frameType_));
  pen.setColor(Qt::white);
  p.setPen(pen);
  // XOR with white inverts the pixels underneath, so the dotted rectangle shows on any background;
  // the normal mode is restored after.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // A stroked QRect covers one pixel more than its size, hence the -1, which makes the mark
  // exactly f.width by f.height pixels.
  p.drawRect(QRect(f.left, f.top, f.width - 1, f.height - 1));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TplButton* makeDialogButton(const QString& name, const QString& caption, int dialogResult, QSize size,
                            QWidget* parent) {
  // The parent owns the button; with a parent, setObjectName first copies the name into the
  // caption, then setCaption replaces it and ends the mirroring.
  auto* b = new TplButton(parent);
  b->setObjectName(name);
  b->setButtonStyle(TplButton::bsRoundRect);
  b->setGradation(false);
  b->captionA().setCaption(caption);
  b->setDialogResult(dialogResult);
  b->setCursor(Qt::PointingHandCursor);
  b->resize(size);
  QFont f = b->font();
  // Setting the font raises a FontChange, which repaints the caption in the 14-pixel size.
  f.setPixelSize(14);
  b->setFont(f);
  return b;
}

}  // namespace kt
