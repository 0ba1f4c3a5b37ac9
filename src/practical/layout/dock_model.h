#pragma once
// The side panel's named panes as a docking tree. Docking follows the classic
// form library: in each parent, top-docked children first, then bottom, left,
// right and fill; siblings with the same docking are ordered by their current
// position along that axis, then by child order. A docked child never reaches
// outside the room its parent has left (it is shortened instead).
//
// The model is a state: every setter changes it, and what a layout does not
// set stays as the previous layout left it.
#include <array>
#include <string_view>

#include "foundation/geometry.h"

namespace kt::practical {

enum class Dock { None, Top, Bottom, Left, Right, Fill };

enum class Pane : int {
  MainPnl,
  TitlePnl,
  MidashiTopPnl,
  MidashiPnl,
  MondaiWakuPnl,
  MondaiLPnl,
  MondaiTPnl,
  MondaiRPnl,
  MondaiBPnl,
  MondaiPnl,
  MondaiTitlePnl,
  MondaiNaiyoPnl,
  MondaiBtnTitlePnl,
  QuestionBrowser,
  MainClearPnl,
  MSSlr,
  SubPnl,
  ShiagariWakuPnl,
  ShiagariLPnl,
  ShiagariTPnl,
  ShiagariRPnl,
  ShiagariBPnl,
  ShiagariPnl,
  ShiagariTitlePnl,
  ShiagariBtnTitlePnl,
  MihonScBox,
  SubSlr,
  SubClearPnl,
  Count
};
inline constexpr int kPaneCount = static_cast<int>(Pane::Count);
// Parent of a top-level pane: the panel's client area.
inline constexpr Pane kRoot = Pane::Count;

std::string_view paneName(Pane p);

class DockModel {
 public:
  // The panes as designed, sizes scaled to the display density.
  static DockModel designed(int dpi);

  // The panel's client area (window size less the border on each side).
  void setClientSize(Size s);
  Size clientSize() const { return client_; }

  void setDock(Pane p, Dock d);
  void setVisible(Pane p, bool v);
  void setWidth(Pane p, int w);
  void setHeight(Pane p, int h);
  void setLeft(Pane p, int x);
  void setTop(Pane p, int y);

  Dock dock(Pane p) const { return panes_[idx(p)].dock; }
  bool visible(Pane p) const { return panes_[idx(p)].visible; }
  // Visible with every ancestor visible.
  bool shown(Pane p) const;
  Pane parent(Pane p) const { return panes_[idx(p)].parent; }
  // Bounds in the parent's client coordinates.
  Rect rect(Pane p) const;
  // Bounds in the panel's client coordinates.
  Rect clientRect(Pane p) const;
  // The pane's own width and height, as the layouts read them: along the
  // docked axis the size it asked for, even where the room left was smaller.
  int width(Pane p) const;
  int height(Pane p) const;
  int left(Pane p) const { return rect(p).left; }
  int top(Pane p) const { return rect(p).top; }

  // Same docking and visibility, and the same bounds for every pane on screen.
  friend bool operator==(const DockModel& a, const DockModel& b);

 private:
  struct Node {
    Pane parent = kRoot;
    Dock dock = Dock::None;
    bool visible = true;
    Rect rect;   // actual bounds
    Size want;   // requested size; the docked axis may be shortened in rect
  };
  static int idx(Pane p) { return static_cast<int>(p); }
  void flush() const;
  void realign(int parent, Size room) const;
  void touch(Pane p) { dirty_ |= bit(static_cast<int>(panes_[idx(p)].parent)); }
  static unsigned bit(int parentIndex) { return 1u << parentIndex; }

  mutable std::array<Node, kPaneCount> panes_{};
  Size client_{};
  // Parents whose children must be placed again (bit kPaneCount: the client area).
  mutable unsigned dirty_ = ~0u;
};

}  // namespace kt::practical
