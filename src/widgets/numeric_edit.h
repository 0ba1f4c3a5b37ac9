#pragma once
// TNumEdit: a one-line, right-aligned number field. It edits the text itself,
// character by character, so that the text and the value never disagree;
// the caret always stays at the end.
#include <QLineEdit>

#include "widgets/numeric_text.h"

namespace kt {

class TNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  bool canNegative() const { return rules_.canNegative; }
  void setCanNegative(bool v) { rules_.canNegative = v; }
  QChar leadingChar() const { return leadingChar_; }
  void setLeadingChar(QChar c) { leadingChar_ = c; }  // kept for the screen designs; no effect
  bool zeroDisplay() const { return rules_.zeroDisplay; }
  void setZeroDisplay(bool v) { rules_.zeroDisplay = v; }
  bool putAComma() const { return rules_.putAComma; }
  void setPutAComma(bool v) { rules_.putAComma = v; }
  int maxDegits() const { return rules_.maxDegits; }
  // Returns false and keeps the old value outside 1 ... 17.
  bool setMaxDegits(int v);
  int fixDecimal() const { return rules_.fixDecimal; }
  // Returns false and keeps the old value outside 0 ... 3.
  bool setFixDecimal(int v);
  bool autoSelect() const { return autoSelect_; }
  void setAutoSelect(bool v) { autoSelect_ = v; }

  // Scaled by 10000 (kNumScale).
  qint64 value() const { return state_.value; }
  void setValue(qint64 v);

  // Texts a form designer shows for a refused setting.
  static QString maxDegitsError();
  static QString fixDecimalError();

 signals:
  void changed();
  // Every key but Backspace, Left, Up and Down.
  void keyDown(int key, Qt::KeyboardModifiers modifiers);
  // Typed input that was refused.
  void beeped();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void show(const NumEditState& s);
  void refuse();

  NumEditRules rules_;
  NumEditState state_;
  QChar leadingChar_ = u' ';
  bool autoSelect_ = true;
};

}  // namespace kt
