#include "app/scenario_driver.h"

#include <fcntl.h>
#include <cstdio>
#include <unistd.h>

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QGuiApplication>
#include <QAbstractScrollArea>
#include <QScrollArea>

#include "app/x11_pointer.h"
#include "app/x11_window_check.h"
#include "foundation/atomic_file.h"
#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "submission/answer_files.h"
#include "platform/office.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

bool reallyVisible(QWidget* w) { return w->isVisible() && w->window()->isVisible(); }

QString textOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* t = qobject_cast<TplButton*>(w)) return t->captionA().caption();
  return w->property("text").toString();
}

QKeySequence keyOf(const QString& name) {
  static const QHash<QString, Qt::Key> named = {
      {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
      {"Tab", Qt::Key_Tab},       {"Backspace", Qt::Key_Backspace}, {"Up", Qt::Key_Up},
      {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right}, {"Space", Qt::Key_Space}};
  if (named.contains(name)) return QKeySequence(named.value(name));
  return QKeySequence::fromString(name);
}

// Lets shortcuts see a key first, as the window system's key delivery does.
// Exported by Qt Gui for exactly this purpose (simulated input).
}  // namespace
}  // namespace kt
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);
namespace kt {
namespace {

QString describe(const QWidget* w) {
  if (!w) return QStringLiteral("nothing");
  QString name = w->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
  const QWidget* screen = w->window();
  if (screen != w && !screen->objectName().isEmpty()) name = screen->objectName() + '/' + name;
  return name;
}

// A person scrolls a control into view before clicking it.
void scrollIntoView(QWidget* target) {
  for (QWidget* p = target->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(target, 0, 0);
}

// What a person's pointer would really hit at the centre of target: the error
// text when that is neither the control nor one of its children (covered by a
// sibling, another window, or a modal dialog that blocks its window).
// settling: set when the problem is another window over the control, which
// can be a window just shown whose place the window manager has not yet given.
QString hitProblem(QWidget* target, bool* settling = nullptr) {
  if (!target->isEnabled()) return describe(target) + QStringLiteral(" is disabled");
  QWidget* window = target->window();
  if (QWidget* modal = QApplication::activeModalWidget();
      modal && modal != window && !modal->isAncestorOf(window))
    return describe(target) + QStringLiteral(" is blocked by the modal screen ") + describe(modal);
  const QPoint centre = target->rect().center();
  QWidget* hit = window->childAt(target->mapTo(window, centre));
  if (!hit) hit = window;
  if (hit != target && !target->isAncestorOf(hit))
    return describe(target) + QStringLiteral(" is covered by ") + describe(hit) + QStringLiteral(" at its centre");
  // Other windows stack above it only on a real window system.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    const QPoint at = target->mapToGlobal(centre);
    QWidget* top = QApplication::widgetAt(at);
    // Only a window whose own rectangle holds the point covers it (the X
    // server's answer can name a neighbour while a window is being mapped).
    if (top && top->window() != window && top->window()->frameGeometry().contains(at)) {
      if (settling) *settling = true;
      const QRect over = top->window()->frameGeometry(), own = window->frameGeometry();
      return describe(target) + QStringLiteral(" is covered by the window ") + describe(top->window()) +
             QStringLiteral(" (%1,%2 %3x%4 over %5,%6 %7x%8)")
                 .arg(over.x())
                 .arg(over.y())
                 .arg(over.width())
                 .arg(over.height())
                 .arg(own.x())
                 .arg(own.y())
                 .arg(own.width())
                 .arg(own.height());
    }
  }
  return {};
}

// Mouse input through the window, which picks the receiver under the point the
// way real input does (masks, children, grabs, focus on click).
void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButtons buttons) {
  QWidget* window = target->window();
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  const QPoint global = target->mapToGlobal(target->rect().center());
  const QPointF local = handle->mapFromGlobal(global);
  QMouseEvent e(type, local, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
  QGuiApplication::sendEvent(handle, &e);
}

void clickLikeAPerson(QWidget* target, bool twice) {
  QPointer<QWidget> t(target);
  sendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton);
  if (t) sendMouse(t, QEvent::MouseButtonRelease, Qt::NoButton);
  if (!twice) return;
  if (t) sendMouse(t, QEvent::MouseButtonDblClick, Qt::LeftButton);
  if (t) sendMouse(t, QEvent::MouseButtonRelease, Qt::NoButton);
}

void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QPointer<QWidget> t(target);
  if (!qt_sendShortcutOverrideEvent(target, 0, key, mods, text)) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    if (t) QApplication::sendEvent(t, &press);
  }
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  if (t) QApplication::sendEvent(t, &release);
}

