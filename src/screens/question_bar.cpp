/*
 * Creates the question bar's widgets under one parent and sets how its step buttons look; each
 * screen places them itself.
 */
#include "screens/question_bar.h"

#include <QComboBox>

#include "screens/question_browser.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGray(0x80, 0x80, 0x80);
}  // namespace

QuestionBar makeQuestionBar(QuestionBrowser* browser, QWidget* bar, const ZoomLogLines& zoomLog, std::string part) {
  QuestionBar q;
  // The zoom images and the ZoomImages object are both children of bar, so they are destroyed
  // together with it.
  q.zoom = new ZoomImages(browser, bar, zoomLog, std::move(part));
  q.printCmb = new QComboBox(bar);
  q.printCmb->setObjectName(QStringLiteral("PrintCmb"));
  q.printCmb->setToolTip(QStringLiteral("問題表示の切り替え"));
  q.backBtn = makeRoundButton(QStringLiteral("BackBtn"), QStringLiteral("<"), QStringLiteral("前へ"), kSilver,
                              Qt::black, bar);
  q.nextBtn = makeRoundButton(QStringLiteral("NextBtn"), QStringLiteral(">"), QStringLiteral("次へ"), kSilver,
                              Qt::black, bar);
  return q;
}

void showStepButtons(const QuestionBar& bar, bool enabled) {
  // Both buttons must be set, as makeQuestionBar does; a default QuestionBar holds null pointers.
  for (TplButton* b : {bar.backBtn, bar.nextBtn}) {
    b->setEnabled(enabled);
    // Colour and enabled state change together, so a disabled button never keeps the silver look.
    b->setColor(enabled ? kSilver : kGray);
  }
}

}  // namespace kt
