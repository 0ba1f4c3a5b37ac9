#pragma once
// The small notices of the answer-file checks: open files (KTZK0010), no
// answer file at all (KTZK0020), unticked confirmations (KTZK0030).
// exec() gives mrOk for "閉じる" / "はい", anything else otherwise.
#include "ui/base_screen.h"
#include <QString>
#include <vector>

namespace kt {

class NoticeScreen : public KtDialog {
  Q_OBJECT
 public:
  struct Line {
    QString text;
    bool red = false;
  };

 protected:
  // ask: "はい" / "いいえ" instead of a single "閉じる".
  NoticeScreen(const QString& name, const QString& title, const std::vector<Line>& lines, bool ask, QWidget* owner);
  void showEvent(QShowEvent* e) override;
};

class TfrmKTZK0010 : public NoticeScreen {
  Q_OBJECT
 public:
  explicit TfrmKTZK0010(QWidget* owner = nullptr);
};

class TfrmKTZK0020 : public NoticeScreen {
  Q_OBJECT
 public:
  explicit TfrmKTZK0020(QWidget* owner = nullptr);
};

class TfrmKTZK0030 : public NoticeScreen {
  Q_OBJECT
 public:
  explicit TfrmKTZK0030(QWidget* owner = nullptr);
};

}  // namespace kt
