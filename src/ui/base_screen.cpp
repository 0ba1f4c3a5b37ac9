/*
 * Provides the behaviour every screen shares. KtDialog handles Esc through a cancel button, paints
 * the white framed body and raises itself on expose while it is the active modal. TfrmKTForm
 * installs the application error handler and the chosen UI font at construction. Free helpers
 * choose fonts, centre and bring windows forward, drag by a title band, turn releases into clicks,
 * and keep the main form. The event filters are parented to the widget they watch, so each one is
 * deleted with that widget. The main form sits in a function-local QPointer, so it reads null once
 * the launcher is destroyed.
 */
#include "ui/base_screen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include "ui/kt_application.h"
#include "foundation/numbers.h"

namespace kt {
namespace {

// A function-local static avoids any order of static initialisation. The QPointer clears itself
// when the form is deleted.
QPointer<QWidget>& mainFormStorage() {
  static QPointer<QWidget> form;
  return form;
}

// The kt widget classes are matched by class name, and the ktPanel property marks other widgets.
// Any QFrame qualifies as well, which QLabel, QListWidget and both text edits already are.
bool takesUiFont(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QRadioButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QListWidget*>(w) ||
         w->inherits("kt::TplButton") || w->inherits("kt::TplLabel") || w->inherits("kt::TNumEdit") ||
         w->property("ktPanel").toBool() || qobject_cast<const QFrame*>(w);
}

// Dragging by the title band: the window manager moves the window when it can;
// without one (offscreen tests, bare X servers) the window follows the mouse.
class TitleDrag : public QObject {
 public:
  // window_ is a QPointer, so once the window is destroyed the filter passes every event on.
  TitleDrag(QWidget* band, QWidget* window) : QObject(band), window_(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (!window_) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        QWindow* handle = window_->windowHandle();
        // When the window system cannot move the window, manual mode starts. With a press at
        // (500,300) and the window at (400,250), the offset is (100,50). A move of the mouse to
        // (520,310) then places the window at (420,260).
        manual_ = !(handle && handle->startSystemMove());
        offset_ = me->globalPosition().toPoint() - window_->pos();
        return true;
      }
      case QEvent::MouseMove:
        if (manual_) {
          window_->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - offset_);
          return true;
        }
        return false;
      case QEvent::MouseButtonRelease:
        // The release ends manual dragging and still reaches the band.
        manual_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> window_;
  QPoint offset_;
  bool manual_ = false;
};

class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  // Only a release counts, so presses and moves still reach the control.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    auto* control = qobject_cast<QWidget*>(watched);
    if (me->button() != Qt::LeftButton) return false;
    // A press dragged off the control before the release is no click.
    if (control && control->rect().contains(me->position().toPoint())) onClick_();
    // Every left release is consumed, even one outside the control, so the control never handles
    // that release itself.
    return true;
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

void installClickHandler(QWidget* control, std::function<void()> onClick) {
  control->installEventFilter(new ClickFilter(control, std::move(onClick)));
  control->setCursor(Qt::PointingHandCursor);
}

void KtDialog::keyPressEvent(QKeyEvent* e) {
  // Only Shift, Ctrl and Alt are checked. Other keys, and an Esc with any of these held, go to
  // QDialog's own handling.
  const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (e->key() != Qt::Key_Escape || mods != Qt::NoModifier) return QDialog::keyPressEvent(e);
  // The Esc is accepted even when no cancel button is found, so the dialog stays open.
  e->accept();
  constexpr int kCancelResult = 2;
  // The search skips widgets of other windows and hidden or disabled ones. The first widget in
  // findChildren order whose dialogResult is Cancel is clicked.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->window() != window() || !w->isVisible() || !w->isEnabled()) continue;
    if (w->property("dialogResult").toInt() != kCancelResult) continue;
    QMetaObject::invokeMethod(w, "click");
    return;
  }
}

