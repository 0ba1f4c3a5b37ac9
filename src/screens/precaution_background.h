#pragma once
// KTBG0020: the full-screen background behind the precaution viewer that the
// knowledge test opens; the viewer's close button closes it.
#include <QPointer>
#include <QString>

#include "ui/base_screen.h"

class QLabel;

namespace kt {

class TfrmKTTP0040;

class TfrmKTBG0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  explicit TfrmKTBG0020(const QString& buKbn, QWidget* parent = nullptr);
  const QString BuKbn;  // part number, fixed for the screen's life
  bool DebugFlg = false;
  QPointer<TfrmKTTP0040> viewer() const { return viewer_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FirstActivation();
  QWidget* headerBand_;
  QWidget* logoPnl_;
  QLabel* logoImg_;
  QWidget* bottomPnl_;
  QPointer<TfrmKTTP0040> viewer_;
  bool shown_ = false;
};

}  // namespace kt