void typeChar(QWidget* target, QChar ch) {
  int key = 0;
  if (ch.isLetter() && ch.unicode() < 0x80) key = Qt::Key_A + (ch.toUpper().unicode() - 'A');
  else if (ch.unicode() < 0x80) key = ch.unicode();
  // Text a keyboard cannot type directly arrives as key events with text only.
  sendKey(target, key, Qt::NoModifier, QString(ch));
}

// A point of a control on the screen, from its window's geometry: that is what
// placedByWindowManager compares with the X server. mapToGlobal goes through
// Qt's own idea of the window's place, which stays behind when the window
// manager frames a window that has just moved itself (Qt asks the X server
// where the window is before the frame is in place and is never told again).
QPoint screenPoint(QWidget* w, QPoint local) {
  QWidget* window = w->window();
  return window->geometry().topLeft() + w->mapTo(window, local);
}

// Where the real pointer goes, in the X server's device pixels.
QPoint devicePoint(QWidget* w, QPoint local) {
  const QPoint global = screenPoint(w, local);
  const qreal ratio = w->devicePixelRatioF();
  return {qRound(global.x() * ratio), qRound(global.y() * ratio)};
}

bool realPointer() { return QGuiApplication::platformName() == QLatin1String("xcb") && x11PointerAvailable(); }

// A window just shown has no place yet until the window manager has managed
// it: before that the server names other windows at its controls' centres.
// Acting is only sound once it stands where the program put it.
bool placedByWindowManager(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  QWindow* handle = window->windowHandle();
  if (!handle || !handle->isExposed()) return false;
  const qreal ratio = window->devicePixelRatioF();
  const QRect g = window->geometry();
  return x11WindowPlaced(static_cast<unsigned long>(window->winId()), qRound(g.x() * ratio), qRound(g.y() * ratio),
                         qRound(g.width() * ratio), qRound(g.height() * ratio));
}

// Pointer input without a real pointer: through the window, as for clicks.
void sendMouseAt(QWidget* window, QPoint global, QEvent::Type type, Qt::MouseButtons buttons) {
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  const QPointF local = handle->mapFromGlobal(global);
  QMouseEvent e(type, local, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                buttons, Qt::NoModifier);
  QGuiApplication::sendEvent(handle, &e);
}

// A place on the screen outside every window of this program.
QPoint outsideEveryWindow() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QPoint corners[] = {screen.bottomRight(), screen.topRight(), screen.bottomLeft(), screen.topLeft(),
                            screen.center()};
  for (const QPoint& p : corners) {
    bool inside = false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->frameGeometry().contains(p)) inside = true;
    if (!inside) return p;
  }
  return screen.bottomRight();
}

// A file the scenario names below the practical folder; nullopt for a name
// that would lead out of it.
std::optional<QString> inPracticalFolder(const QString& rel) {
  if (rel.isEmpty() || rel.startsWith('/') || rel.split('/').contains(QStringLiteral(".."))) return std::nullopt;
  return QString::fromStdString((ExamFolder::root() / kPracticalFolder).string()) + '/' + rel;
}

QMessageBox* openMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// The office's own waits ("office wait|beside [ms]") name their limit: a first
// start under load takes long.
int officeWaitLimitMs(const QStringList& words) { return words.value(2).isEmpty() ? 60000 : words.value(2).toInt(); }

}  // namespace

ScenarioDriver::ScenarioDriver(QObject* parent) : QObject(parent) {}

