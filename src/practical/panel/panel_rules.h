#pragma once
// What the side panel decides without a screen: the wheel's scroll direction,
// the layout of the header block's controls and how to follow the window manager.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/geometry.h"
#include "practical/layout/dock_model.h"
#include "practical/layout/dpi_sizes.h"

namespace kt::practical {

// One wheel notch over the question page or the picture: down for a delta of
// 0 or less, up otherwise; in lines (positive: down).
inline int wheelLines(int delta) { return delta > 0 ? -1 : 1; }

// The header block (MidashiPnl) as designed: clock, layout icons and the end
// button, scaled to the display. The end button stays at the right edge.
struct HeaderLayout {
  Rect timeTrack, timeLabel, endBtn, noVisibledBtn;
  Rect leftIcon, bottomIcon, windowIcon, folderIcon, saveIcon, loadIcon;
};
HeaderLayout headerLayout(int headerWidth, const DpiSizes& d);

// The question pane's button row (MondaiBtnTitlePnl), left to right.
struct QuestionButtonRow {
  Rect minus, hundred, plus, printCmb, backBtn, nextBtn;
};
QuestionButtonRow questionButtonRow(const DpiSizes& d);

// A drag of a splitter bar: it resizes its visible neighbour on its docking
// side (the pane it touches there), by the pointer's way since the press.
class SplitterDrag {
 public:
  // None when the splitter has no visible neighbour on that side.
  static std::optional<SplitterDrag> start(const DockModel& m, Pane splitter);
  Pane target() const { return target_; }
  // The neighbour's size for the pointer's way since the press; never below 0.
  int sizeFor(Point delta) const;
  // Gives the neighbour that size: its width when it docks left or right, else its height.
  void resize(DockModel& m, int size) const;

 private:
  SplitterDrag(Pane target, Dock dock, int start) : target_(target), dock_(dock), start_(start) {}
  Pane target_;
  Dock dock_;  // the splitter's
  int start_;  // the neighbour's size at the press
};

// Following the window manager's answers to the panel's geometry requests.
// A look at the window after a change: wait while the answers still come in;
// a place of the manager's own after our request is asked for again a few
// times and then kept (so a manager that insists cannot start a loop); a
// change long after our request came from outside (the candidate or the
// manager moved it) and is taken over.
enum class GeometryAction { Wait, Done, AskAgain, KeepManagers, TakeOutsideChange };

class GeometryWatch {
 public:
  static constexpr int kSettleMs = 250;
  static constexpr int kRetries = 3;

  void requested(bool retry);
  GeometryAction look(bool atLayoutPlace, long long msSinceRequest);
  bool pending() const { return pending_; }

 private:
  bool pending_ = false;
  int retriesLeft_ = 0;
};

}  // namespace kt::practical
