/*
 * Lays out a fixed tree of panes by docking: each parent hands its room to its visible children,
 * Top then Bottom then Left then Right taking their wanted height or width off the remaining
 * rectangle, and Fill taking the rest. Setters only record changes and dirty bits; every reader
 * calls flush() first, which realigns dirty parents from the client area down, and a child whose
 * size changed is marked in turn. Rects are relative to the parent.
 */
#include "practical/layout/dock_model.h"

#include <algorithm>
#include <cstdint>

#include "foundation/numbers.h"

namespace kt::practical {

namespace {

constexpr std::array<std::string_view, kPaneCount> kNames = {
    "MainPnl",        "TitlePnl",        "MidashiTopPnl",    "MidashiPnl",          "MondaiWakuPnl",
    "MondaiLPnl",     "MondaiTPnl",      "MondaiRPnl",       "MondaiBPnl",          "MondaiPnl",
    "MondaiTitlePnl", "MondaiNaiyoPnl",  "MondaiBtnTitlePnl", "QuestionBrowser",    "MainClearPnl",
    "MSSlr",          "SubPnl",          "ShiagariWakuPnl",  "ShiagariLPnl",        "ShiagariTPnl",
    "ShiagariRPnl",   "ShiagariBPnl",    "ShiagariPnl",      "ShiagariTitlePnl",    "ShiagariBtnTitlePnl",
    "MihonScBox",     "SubSlr",          "SubClearPnl"};

}  // namespace

std::string_view paneName(Pane p) {
  const int i = static_cast<int>(p);
  // Out-of-range values give the generic name instead of indexing past kNames.
  return i >= 0 && i < kPaneCount ? kNames[i] : std::string_view("Panel");
}

DockModel DockModel::designed(int dpi) {
  DockModel m;
  // Sizes are written at 96 dpi and scaled; a dpi of zero or below is treated as 96.
  auto s = [dpi](int n) { return static_cast<int>(scaleDpi(n, dpi > 0 ? dpi : 96)); };
  // want is the size the pane asks for; rect sits at the origin until the first flush places it.
  auto def = [&](Pane p, Pane parent, Dock d, int w, int h, bool visible = true) {
    Node& n = m.panes_[idx(p)];
    n.parent = parent;
    n.dock = d;
    n.visible = visible;
    n.want = {w, h};
    n.rect = {0, 0, w, h};
  };
  using P = Pane;
  // Child order is declaration order; it breaks ties between siblings.
  def(P::MainPnl, kRoot, Dock::Fill, s(364), s(370));
  def(P::TitlePnl, P::MainPnl, Dock::Top, s(364), s(91));
  def(P::MidashiTopPnl, P::TitlePnl, Dock::Top, s(364), s(26));
  def(P::MidashiPnl, P::TitlePnl, Dock::Fill, s(364), s(65));
  def(P::MondaiWakuPnl, P::MainPnl, Dock::Fill, s(364), s(279));
  def(P::MondaiLPnl, P::MondaiWakuPnl, Dock::Left, s(5), s(279));
  def(P::MondaiTPnl, P::MondaiWakuPnl, Dock::Top, s(364), s(5));
  def(P::MondaiRPnl, P::MondaiWakuPnl, Dock::Right, s(5), s(279));
  def(P::MondaiBPnl, P::MondaiWakuPnl, Dock::Bottom, s(364), s(5));
  def(P::MondaiPnl, P::MondaiWakuPnl, Dock::Fill, s(354), s(269));
  def(P::MondaiTitlePnl, P::MondaiPnl, Dock::Top, s(354), s(26));
  def(P::MondaiNaiyoPnl, P::MondaiPnl, Dock::Fill, s(354), s(243));
  def(P::MondaiBtnTitlePnl, P::MondaiNaiyoPnl, Dock::Top, s(354), s(30));
  def(P::QuestionBrowser, P::MondaiNaiyoPnl, Dock::Fill, s(354), s(213));
  def(P::MainClearPnl, P::MainPnl, Dock::Bottom, s(364), s(50), false);
  def(P::MSSlr, kRoot, Dock::Bottom, s(364), s(3));
  def(P::SubPnl, kRoot, Dock::Bottom, s(364), s(187));
  def(P::ShiagariWakuPnl, P::SubPnl, Dock::Fill, s(364), s(187));
  def(P::ShiagariLPnl, P::ShiagariWakuPnl, Dock::Left, s(5), s(187));
  def(P::ShiagariTPnl, P::ShiagariWakuPnl, Dock::Top, s(364), s(5));
  def(P::ShiagariRPnl, P::ShiagariWakuPnl, Dock::Right, s(5), s(187));
  def(P::ShiagariBPnl, P::ShiagariWakuPnl, Dock::Bottom, s(364), s(5));
  def(P::ShiagariPnl, P::ShiagariWakuPnl, Dock::Fill, s(354), s(177));
  def(P::ShiagariTitlePnl, P::ShiagariPnl, Dock::Top, s(354), s(26));
  def(P::ShiagariBtnTitlePnl, P::ShiagariPnl, Dock::Top, s(354), s(30));
  def(P::MihonScBox, P::ShiagariPnl, Dock::Fill, s(354), s(121));
  def(P::SubSlr, P::SubPnl, Dock::Right, s(3), s(187), false);
  def(P::SubClearPnl, P::SubPnl, Dock::Bottom, s(364), s(50), false);
  m.client_ = {s(364), s(586)};
  // Every bit set, the client area's included, so the first read lays out the whole tree.
  m.dirty_ = ~0u;
  return m;
}

void DockModel::setClientSize(Size s) {
  if (s.width < 0) s.width = 0;
  if (s.height < 0) s.height = 0;
  // An unchanged size marks nothing dirty, so a repeated resize costs no layout; bit kPaneCount
  // below stands for the client area.
  if (s == client_) return;
  client_ = s;
  dirty_ |= bit(kPaneCount);
}

// Docking and positions decide the order of siblings, so the tree is brought
// up to date first: positions are those the last change left, as on screen.
void DockModel::setDock(Pane p, Dock d) {
  flush();
  Node& n = panes_[idx(p)];
  if (n.dock == d) return;
  n.dock = d;
  touch(p);
}

void DockModel::setVisible(Pane p, bool v) {
  Node& n = panes_[idx(p)];
  if (n.visible == v) return;
  n.visible = v;
  touch(p);
}

void DockModel::setWidth(Pane p, int w) {
  Node& n = panes_[idx(p)];
  // Both want and rect take the width so width() reads it back at once; the pane's own bit makes
  // its children realign too.
  n.want.width = w;
  n.rect.width = w;
  touch(p);
  dirty_ |= bit(idx(p));
}

void DockModel::setHeight(Pane p, int h) {
  Node& n = panes_[idx(p)];
  n.want.height = h;
  n.rect.height = h;
  touch(p);
  dirty_ |= bit(idx(p));
}

void DockModel::setLeft(Pane p, int x) {
  // Flushing first keeps a pending layout from overwriting the new left; realign then uses it to
  // order Left-docked siblings, and only a pane docked None keeps it as its position.
  flush();
  panes_[idx(p)].rect.left = x;
  touch(p);
}

void DockModel::setTop(Pane p, int y) {
  flush();
  panes_[idx(p)].rect.top = y;
  touch(p);
}

bool DockModel::shown(Pane p) const {
  // Shown only if the pane and every ancestor up to the root are visible.
  for (Pane q = p; q != kRoot; q = panes_[idx(q)].parent)
    if (!panes_[idx(q)].visible) return false;
  return true;
}

Rect DockModel::rect(Pane p) const {
  flush();
  return panes_[idx(p)].rect;
}

int DockModel::width(Pane p) const {
  flush();
  const Node& n = panes_[idx(p)];
  // Across the docking axis the wanted size is returned, not the clamped rect: a Left pane wanting
  // 300 in a 200-wide parent reads 300 while its rect is 200 wide.
  return n.dock == Dock::Left || n.dock == Dock::Right ? n.want.width : n.rect.width;
}

int DockModel::height(Pane p) const {
  flush();
  const Node& n = panes_[idx(p)];
  return n.dock == Dock::Top || n.dock == Dock::Bottom ? n.want.height : n.rect.height;
}

Rect DockModel::clientRect(Pane p) const {
  flush();
  Rect r = panes_[idx(p)].rect;
  for (Pane q = panes_[idx(p)].parent; q != kRoot; q = panes_[idx(q)].parent) {
    r.left += panes_[idx(q)].rect.left;
    r.top += panes_[idx(q)].rect.top;
  }
  return r;
}

// Parents come before their children in the pane order, so one pass from the
// client area down places every dirty parent after the sizes above it are known.
void DockModel::flush() const {
  if (dirty_ == 0) return;
  // The client area goes first, since its children are the top of the tree.
  if (dirty_ & bit(kPaneCount)) realign(kPaneCount, client_);
  // Realigning may set bits of later panes; children come after parents, so this single pass
  // reaches them, stopping once no bit remains.
  for (int i = 0; i < kPaneCount && dirty_ != 0; ++i)
    if (dirty_ & bit(i)) realign(i, panes_[i].rect.size());
  dirty_ = 0;
}

namespace {
struct Children {
  std::array<std::array<std::int8_t, kPaneCount>, kPaneCount + 1> list{};
  std::array<std::int8_t, kPaneCount + 1> count{};
};
}  // namespace

void DockModel::realign(int parent, Size room) const {
  dirty_ &= ~bit(parent);
  // The tree's shape never changes; its child lists are made once.
  static const Children kids = [] {
    // Only the parents are read, and they do not depend on dpi.
    const DockModel shape = designed(96);
    Children c;
    for (int i = 0; i < kPaneCount; ++i) {
      const int par = static_cast<int>(shape.panes_[i].parent);
      // Row kPaneCount holds the client area's children, the row flush() asks for as the root.
      c.list[par][c.count[par]++] = static_cast<std::int8_t>(i);
    }
    return c;
  }();
  const auto& list = kids.list[parent];
  const int count = kids.count[parent];

  if (count == 0) return;

  // The free rectangle, shrunk from its sides as docked children take room; negative room counts
  // as 0.
  int x0 = 0, y0 = 0, x1 = std::max(0, room.width), y1 = std::max(0, room.height);
  Size before[kPaneCount];
  // Visible children by docking, in child order.
  int byDock[6][kPaneCount];
  int nDock[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < count; ++k) {
    const Node& c = panes_[list[k]];
    before[k] = c.rect.size();
    if (c.visible) {
      const int d = static_cast<int>(c.dock);
      byDock[d][nDock[d]++] = list[k];
    }
  }
  auto place = [&](Dock d) {
    int* order = byDock[static_cast<int>(d)];
    const int n = nDock[static_cast<int>(d)];
    if (n == 0) return;
    // Outermost first: smallest top/left, largest bottom/right; ties in child order.
    auto key = [&](int i) {
      const Rect& r = panes_[i].rect;
      switch (d) {
        case Dock::Top: return r.top;
        case Dock::Bottom: return -r.bottom();
        case Dock::Left: return r.left;
        case Dock::Right: return -r.right();
        default: return 0;
      }
    };
    for (int a = 1; a < n; ++a)  // insertion sort: stable, and the lists are tiny
      for (int b = a; b > 0 && key(order[b]) < key(order[b - 1]); --b) std::swap(order[b], order[b - 1]);
    for (int k = 0; k < n; ++k) {
      Node& c = panes_[order[k]];
      switch (d) {
        case Dock::Top: {
          // Clamped to the room left, so a later pane can get less: two Top panes wanting 60 and
          // 50 in 100 rows get 60 and 40.
          const int h = std::clamp(c.want.height, 0, y1 - y0);
          c.rect = {x0, y0, x1 - x0, h};
          y0 += h;
          break;
        }
        case Dock::Bottom: {
          const int h = std::clamp(c.want.height, 0, y1 - y0);
          c.rect = {x0, y1 - h, x1 - x0, h};
          y1 -= h;
          break;
        }
        case Dock::Left: {
          const int w = std::clamp(c.want.width, 0, x1 - x0);
          c.rect = {x0, y0, w, y1 - y0};
          x0 += w;
          break;
        }
        case Dock::Right: {
          const int w = std::clamp(c.want.width, 0, x1 - x0);
          c.rect = {x1 - w, y0, w, y1 - y0};
          x1 -= w;
          break;
        }
        case Dock::Fill:
          // Fill takes all that remains without shrinking it, so two Fill siblings get the same
          // rect.
          c.rect = {x0, y0, x1 - x0, y1 - y0};
          break;
        case Dock::None:
          break;
      }
      // The axis the docking decides becomes the pane's own size.
      if (d == Dock::Top || d == Dock::Bottom) c.want.width = c.rect.width;
      if (d == Dock::Left || d == Dock::Right) c.want.height = c.rect.height;
      if (d == Dock::Fill) c.want = c.rect.size();
    }
  };
  // Top and Bottom take full-width strips first, so Left and Right panes get only the height
  // between them.
  place(Dock::Top);
  place(Dock::Bottom);
  place(Dock::Left);
  place(Dock::Right);
  place(Dock::Fill);
  for (int k = 0; k < count; ++k) {
    Node& c = panes_[list[k]];
    // A pane docked None is never placed: it keeps its position and takes its wanted size, at
    // least 0.
    if (c.dock == Dock::None) c.rect = {c.rect.left, c.rect.top, std::max(0, c.want.width), std::max(0, c.want.height)};
    // A pane whose size changed lays out its own children again.
    if (!(c.rect.size() == before[k])) dirty_ |= bit(list[k]);
  }
}

bool operator==(const DockModel& a, const DockModel& b) {
  // Compares laid-out results; rects of panes not shown are skipped and wanted sizes are not
  // compared.
  a.flush();
  b.flush();
  if (!(a.client_ == b.client_)) return false;
  for (int i = 0; i < kPaneCount; ++i) {
    const auto &x = a.panes_[i], &y = b.panes_[i];
    if (x.dock != y.dock || x.visible != y.visible) return false;
    if (a.shown(static_cast<Pane>(i)) && !(x.rect == y.rect)) return false;
  }
  return true;
}

}  // namespace kt::practical
