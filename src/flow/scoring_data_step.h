#pragma once
// KTRK0010: runs the tool that unpacks the scoring data before the first
// candidate step, and waits for its report in system/CorrectExample/system.ini
// [Information] status: "1" success, "E" failure, anything else still working.
#include <QString>
#include <functional>

#include "ui/base_screen.h"

class QLabel;
class QTimer;

namespace kt {

class Platform;
class StepHost;
class TplButton;

class TfrmKTRK0010 : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 600;
  static constexpr int kDesignHeight = 150;

  TfrmKTRK0010(StepHost* host, Platform& platform, QWidget* parent = nullptr);

  // What 終了 does; the application ends. Tests replace it.
  std::function<void()> Terminate;

  void CheckTimerTimer();
  void EndBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void showError();

  StepHost* host_;
  Platform& platform_;
  QLabel* RenMesLbl;
  TplButton* EndBtn;
  QTimer* CheckTimer;
  bool started_ = false;
};

// The step screen for the launcher (it embeds and places it).
QWidget* createScoringDataStepScreen(StepHost* host, Platform& platform, QWidget* parent);

// The tool's program file and its report file, relative to the exam folder.
inline constexpr const char* kScoringToolPath = "system/CorrectExample/seitoureisakusei";
inline constexpr const char* kScoringStatusIni = "system/CorrectExample/system.ini";

}  // namespace kt
