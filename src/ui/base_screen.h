#pragma once
// The base of every screen: borderless, the best Japanese UI font installed,
// the application-wide error handler, and the small window behaviours all
// screens share (centring, foreground, dragging by the title band, ownership).
#include <QDialog>
#include <QString>

#include <functional>

namespace kt {

// Every dialog and screen of the exam. Esc never hides one by itself: it clicks
// the dialog's visible cancel button (modal result Cancel) when it has one, and
// is ignored otherwise, so a stray key cannot strand a step of the exam.
// The modal screen the candidate has to answer is raised each time the
// window system shows it: a window manager may stack a new window under the
// one in front until it is activated.
class KtDialog : public QDialog {
  Q_OBJECT
 public:
  explicit KtDialog(QWidget* parent = nullptr) : QDialog(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // The dialogs' look: a white body inside a 1-pixel gray frame, painted here.
  void setFramed(bool framed) { framed_ = framed; }
  // A framed, white, modal screen named name that stays above the topmost
  // screens it is shown over (launcher, test screens, side panel) and never
  // ends the program by closing. Called first in a constructor: the window
  // flags are set before the window exists.
  void setUpTopmostModal(const QString& name);
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool framed_ = false;
  bool exposeWatched_ = false;
};

class TfrmKTForm : public KtDialog {
  Q_OBJECT
 public:
  explicit TfrmKTForm(QWidget* parent = nullptr);

  // Re-applies the UI font to every control created since construction; derived
  // screens call it at the end of building their controls.
  void applyUiFont();
};

// "游ゴシック" when installed, else "メイリオ" when installed, else the installed
// Japanese UI font.
QString chooseUiFontFamily();
// Sets the family (size, style and colour stay) on the screen's labels, memos,
// check boxes, radio buttons, edits, combo boxes, rounded buttons, caption
// labels, panels and list boxes.
void applyUiFont(QWidget* screen, const QString& family);

// Left/top that centre the window on the primary screen.
void CenterOnScreen(QWidget* screen);
// Brings a window of this process to the front and gives it the focus.
void ForceForeground(QWidget* window);
// A left click (released on it) on a plain control such as an image calls onClick.
void installClickHandler(QWidget* control, std::function<void()> onClick);
// A press on band (the coloured title panel, or its label) lets the user drag window.
void installTitleDrag(QWidget* band, QWidget* window);

// The main form (the launcher) owns child screens: they stay above it and have
// no task-bar entry of their own.
void setMainForm(QWidget* form);
QWidget* mainForm();
void makeOwnedWindow(QWidget* screen, QWidget* owner = nullptr);

}  // namespace kt