QWidget* ScenarioDriver::findControl(const QString& name) {
  // "screen/control" picks the control of one screen when two screens share a name.
  if (name.contains('/')) {
    QWidget* scope = findControl(name.section('/', 0, 0));
    if (!scope) return nullptr;
    for (QWidget* w : scope->findChildren<QWidget*>(name.section('/', 1)))
      if (reallyVisible(w)) return w;
    return nullptr;
  }
  // While a modal screen is open only its controls can be used: look there first.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    QList<QWidget*> inModal = modal->findChildren<QWidget*>(name);
    if (modal->objectName() == name) inModal.prepend(modal);
    for (QWidget* w : inModal)
      if (reallyVisible(w)) return w;
  }
  const auto tops = QApplication::topLevelWidgets();
  for (QWidget* top : tops) {
    QList<QWidget*> candidates = top->findChildren<QWidget*>(name);
    if (top->objectName() == name) candidates.prepend(top);
    for (QWidget* w : candidates)
      if (reallyVisible(w)) return w;
  }
  return nullptr;
}

void ScenarioDriver::start(const QString& scenarioText) {
  lines_ = scenarioText.split('\n');
  index_ = 0;
  result_ = {};
  QTimer::singleShot(0, this, &ScenarioDriver::step);
}

void ScenarioDriver::fail(const QString& message) {
  result_.ok = false;
  result_.line = index_ + 1;
  result_.message = message;
  // Which window stood over which is what a failed check needs explained.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    result_.message += '\n' + QString::fromStdString(x11StackingOrder()).trimmed();
  // And which of the program's screens those are.
  result_.message += QStringLiteral("\nscreens shown:");
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    const QRect g = top->geometry();
    result_.message += QStringLiteral("\n  0x%1 %2 %3,%4 %5x%6")
                           .arg(top->winId(), 0, 16)
                           .arg(describe(top))
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height());
    if (auto* box = qobject_cast<QMessageBox*>(top)) result_.message += QStringLiteral(" \"") + box->text() + '"';
  }
  emit finished(result_);
}

void ScenarioDriver::recordDone(int line) {
  emit lineDone(line);
  if (progressFile_.isEmpty()) return;
  const QByteArray text = "done " + QByteArray::number(line) + "\n";
  const int fd = ::open(QFile::encodeName(progressFile_).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size()) ::fdatasync(fd);
  ::close(fd);
}

void ScenarioDriver::step() {
  // Input of the previous action was delivered before this step ran.
  if (pendingDone_ >= 0) {
    recordDone(pendingDone_);
    pendingDone_ = -1;
  }
  while (index_ < lines_.size()) {
    const QString line = lines_[index_].trimmed();
    if (line.isEmpty() || line.startsWith('#')) {
      ++index_;
      continue;
    }
    const QString verb = line.section(' ', 0, 0);
    const QString rest = line.section(' ', 1).trimmed();
    QStringList words = line.split(' ', Qt::SkipEmptyParts);
    bool done = false;
    try {
      done = perform(words, rest);
    } catch (const std::exception& e) {
      fail(QString::fromUtf8(e.what()));
      return;
    }
    if (!result_.ok) return;
    if (!done) {
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      if (waitStarted_ < 0) waitStarted_ = now;
      int limit = timeoutMs_;
      if ((verb == "wait" || verb == "gone") && words.size() >= 3) limit = words[2].toInt();
      if (verb == "office" && (words.value(1) == "wait" || words.value(1) == "beside"))
        limit = officeWaitLimitMs(words);
      // A pause is no wait: it ends by itself, however long it is.
      if (verb != "pause" && now - waitStarted_ > limit) {
        fail(QStringLiteral("timed out: ") + line);
        return;
      }
      QTimer::singleShot(50, this, &ScenarioDriver::step);
      return;
    }
    waitStarted_ = -1;
    coveredSince_ = -1;
    firstCover_.clear();
    pendingDone_ = index_ + 1;
    ++index_;
    // Let the screens react before the next action, as a person would.
    QTimer::singleShot(30, this, &ScenarioDriver::step);
    return;
  }
  if (pendingDone_ >= 0) {
    recordDone(pendingDone_);
    pendingDone_ = -1;
  }
  emit finished(result_);
}

namespace {
constexpr qint64 kSettleMs = 3000;
}  // namespace

