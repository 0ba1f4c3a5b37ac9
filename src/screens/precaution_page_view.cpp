/*
 * Shared base of the two precaution page screens. It keeps a design-sized page inside a scroll
 * box, with the title, instructions, the page view and the back and next buttons. Subclasses
 * connect the buttons, and on show they call countPages before showCurrentPage so that IndexNo
 * stays within the page count. Page files, the count and the caption all come from the precaution
 * page helpers, keyed by BuKbn.
 */
#include "screens/precaution_page_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>

#include <string>

#include "foundation/operation_log.h"
#include "screens/question_browser.h"
#include "screens/precaution_pages.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {

PrecautionPagesScreen::PrecautionPagesScreen(const QString& buKbn, QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn) {
  resize(kDesignWidth, kDesignHeight);
  page_ = new QWidget;
  page_->setObjectName(QStringLiteral("MainPage"));
  page_->resize(kDesignWidth, kDesignHeight);
  // The page keeps its 806 × 565 design size while the scroll box follows the screen. A smaller
  // window therefore scrolls instead of squeezing the layout.
  MainScBox = makeScrollBox(QStringLiteral("MainScBox"), this, page_);
  MainScBox->setGeometry(rect());

  const QColor silver(0xC0, 0xC0, 0xC0);
  makePanel(QStringLiteral("Panel2"), silver, page_)->setGeometry(0, 6, kDesignWidth, 2);
  auto* title = makeLabel(QStringLiteral("TitleLbl"), QStringLiteral("注意事項の確認"), 29, page_);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->adjustSize();
  title->move(20, 14);
  auto* line = makePanel(QStringLiteral("TitleLinePnl"), silver, page_);
  // The separator follows the title's width after adjustSize, 17 px to its right, and the
  // instructions start 17 px past the separator.
  line->setGeometry(title->x() + title->width() + 17, 14, 2, 50);
  const int instrLeft = line->x() + line->width() + 17;
  makeLabel(QStringLiteral("MidashiTitle1Lbl"), QStringLiteral("以下の注意事項の内容を確認してください。"), 16, page_)
      ->move(instrLeft, 16);
  makeLabel(QStringLiteral("MidashiTitle2Lbl"), QStringLiteral("その後、[≫]ボタンをクリックしてください。"), 16, page_)
      ->move(instrLeft, 40);
  makePanel(QStringLiteral("Panel3"), silver, page_)->setGeometry(0, 72, kDesignWidth, 2);

  // The page fills the client width (the design's wider view would be cut off).
  InputPnl = new QWidget(page_);
  InputPnl->setObjectName(QStringLiteral("InputPnl"));
  InputPnl->setProperty("ktPanel", true);
  // The page view spans y 80 to 513, so the step buttons go 12 px below it, at y 525.
  InputPnl->setGeometry(0, 80, kDesignWidth, 433);
  WebBrowser = new QuestionBrowser(InputPnl);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  WebBrowser->setGeometry(InputPnl->rect());

  const int buttonTop = InputPnl->y() + InputPnl->height() + 12;
  BackBtn = makeStepButton(QStringLiteral("BackBtn"), QStringLiteral("≪"), QStringLiteral("前へ"), page_);
  BackBtn->move(20, buttonTop);
  NextBtn = makeStepButton(QStringLiteral("NextBtn"), QStringLiteral("≫"), QStringLiteral("次へ"), page_);
  // NextBtn is right-aligned 20 px from the page edge, using the width that makeStepButton gave
  // it.
  NextBtn->move(kDesignWidth - 20 - NextBtn->width(), buttonTop);
}

void PrecautionPagesScreen::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  // The check skips a null scroll box if a resize event arrives before the constructor has created
  // it.
  if (MainScBox) MainScBox->setGeometry(rect());
}

void PrecautionPagesScreen::countPages() {
  // countPrecautionPages returns at least 1, so MaxIndexNo never drops below 1.
  MaxIndexNo = countPrecautionPages(BuKbn.toStdString());
  // Pages removed while the screen was hidden: stay on the last one there is.
  if (IndexNo > MaxIndexNo) IndexNo = MaxIndexNo;
}

void PrecautionPagesScreen::showCurrentPage() {
  const std::string part = BuKbn.toStdString();
  setWindowTitle(QString::fromStdString(precautionCaption(part)));
  // If the page file is missing, the previous page stays on view and only the caption changes.
  if (precautionPageExists(part, IndexNo)) WebBrowser->navigateFile(precautionPageFile(part, IndexNo));
}

void PrecautionPagesScreen::writeLog(const char* action) const {
  // Every entry gets the screen id and title as a prefix and is written for the part to log.txt.
  WriteOperationLog(std::string("KTTP0030：注意事項の確認：") + action, BuKbn.toStdString(), "log.txt");
}

}  // namespace kt
