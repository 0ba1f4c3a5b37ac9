/*
 * TNumEdit takes over the keys, focus and mouse of a QLineEdit and leaves the editing to the
 * Qt-free functions of numeric_text.h. Each edit builds a NumEditState from the shown text and the
 * last value and runs typeChar, backspace, assignValue, acceptedText or padDecimalsOnLeave on it.
 * show() then writes the text and value back and parks the caret at the end. changed follows each
 * accepted edit; refuse() beeps and emits beeped. rules_ and state_ hold all editing state, and
 * text() is read again for each edit.
 */
#include "widgets/numeric_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kt {

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // With input methods off, each character arrives as a key press that keyPressEvent can check.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Text reaches the field only through the typing rules.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setDragEnabled(false);
}

QString TNumEdit::maxDegitsError() { return QStringLiteral("MaxDegitsは1～17までです。"); }
QString TNumEdit::fixDecimalError() { return QStringLiteral("FixDecimalは0～3までです。"); }

bool TNumEdit::setMaxDegits(int v) {
  // Only later edits see the new limit; the shown text is not reformatted here.
  if (v < 1 || v > 17) return false;
  rules_.maxDegits = v;
  return true;
}

bool TNumEdit::setFixDecimal(int v) {
  if (v < 0 || v > 3) return false;
  rules_.fixDecimal = v;
  return true;
}

void TNumEdit::setValue(qint64 v) {
  // Starting from the current text lets assignValue keep it when it already shows v, e.g. "1,200."
  // stays instead of becoming "1,200".
  NumEditState s{text().toStdString(), state_.value};
  assignValue(s, rules_, v);
  show(s);
  // changed is emitted even when v equals the old value.
  emit changed();
}

void TNumEdit::show(const NumEditState& s) {
  state_ = s;
  const QString t = QString::fromStdString(s.text);
  // The line edit is reset only when the text really differs.
  if (text() != t) QLineEdit::setText(t);
  deselect();
  // The caret is parked at the end after every edit, as the typing rules only ever append to or
  // remove from the end.
  setCursorPosition(static_cast<int>(t.size()));
}

void TNumEdit::refuse() {
  QApplication::beep();
  emit beeped();
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: {
      // Backspace removes the last character whatever the selection, because backspace works on
      // the end of the text only.
      NumEditState s{text().toStdString(), state_.value};
      kt::backspace(s, rules_);
      show(s);
      emit changed();
      return;
    }
    case Qt::Key_Left:
      return;  // the caret stays at the end
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Up and Down belong to the screen (it steps through its fields).
      if (QWidget* form = window(); form && form != this) {
        // A copy goes to the window synchronously, so the screen handles Up and Down as if pressed
        // on the form itself.
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
        QApplication::sendEvent(form, &copy);
      }
      return;
    default:
      break;
  }
  // Emitted before the key is handled, for printable and other keys alike.
  emit keyDown(e->key(), e->modifiers());
  const QString typed = e->text();
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  // Shift is allowed so that shifted layouts can still type '-' or '.'; shortcuts with Ctrl, Alt
  // or Meta fall through to the line edit below.
  if (plain && typed.size() == 1 && typed.at(0).isPrint()) {
    const QChar ch = typed.at(0);
    NumEditState s{text().toStdString(), state_.value};
    const EditOutcome out =
        ch.unicode() < 0x80 ? typeChar(s, rules_, static_cast<char>(ch.unicode()), hasSelectedText())
                            : EditOutcome::Ignored;
    if (out == EditOutcome::Changed) {
      show(s);
      emit changed();
    } else if (out == EditOutcome::Beep) {
      refuse();
    }
    return;  // every other printable character is dropped
  }
  // Navigation, copy, Enter, Esc and the like keep the line edit's handling; a
  // text change they make (delete of a selection, paste) must still be a number.
  const QString before = text();
  QLineEdit::keyPressEvent(e);
  if (text() == before) return;
  NumEditState s{before.toStdString(), state_.value};
  if (const auto accepted = acceptedText(text().toStdString(), rules_)) {
    // The accepted text is regrouped, so a pasted "12345" shows as "12,345" when commas are on.
    s.text = *accepted;
    s.value = shownValue(*accepted).value_or(0);
    show(s);
    emit changed();
  } else {
    // A refused change, e.g. a pasted "12a", puts the old text and value back before beeping.
    show(s);
    refuse();
  }
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // A click puts the caret at the end instead (see mousePressEvent).
  if (autoSelect_ && e->reason() != Qt::MouseFocusReason)
    selectAll();
  else
    setCursorPosition(static_cast<int>(text().size()));
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
  NumEditState s{text().toStdString(), state_.value};
  // With fixDecimal 2, "12" becomes "12.00" on leaving; the value is unchanged.
  padDecimalsOnLeave(s, rules_);
  // changed is emitted only when padding altered the text, or when the shown text differs from it.
  if (s.text != state_.text || text() != QString::fromStdString(s.text)) {
    show(s);
    emit changed();
  }
  QLineEdit::focusOutEvent(e);
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
  // A click only focuses and parks the caret; it never starts a selection.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  deselect();
  setCursorPosition(static_cast<int>(text().size()));
  e->accept();
}

// Moves, double clicks and releases are swallowed so that no drag or word selection can move the
// caret away from the end.
void TNumEdit::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void TNumEdit::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void TNumEdit::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

}  // namespace kt
