#pragma once
// The bar over the question page that both test screens show: the zoom
// images, the display-mode box and the back and next buttons. Each screen
// places them in its own way.
#include <string>

class QComboBox;
class QWidget;

namespace kt {

class QuestionBrowser;
class TplButton;
class ZoomImages;
struct ZoomLogLines;

struct QuestionBar {
  ZoomImages* zoom = nullptr;
  QComboBox* printCmb = nullptr;
  TplButton* backBtn = nullptr;
  TplButton* nextBtn = nullptr;
};
QuestionBar makeQuestionBar(QuestionBrowser* browser, QWidget* bar, const ZoomLogLines& zoomLog, std::string part);

// The back and next buttons as the navigation leaves them: silver when a step
// is possible, grey and disabled when not.
void showStepButtons(const QuestionBar& bar, bool enabled);

}  // namespace kt
