#pragma once
// Keeps the question page's scroll offset across a layout change (the pane
// is folded, widened or shown as a preview and back). The page answers a read
// later; a restore asked for meanwhile waits for the answer, so it puts back
// what was read and not what was there before.
#include <QObject>

#include <functional>
#include <vector>

namespace kt {
class QuestionBrowser;
}

namespace kt::practical {

class ScrollKeeper : public QObject {
  Q_OBJECT
 public:
  // Move: around a layout change (MovWBScY). Preview: around the preview (PreWBScY).
  enum class Slot { Move, Preview };
  ScrollKeeper(QuestionBrowser* browser, QObject* parent);

  void save(Slot slot);
  void restore(Slot slot);

 private:
  QuestionBrowser* browser_;
  int offsets_[2] = {0, 0};
  int reads_ = 0;  // reads still under way
  std::vector<std::function<void()>> afterRead_;
};

}  // namespace kt::practical
