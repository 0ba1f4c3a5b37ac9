#pragma once
// What the two precaution page screens share: the layout around the page view,
// the page count and the current page. KTTP0030 is the launcher's step,
// KTTP0040 the viewer opened again during a knowledge test.
#include <QString>

#include "ui/base_screen.h"

class QLabel;
class QScrollArea;

namespace kt {

class QuestionBrowser;
class TplButton;

class PrecautionPagesScreen : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 806;
  static constexpr int kDesignHeight = 565;

  const QString BuKbn;  // part number, fixed for the screen's life
  int IndexNo = 1;    // current page, from 1
  int MaxIndexNo = 1; // pages counted on show

  QuestionBrowser* pageView() const { return WebBrowser; }

 protected:
  PrecautionPagesScreen(const QString& buKbn, QWidget* parent);

  void resizeEvent(QResizeEvent* e) override;

  void countPages();
  void showCurrentPage();
  void writeLog(const char* action) const;

  QScrollArea* MainScBox = nullptr;
  QWidget* page_ = nullptr;
  QWidget* InputPnl = nullptr;
  QuestionBrowser* WebBrowser = nullptr;
  TplButton* BackBtn = nullptr;
  TplButton* NextBtn = nullptr;
};

}  // namespace kt