bool ScenarioDriver::perform(const QStringList& w, const QString& rest) {
  const QString verb = w.value(0);
  const QString name = w.value(1);
  const QString arg = rest.section(' ', 1);  // everything after the name, spaces kept
  if (verb == "pause") {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (waitStarted_ < 0) waitStarted_ = now;
    return now - waitStarted_ >= name.toInt();
  }
  if (verb == "wait") return findControl(name) != nullptr;
  if (verb == "gone") return findControl(name) == nullptr;
  if (verb == "answer") {
    QMessageBox* box = openMessageBox();
    if (!box) return false;
    if (!arg.isEmpty() && box->text() != arg) {
      fail(QStringLiteral("message box shows \"%1\"").arg(box->text()));
      return true;
    }
    static const QHash<QString, QMessageBox::StandardButton> buttons = {
        {"OK", QMessageBox::Ok}, {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}, {"Cancel", QMessageBox::Cancel}};
    QAbstractButton* b = box->button(buttons.value(name, QMessageBox::Ok));
    if (!b) {
      fail(QStringLiteral("message box has no button ") + name);
      return true;
    }
    b->click();
    return true;
  }
  if (verb == "screenshot") {
    QDir().mkpath(shotFolder_.isEmpty() ? QStringLiteral(".") : shotFolder_);
    const QString file = QDir(shotFolder_.isEmpty() ? QStringLiteral(".") : shotFolder_).filePath(name);
    QPixmap shot;
    if (QScreen* s = QGuiApplication::primaryScreen(); s && QGuiApplication::platformName() == "xcb")
      shot = s->grabWindow(0);
    if (shot.isNull() || shot.toImage().allGray()) {
      if (QWidget* active = QApplication::activeWindow()) shot = active->grab();
      else if (!QApplication::topLevelWidgets().isEmpty()) shot = QApplication::topLevelWidgets().first()->grab();
    }
    if (!shot.save(file)) {
      fail(QStringLiteral("cannot write ") + file);
      return true;
    }
    result_.shots << file;
    return true;
  }
  if (verb == "leave") {
    const QPoint p = outsideEveryWindow();
    if (realPointer()) {
      x11MovePointer(qRound(p.x() * qApp->devicePixelRatio()), qRound(p.y() * qApp->devicePixelRatio()));
    } else {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(top, &leave);
      }
    }
    return true;
  }
  if (verb == "office") return office(w, rest);
  if (verb == "writefile") {
    const std::optional<QString> path = inPracticalFolder(name);
    if (!path) {
      fail(QStringLiteral("writefile needs a path inside the practical folder: ") + name);
      return true;
    }
    const std::filesystem::path file = path->toStdString();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    writeFileAtomically(file, arg.toStdString());
    return true;
  }
  if (verb == "drag" && gesture_) return false;  // the drag started by this line is under way
  if (verb == "drag" && gestureLine_ == index_) {
    gestureLine_ = -1;
    return true;
  }
  // Actions on a control: wait for it to be there first.
  QWidget* target = name == "-" ? QApplication::focusWidget() : findControl(name);
  if (!target) return false;
  // Input is delivered from the event loop, not from inside this step: an action
  // may open a modal dialog, whose own loop must keep running the scenario.
  QPointer<QWidget> t(target);
  if (verb == "click" || verb == "dclick" || verb == "type" || verb == "hover" || verb == "drag" || verb == "choose") {
    if (!placedByWindowManager(target->window())) return false;
  }
  if (verb == "click" || verb == "dclick" || verb == "type" || verb == "hover" || verb == "drag") {
    scrollIntoView(target);
    bool settling = false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (const QString problem = hitProblem(target, &settling); !problem.isEmpty()) {
      // A window over the control may be one the window manager is still
      // restacking: a person waits a moment too; one that stays is a fault.
      // The moment counts from when the cover was first seen, and what stood
      // where then is kept for the report.
      if (settling && coveredSince_ < 0) {
        coveredSince_ = now;
        firstCover_ = problem + '\n' + QString::fromStdString(x11StackingOrder()).trimmed();
      }
      if (settling && now - coveredSince_ < kSettleMs) return false;
      if (!firstCover_.isEmpty()) fail(problem + QStringLiteral("\nfirst seen: ") + firstCover_);
      else fail(problem);
      return true;
    }
    if (coveredSince_ >= 0) {
      std::fprintf(stderr, "scenario: note: line %d: covered for %lld ms, then free: %s\n", index_ + 1,
                   now - coveredSince_, qPrintable(firstCover_));
      coveredSince_ = -1;
      firstCover_.clear();
    }
  }
  if (verb == "click" || verb == "dclick") {
    QTimer::singleShot(0, target, [t, twice = verb == "dclick"] {
      if (t) clickLikeAPerson(t, twice);
    });
    return true;
  }
  if (verb == "hover") {
    const QPoint centre = target->rect().center();
    if (realPointer()) {
      const QPoint p = devicePoint(target, centre);
      x11MovePointer(p.x(), p.y());
    } else {
      QEnterEvent enter(QPointF(centre), QPointF(target->mapTo(target->window(), centre)),
                        QPointF(target->mapToGlobal(centre)));
      QApplication::sendEvent(target, &enter);
    }
    return true;
  }
  if (verb == "drag") {
    bool okX = false, okY = false;
    const int dx = w.value(2).toInt(&okX), dy = w.value(3).toInt(&okY);
    if (!okX || !okY) {
      fail(QStringLiteral("drag needs dx and dy"));
      return true;
    }
    // Press, eight moves and the release, each from the event loop so the
    // screens (and the window manager) see a person's gesture.
    gesture_ = true;
    gestureLine_ = index_;
    const QPoint start = screenPoint(target, target->rect().center());
    QWidget* window = target->window();
    const bool real = realPointer();
    const qreal ratio = target->devicePixelRatioF();
    auto at = [start, dx, dy](int i) { return start + QPoint(dx * i / 8, dy * i / 8); };
    auto device = [ratio](QPoint p) { return QPoint(qRound(p.x() * ratio), qRound(p.y() * ratio)); };
    QPointer<QWidget> win(window);
    for (int i = 0; i <= 10; ++i) {
      QTimer::singleShot(40 * (i + 1), this, [=, this] {
        if (i == 0) {
          if (real) {
            x11MovePointer(device(start).x(), device(start).y());
            x11LeftButton(true);
          } else if (win) {
            sendMouseAt(win, start, QEvent::MouseButtonPress, Qt::LeftButton);
          }
        } else if (i <= 8) {
          if (real) x11MovePointer(device(at(i)).x(), device(at(i)).y());
          else if (win) sendMouseAt(win, at(i), QEvent::MouseMove, Qt::LeftButton);
        } else if (i == 9) {
          if (real) x11LeftButton(false);
          else if (win) sendMouseAt(win, at(8), QEvent::MouseButtonRelease, Qt::NoButton);
        } else {
          gesture_ = false;
        }
      });
    }
    return false;
  }
  if (verb == "type") {
    QTimer::singleShot(0, target, [t, arg] {
      if (!t) return;
      t->setFocus();
      for (const QChar ch : arg)
        if (t) typeChar(t, ch);
    });
    return true;
  }
  if (verb == "choose") {
    const int index = arg.toInt();
    if (const QString problem = hitProblem(target); !problem.isEmpty()) {
      fail(problem);
      return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(target)) {
      c->setCurrentIndex(index);
      emit c->activated(index);
    } else if (auto* l = qobject_cast<QListWidget*>(target)) {
      l->setCurrentRow(index);
    } else {
      fail(name + QStringLiteral(" is not a list"));
    }
    return true;
  }
  if (verb == "key") {
    const QKeySequence seq = keyOf(arg);
    if (seq.isEmpty()) {
      fail(QStringLiteral("unknown key ") + arg);
      return true;
    }
    const QKeyCombination k = seq[0];
    QTimer::singleShot(0, target, [t, k, focused = name == "-"] {
      if (!t) return;
      if (!focused) t->setFocus();
      const bool plain = (k.keyboardModifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
      const QString text = plain && k.key() < 0x80 ? QString(QChar(k.key())) : QString();
      sendKey(t, k.key(), k.keyboardModifiers(), k.key() == Qt::Key_Return ? QStringLiteral("\r") : text);
    });
    return true;
  }
  if (verb == "checked") {
    auto* b = qobject_cast<QAbstractButton*>(target);
    if (!b || !b->isChecked()) fail(name + QStringLiteral(" is not checked"));
    return true;
  }
  if (verb == "expect") {
    if (textOf(target) != arg) fail(QStringLiteral("%1 shows \"%2\"").arg(name, textOf(target)));
    return true;
  }
  fail(QStringLiteral("unknown action ") + verb);
  return true;
}

