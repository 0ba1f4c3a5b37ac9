/*
 * Reads the question page's scrollTop through asynchronous JavaScript into one of two slots,
 * counting the reads not yet answered. A restore asked for while any read is pending is queued and
 * runs when the last answer arrives.
 */
#include "practical/panel/scroll_keeper.h"

#include <QPointer>
#include <QWebEnginePage>

#include "screens/question_browser.h"

namespace kt::practical {

ScrollKeeper::ScrollKeeper(QuestionBrowser* browser, QObject* parent) : QObject(parent), browser_(browser) {}

void ScrollKeeper::save(Slot slot) {
  // Before the page has started, nothing is read or written and the slot keeps its older value.
  if (!browser_->pageStarted()) return;
  ++reads_;
  // The guard makes an answer that arrives after this object is gone do nothing.
  QPointer<ScrollKeeper> self(this);
  int* into = &offsets_[static_cast<int>(slot)];
  browser_->page()->runJavaScript(QStringLiteral("document.scrollingElement ? document.scrollingElement.scrollTop : 0"),
                                  [self, into](const QVariant& v) {
                                    if (!self) return;
                                    *into = v.toInt();
                                    // Queued restores run only when no read is outstanding. With
                                    // two saves pending, a restore waits for both answers.
                                    if (--self->reads_ == 0) {
                                      auto later = std::move(self->afterRead_);
                                      self->afterRead_.clear();
                                      for (auto& f : later) f();
                                    }
                                  });
}

void ScrollKeeper::restore(Slot slot) {
  if (!browser_->pageStarted()) return;
  const int* from = &offsets_[static_cast<int>(slot)];
  // The offset is read through the pointer when put runs, so a queued restore writes the value
  // that the read just delivered.
  auto put = [this, from] {
    browser_->page()->runJavaScript(
        QStringLiteral("if (document.scrollingElement) document.scrollingElement.scrollTop = %1;").arg(*from));
  };
  if (reads_ > 0) afterRead_.push_back(put);
  else put();
}

}  // namespace kt::practical
