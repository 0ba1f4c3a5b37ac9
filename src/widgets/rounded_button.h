#pragma once
// TplButton: the owner-drawn push button of every screen (rounded, flat or
// raised, one or two caption lines, optional picture).
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/button_geometry.h"

namespace kt {

// Modal results as the screens hand them to their dialogs (QDialog::exec returns them).
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                   mrYes = 6, mrNo = 7 };

// Colour from a 0xBBGGRR number as found in the exam folder and screen designs.
QColor colorFromBgr(quint32 bgr);

class TplButton;

// One caption line of the button; every change repaints the button.
class TplBtnCaption {
 public:
  enum Alignment { taCenter, taLeft, taRight, taEven };

  QString caption() const { return caption_; }
  void setCaption(const QString& text);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a);
  int left() const { return left_; }
  void setLeft(int v);
  int right() const { return right_; }
  void setRight(int v);

 private:
  friend class TplButton;
  explicit TplBtnCaption(TplButton* owner) : owner_(owner) {}
  TplButton* owner_;
  QString caption_;
  Alignment alignment_ = taCenter;
  int left_ = 0;
  int right_ = 0;
};

// The picture of the button: a bitmap or an icon.
class TplBtnImage {
 public:
  QPixmap picture() const { return picture_; }
  void setPicture(const QPixmap& p);
  int left() const { return left_; }
  void setLeft(int v);  // clears horzCenter
  int top() const { return top_; }
  void setTop(int v);  // clears vertCenter
  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool transparent() const { return transparent_; }
  void setTransparent(bool v);
  bool vertCenter() const { return vertCenter_; }
  void setVertCenter(bool v);
  bool horzCenter() const { return horzCenter_; }
  void setHorzCenter(bool v);

 private:
  friend class TplButton;
  explicit TplBtnImage(TplButton* owner) : owner_(owner) {}
  TplButton* owner_;
  QPixmap picture_;
  int left_ = 10;
  int top_ = 0;
  bool visible_ = true;
  bool transparent_ = false;
  bool vertCenter_ = true;
  bool horzCenter_ = false;
};

class TplButton : public QWidget {
  Q_OBJECT
  // Read by the base dialog, which knows no widget classes, to find its cancel button.
  Q_PROPERTY(int dialogResult READ dialogResult WRITE setDialogResult)
 public:
  enum TplButtonStyle { bsNormal, bsFlat, bsFlatNoFrame, bsRoundRect, bsRoundRectNoFrame };
  Q_ENUM(TplButtonStyle)
  enum TplBtnFrameType { bffFlat, bffEtched, bffBump };
  Q_ENUM(TplBtnFrameType)

  explicit TplButton(QWidget* parent = nullptr);
  ~TplButton() override;

  TplButtonStyle buttonStyle() const { return style_; }
  void setButtonStyle(TplButtonStyle s);
  bool cancel() const { return cancel_; }
  void setCancel(bool v) { cancel_ = v; }
  bool gradation() const { return gradation_; }
  void setGradation(bool v);
  QColor gradBeginColor() const { return gradBegin_; }
  void setGradBeginColor(const QColor& c);
  QColor gradEndColor() const { return gradEnd_; }
  void setGradEndColor(const QColor& c);
  // Plain background without gradation; setting it clears parentColor.
  QColor color() const;
  void setColor(const QColor& c);
  bool parentColor() const { return parentColor_; }
  void setParentColor(bool v);
  QColor fontColor() const;
  void setFontColor(const QColor& c);
  bool hasFocusLook() const { return hasFocus_; }  // the HasFocus property
  void setHasFocus(bool v);
  int dialogResult() const { return dialogResult_; }
  void setDialogResult(int r) { dialogResult_ = r; }
  TplBtnImage& image() { return image_; }
  TplBtnCaption& captionA() { return captionA_; }
  TplBtnCaption& captionB() { return captionB_; }
  int captionLineSpace() const { return lineSpace_; }
  void setCaptionLineSpace(int v);
  // With vertical centring on, the top computed by the last paint.
  int captionTop() const { return vertCenter_ ? tops().storedTop : captionTop_; }
  void setCaptionTop(int v);  // clears captionVertCenter
  bool captionVertCenter() const { return vertCenter_; }
  void setCaptionVertCenter(bool v);
  TplBtnFrameType flatFrameType() const { return frameType_; }
  void setFlatFrameType(TplBtnFrameType t);
  int roundDiameter() const { return roundDiameter_; }
  void setRoundDiameter(int d);

  bool isPressed() const { return pressed_; }
  // Hands the modal result to the dialog, runs the click handlers, repaints.
  Q_INVOKABLE void click();

  QSize sizeHint() const override { return {75, 26}; }

 signals:
  void clicked();
  void mouseEnter(const QPoint& pos);
  void mouseLeave(const QPoint& pos);
  void focusEnter();
  void focusExit();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  friend class TplBtnCaption;
  friend class TplBtnImage;
  void updateRegion();
  CaptionTops tops() const;
  void watchWindow();
  void paintCaption(QPainter& p, const TplBtnCaption& c, int top);
  void paintPicture(QPainter& p);
  void paintFrame(QPainter& p);
  void paintFocus(QPainter& p);

  TplButtonStyle style_ = bsNormal;
  bool cancel_ = false;
  bool gradation_ = true;
  QColor gradBegin_{0xFF, 0xFF, 0xFF};
  QColor gradEnd_{0xC0, 0xC0, 0xC0};
  QColor color_{0xF0, 0xF0, 0xF0};
  QColor fontColor_{Qt::black};
  bool parentColor_ = true;
  bool hasFocus_ = true;
  int dialogResult_ = mrNone;
  TplBtnImage image_{this};
  TplBtnCaption captionA_{this};
  TplBtnCaption captionB_{this};
  int lineSpace_ = 4;
  int captionTop_ = 0;
  bool vertCenter_ = true;
  TplBtnFrameType frameType_ = bffFlat;
  int roundDiameter_ = 7;

  bool pressed_ = false;       // fgMouseDown
  bool mouseHeld_ = false;     // the left button went down on us and is still down
  bool parentSeen_ = false;    // fgParent
  bool captionFromName_ = false;
  QPointer<QWidget> watchedWindow_;
};

// The rounded, flat-coloured button of the dialogs: name, caption, modal
// result, size and a 14 px caption; hand cursor.
TplButton* makeDialogButton(const QString& name, const QString& caption, int dialogResult, QSize size,
                            QWidget* parent);

}  // namespace kt