void KtDialog::setUpTopmostModal(const QString& name) {
  setFramed(true);
  setObjectName(name);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  setModal(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void KtDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The filter is installed once. The flag is set only when a window handle exists, so a show
  // without a handle tries again next time.
  if (exposeWatched_) return;
  if (QWindow* handle = windowHandle()) {
    handle->installEventFilter(this);
    exposeWatched_ = true;
  }
}

bool KtDialog::eventFilter(QObject* watched, QEvent* e) {
  // Only the dialog that is the active modal raises itself, so a dialog behind the modal cannot
  // cover it.
  if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
      QApplication::activeModalWidget() == this)
    raise();
  return QDialog::eventFilter(watched, e);
}

void KtDialog::paintEvent(QPaintEvent* e) {
  if (!framed_) return QDialog::paintEvent(e);
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// installApplicationErrorHandler is called by every screen, but it installs the write-failure
// notice only on its first call.
TfrmKTForm::TfrmKTForm(QWidget* parent) : KtDialog(parent) {
  setObjectName(QStringLiteral("frmKTForm"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(570, 328);
  installApplicationErrorHandler();
  // This reaches only the controls that already exist, which is why derived screens call it again.
  applyUiFont();
}

void TfrmKTForm::applyUiFont() {
  const QString family = chooseUiFontFamily();
  QFont f = font();
  f.setFamily(family);
  setFont(f);
  kt::applyUiFont(this, family);
}

QString chooseUiFontFamily() {
  // The font is chosen once per process. The order is the two named fonts, then the two Noto
  // families, then the first installed family that supports Japanese, and finally the
  // application's default family.
  static const QString chosen = [] {
    const QStringList families = QFontDatabase::families();
    for (const QString& want : {QStringLiteral("游ゴシック"), QStringLiteral("メイリオ")})
      if (families.contains(want)) return want;
    for (const QString& want : {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")})
      if (families.contains(want)) return want;
    for (const QString& f : families)
      if (QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese)) return f;
    return QGuiApplication::font().family();
  }();
  return chosen;
}

void applyUiFont(QWidget* screen, const QString& family) {
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    // Every button takes the family, even one that takesUiFont does not match.
    if (!takesUiFont(w) && !qobject_cast<QAbstractButton*>(w)) continue;
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
  }
}

// The window is centred on the full screen geometry, not the available area. A 570×328 window on a
// 1920×1080 screen at the origin moves to (675,376).
void CenterOnScreen(QWidget* screen) {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary || !screen) return;
  const QRect g = primary->geometry();
  screen->move(g.left() + static_cast<int>(nearest((g.width() - screen->width()) / 2.0)),
               g.top() + static_cast<int>(nearest((g.height() - screen->height()) / 2.0)));
}

void ForceForeground(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
  // This also asks the window system to activate the native window.
  if (QWindow* h = window->windowHandle()) h->requestActivate();
  // A modal screen that is open is what the candidate has to answer: it stays
  // in front of the window brought forward (a topmost panel would cover it).
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window && modal->isVisible()) {
    modal->raise();
    modal->activateWindow();
  }
}

void installTitleDrag(QWidget* band, QWidget* window) {
  auto* drag = new TitleDrag(band, window);
  band->installEventFilter(drag);
  // Labels that are in the band at call time start the drag too, so a press on the title text also
  // moves the window.
  for (QLabel* label : band->findChildren<QLabel*>()) label->installEventFilter(drag);
}

void setMainForm(QWidget* form) { mainFormStorage() = form; }
QWidget* mainForm() { return mainFormStorage(); }

// With no owner given, the main form is used. A screen is never made its own owner.
void makeOwnedWindow(QWidget* screen, QWidget* owner) {
  if (!owner) owner = mainForm();
  if (!owner || owner == screen) return;
  const Qt::WindowFlags flags = screen->windowFlags();
  // Adding Qt::Window keeps the screen a top-level window while it is owned. setParent hides the
  // widget, so it has to be shown after this call.
  screen->setParent(owner, flags | Qt::Window);
}

}  // namespace kt
