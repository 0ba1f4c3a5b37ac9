#pragma once
// The proctor's time extension: three small dialogs (KTTP0220 consent,
// KTTP0200 minutes, KTTP0210 confirmation) run by ExtendExamTime. Only
// KTTP0200 writes: setup.ini [試験時間] add of the part, replaced, not added to.
#include <QString>

#include "ui/base_screen.h"

class QLabel;

namespace kt {

class TNumEdit;
class TplButton;

// Title band, white body and frame shared by the three dialogs.
class TimeExtensionDialog : public TfrmKTForm {
  Q_OBJECT
 public:
  TimeExtensionDialog(const QString& buKbn, const QString& name, const QString& title, int width, int height,
                      QWidget* parent);
  const QString BuKbn;  // part number, fixed for the screen's life

 protected:
  // Centred on the primary screen, with the log line of this dialog.
  void showLogged(const char* logLine);
  TplButton* addButton(const QString& name, const QString& caption, int result, bool primary);
  // Buttons from right to left along the bottom edge.
  void placeButtons(std::initializer_list<TplButton*> rightToLeft);
  QLabel* addText(const QString& name, const QString& text, int top, bool red = false);
};

class TfrmKTTP0220 : public TimeExtensionDialog {
  Q_OBJECT
 public:
  explicit TfrmKTTP0220(const QString& buKbn, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TplButton* OkBtn;
  TplButton* CancelBtn;
};

class TfrmKTTP0200 : public TimeExtensionDialog {
  Q_OBJECT
 public:
  explicit TfrmKTTP0200(const QString& buKbn, QWidget* parent = nullptr);
  // "設定" and Enter in TimeNEdt: checks the limit, writes add, closes with OK.
  void OkBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TNumEdit* TimeNEdt;
  TplButton* OkBtn;
  TplButton* CancelBtn;
};

class TfrmKTTP0210 : public TimeExtensionDialog {
  Q_OBJECT
 public:
  // oldAddTime: the part's add before the extension, for the text shown.
  TfrmKTTP0210(const QString& buKbn, int oldAddTime, QWidget* parent = nullptr);
  const int OldAddTime;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLabel* EntyoTimeLbl;
  TplButton* OkBtn;
};

// Runs the three dialogs for the part; true when add changed. owner may be
// nullptr (the application). Callers holding a clock recompute all + add.
bool ExtendExamTime(QWidget* owner, const QString& buKbn);

}  // namespace kt