bool ScenarioDriver::office(const QStringList& w, const QString& rest) {
  const QString what = w.value(1);
  const QString arg = rest.section(' ', 1);
  const std::optional<QString> path = inPracticalFolder(arg);
  auto inside = [&] {
    if (!path) fail(QStringLiteral("office needs a path inside the practical folder: ") + arg);
    return path.has_value();
  };
  if (what == "open") {
    if (!inside()) return true;
    if (!QProcess::startDetached(QStringLiteral("soffice"), {QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                                                             *path}))
      fail(QStringLiteral("the office cannot be started"));
    return true;
  }
  if (what == "wait" || what == "beside") {
    static std::unique_ptr<OfficeWindows> windows = makeX11OfficeWindows();
    const std::optional<WindowId> id = windows->findMainWindow(readSystem(SystemText::OfficeClass));
    bool up = id && *id != 0;
    if (up && what == "beside") {
      // Side by side: the office window starts where the panel ends, as a person
      // sees it. Both places come from the X server: Qt's idea of the panel's
      // frame can stay behind after the window manager framed it.
      QWidget* panel = findControl(QStringLiteral("frmKTMainZ"));
      const std::optional<Rect> office = windows->outerRect(*id);
      const std::optional<Rect> own = panel ? windows->outerRect(static_cast<WindowId>(panel->winId())) : std::nullopt;
      up = office && own && office->left == own->right();
    }
    if (up) return true;
    if (waitStarted_ >= 0 && QDateTime::currentMSecsSinceEpoch() - waitStarted_ > officeWaitLimitMs(w)) {
      fail(what == "wait" ? QStringLiteral("no office window came up")
                          : QStringLiteral("the office window did not come beside the panel"));
      return true;
    }
    return false;
  }
  if (what != "save" && what != "close") {
    fail(QStringLiteral("unknown office action ") + what);
    return true;
  }
  if (officeJob_) {
    if (officeJob_->state() != QProcess::NotRunning) return false;
    const bool ok = officeJob_->exitStatus() == QProcess::NormalExit && officeJob_->exitCode() == 0;
    const QString err = QString::fromUtf8(officeJob_->readAllStandardError()).trimmed();
    officeJob_->deleteLater();
    officeJob_ = nullptr;
    if (!ok) fail(QStringLiteral("office %1 failed: %2").arg(what, err));
    return true;
  }
  QStringList args{QStringLiteral("--pipe"), QString::fromStdString(OfficeConnection::defaultPipeName()), what};
  if (what == "save") {
    if (!inside()) return true;
    args << *path;
  }
  const QString tool = qEnvironmentVariable("KTEXAM_OFFICE_CANDIDATE", QStringLiteral("kt-office-candidate"));
  officeJob_ = new QProcess(this);
  officeJob_->start(tool, args);
  return false;
}

