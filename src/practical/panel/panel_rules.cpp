/*
 * Pure placement and state rules for the side panel. headerLayout and questionButtonRow place
 * controls from designed pixel values scaled to the display's dpi. GeometryWatch keeps whether a
 * geometry request is pending and how many retries remain, and each look at the window turns that
 * into an action. SplitterDrag finds the pane a splitter sizes and turns the pointer's travel into
 * that pane's new size in the DockModel.
 */
#include "practical/panel/panel_rules.h"

#include <algorithm>

#include "foundation/numbers.h"

namespace kt::practical {

HeaderLayout headerLayout(int headerWidth, const DpiSizes& d) {
  auto s = [&](int n) { return scaleDpi(n, d.dpi); };
  HeaderLayout h;
  h.timeTrack = {s(8), s(6), s(129), s(24)};
  h.timeLabel = {h.timeTrack.right() + s(6), s(6), s(96), s(24)};
  // Anchored to the right: the left edge is the header width less the button and an 8 margin, both
  // scaled, so the button follows the width.
  h.endBtn = {headerWidth - s(83) - s(8), s(5), s(83), s(26)};
  // Never seen: it only takes the focus away from the end button.
  h.noVisibledBtn = {h.endBtn.left, -500, h.endBtn.width, h.endBtn.height};
  // The six icons sit in one row, each step one icon24 plus a scaled 6 gap.
  const int top = s(36), step = d.icon24 + s(6);
  h.leftIcon = {s(8), top, d.icon24, d.icon24};
  h.bottomIcon = {h.leftIcon.left + step, top, d.icon24, d.icon24};
  h.windowIcon = {h.bottomIcon.left + step, top, d.icon24, d.icon24};
  h.folderIcon = {h.windowIcon.left + step, top, d.icon24, d.icon24};
  h.saveIcon = {h.folderIcon.left + step, top, d.icon24, d.icon24};
  h.loadIcon = {h.saveIcon.left + step, top, d.icon24, d.icon24};
  return h;
}

QuestionButtonRow questionButtonRow(const DpiSizes& d) {
  auto s = [&](int n) { return scaleDpi(n, d.dpi); };
  QuestionButtonRow r;
  // Centres the icons in a 30-high row: where s(30) is 30 and icon20 is 20, the top is 5.
  const int iconTop = (s(30) - d.icon20) / 2;
  r.minus = {s(5), iconTop, d.icon20, d.icon20};
  r.hundred = {r.minus.right() + s(3), iconTop, d.icon28, d.icon20};
  r.plus = {r.hundred.right() + s(3), iconTop, d.icon20, d.icon20};
  r.printCmb = {r.plus.right() + s(8), s(3), s(90), s(24)};
  r.backBtn = {r.printCmb.right() + s(8), s(3), s(32), s(24)};
  r.nextBtn = {r.backBtn.right() + s(4), s(3), s(32), s(24)};
  return r;
}

void GeometryWatch::requested(bool retry) {
  // Only a fresh request refills the retries; a retry spends from what is left.
  if (!retry) retriesLeft_ = kRetries;
  pending_ = true;
}

GeometryAction GeometryWatch::look(bool atLayoutPlace, long long msSinceRequest) {
  // Trace: a request, then a look at 50 ms waits; at 260 ms off place it asks again, three times,
  // then keeps the manager's geometry.
  if (pending_ && msSinceRequest < kSettleMs) return GeometryAction::Wait;
  if (atLayoutPlace) {
    pending_ = false;
    return GeometryAction::Done;
  }
  // Off place with no request pending: the change came from outside.
  if (!pending_) return GeometryAction::TakeOutsideChange;
  if (retriesLeft_ > 0) {
    --retriesLeft_;
    return GeometryAction::AskAgain;
  }
  pending_ = false;
  return GeometryAction::KeepManagers;
}

namespace {
bool across(Dock d) { return d == Dock::Left || d == Dock::Right; }
}  // namespace

std::optional<SplitterDrag> SplitterDrag::start(const DockModel& m, Pane splitter) {
  const Rect r = m.rect(splitter);
  const Dock dk = m.dock(splitter);
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    // Only visible panes with the same parent, other than the splitter itself, can be its
    // neighbour.
    if (p == splitter || m.parent(p) != m.parent(splitter) || !m.visible(p)) continue;
    const Rect o = m.rect(p);
    // The neighbour is the pane whose facing edge touches the splitter's edge on its docking side;
    // the first match in pane order is taken.
    if ((dk == Dock::Bottom && o.top == r.bottom()) || (dk == Dock::Top && o.bottom() == r.top) ||
        (dk == Dock::Left && o.right() == r.left) || (dk == Dock::Right && o.left == r.right()))
      return SplitterDrag(p, dk, across(dk) ? m.width(p) : m.height(p));
  }
  return std::nullopt;
}

int SplitterDrag::sizeFor(Point delta) const {
  int size = start_;
  switch (dock_) {
    // A bottom splitter grows its pane when dragged up: start 200 and delta.y of -30 give 230.
    case Dock::Bottom: size = start_ - delta.y; break;
    case Dock::Top: size = start_ + delta.y; break;
    case Dock::Left: size = start_ + delta.x; break;
    case Dock::Right: size = start_ - delta.x; break;
    default: break;
  }
  return std::max(0, size);
}

void SplitterDrag::resize(DockModel& m, int size) const {
  // Left and right docks size by width, every other dock by height.
  if (across(m.dock(target_))) m.setWidth(target_, size);
  else m.setHeight(target_, size);
}

}  // namespace kt::practical
