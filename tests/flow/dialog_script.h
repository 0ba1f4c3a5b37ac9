#pragma once
// Test helper: acts on every modal dialog as it opens, one action per dialog,
// so that code running dialogs with exec() can be driven from a test.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace kt::test {

class DialogScript : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;
  explicit DialogScript(std::vector<Action> actions) : actions_(std::move(actions)) {
    connect(&timer_, &QTimer::timeout, this, &DialogScript::poll);
    timer_.start(5);
  }
  std::vector<QString> seen;  // object names of the dialogs, in order
  QString finalText;          // EntyoTimeLbl of a confirmation dialog

 private:
  void poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == last_ || !w->isVisible()) return;
    last_ = w;
    seen.push_back(w->objectName());
    if (auto* l = w->findChild<QLabel*>(QStringLiteral("EntyoTimeLbl"))) finalText = l->text();
    if (next_ < actions_.size()) {
      actions_[next_++](w);
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      d->reject();  // unexpected: it shows up in `seen`, and the test goes on
    }
  }
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  QPointer<QWidget> last_;
  QTimer timer_;
};

}  // namespace kt::test