ScenarioResult playScenario(const QString& scenarioText, const QString& shotFolder, int stepTimeoutMs) {
  ScenarioDriver driver;
  driver.setShotFolder(shotFolder);
  driver.setStepTimeoutMs(stepTimeoutMs);
  QEventLoop loop;
  QObject::connect(&driver, &ScenarioDriver::finished, &loop, &QEventLoop::quit);
  driver.start(scenarioText);
  loop.exec();
  return driver.result();
}

std::unique_ptr<QObject> scenarioFromEnvironment(const std::string& buKbn) {
  const QString bu = QString::fromStdString(buKbn);
  const QString file = qEnvironmentVariable("KTEXAM_SCENARIO").replace(QStringLiteral("{part}"), bu);
  if (file.isEmpty()) return nullptr;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  auto driver = std::make_unique<ScenarioDriver>();
  driver->setProgressFile(qEnvironmentVariable("KTEXAM_SCENARIO_PROGRESS").replace(QStringLiteral("{part}"), bu));
  driver->setShotFolder(qEnvironmentVariable("KTEXAM_SCENARIO_SHOTS"));
  driver->setStepTimeoutMs(30000);
  QObject::connect(driver.get(), &ScenarioDriver::finished, [](const ScenarioResult& r) {
    if (!r.ok) std::fprintf(stderr, "scenario: line %d: %s\n", r.line, qPrintable(r.message));
  });
  driver->start(QString::fromUtf8(f.readAll()));
  return driver;
}

}  // namespace kt
