/*
 * Works out in plain geometry where the office window goes beside the panel, and how the panel
 * reshapes when the office window is resized. followOfficeWindow copies the panel model and lets
 * adaptPanelToOffice change the copy's bounds or pane sizes. adaptPanelToOffice clamps new bounds
 * through clampPanelBounds, refreshes captions and region, and ends in officeRectangle for the
 * office's new room. followOfficeWindow then compares the copy with the original to decide what to
 * report. No window is touched here; the caller applies the returned OfficeFollow.
 */
#include "practical/office/office_placement.h"

#include <algorithm>

#include "practical/office/office_rules.h"

namespace kt::practical {

namespace {
// Remembered sizes from another arrangement can leave the office less than
// nothing; it never gets more than the work area, nor a negative size.
Rect insideWorkArea(const Rect& r, const Rect& wa) {
  // Left and top are clamped into the work area first, then right and bottom between those edges
  // and the work area's. An edge that would fall before its opposite edge collapses onto it,
  // giving a size of zero.
  const int l = std::clamp(r.left, wa.left, wa.right()), t = std::clamp(r.top, wa.top, wa.bottom());
  const int rr = std::clamp(r.right(), l, wa.right()), b = std::clamp(r.bottom(), t, wa.bottom());
  return Rect::fromEdges(l, t, rr, b);
}
// What the fit changes of the panel.
bool sameGeometry(const PanelWindow& a, const PanelWindow& b) {
  // The fields the fit can change: bounds, pane sizes, captions, region, and the position that
  // followOfficeWindow copies in.
  return a.bounds == b.bounds && a.panes == b.panes && a.region == b.region && a.captions == b.captions &&
         a.positionKbn == b.positionKbn;
}
}  // namespace

std::optional<Rect> officeRectangle(const LayoutState& s, const PanelWindow& p, const DpiSizes& d,
                                    const Rect& wa) {
  // Outside side-by-side mode the office window is not placed at all.
  if (!s.sideBySide()) return std::nullopt;
  const DockModel& m = p.panes;
  const int b = p.border;
  const Arrangement a = s.arrangement;
  // With the panel on the left, Together and LeftRight give the office the full height from the
  // panel's right edge to the work area's right edge.
  if (s.left()) {
    if (a == Arrangement::Together || a == Arrangement::LeftRight) {
      const int x = p.bounds.right();
      return insideWorkArea({x, wa.top, wa.right() - x, wa.height}, wa);
    }
    // The other arrangements start the office after the main pane and one frame width. For
    // example, work area left 0, MainPnl 300 and waku 8 give x 308.
    const int x = m.width(Pane::MainPnl) + wa.left + d.waku;
    // Down to the top of the sample row's splitter, in screen coordinates.
    const int bottom = p.bounds.top + b + m.clientRect(Pane::SubSlr).top;
    return insideWorkArea({x, wa.top, wa.right() - x, bottom - wa.top}, wa);
  }
  // Any position but the two leaves the office window where it is.
  if (s.position != Position::Bottom) return std::nullopt;
  // At the bottom, LeftRight puts the office right of the finished-sample pane and splitter, above
  // the main pane and its frame.
  if (a == Arrangement::LeftRight) {
    const int x = m.width(Pane::ShiagariWakuPnl) + wa.left + m.width(Pane::SubSlr);
    return insideWorkArea({x, wa.top, wa.right() - x, wa.height - m.height(Pane::MainPnl) - d.waku}, wa);
  }
  // Every other arrangement at the bottom gives the office the full width above the panel's top
  // edge.
  return insideWorkArea({wa.left, wa.top, wa.width, p.bounds.top - wa.top}, wa);
}

Rect clampPanelBounds(const PanelWindow& p, Rect r) {
  const TrackLimits& l = p.limits;
  // A maximum of zero or less means no maximum. The minimums are applied last and win when both
  // bind: maxW 400 with minW 500 gives 500.
  if (l.maxW > 0) r.width = std::min(r.width, l.maxW);
  if (l.maxH > 0) r.height = std::min(r.height, l.maxH);
  r.width = std::max(r.width, l.minW);
  r.height = std::max(r.height, l.minH);
  // The position is clamped only for an auto-placed panel: a left edge below minX becomes minX,
  // anything else is capped at maxX.
  if (p.windowAutoFlg) {
    r.left = r.left < p.clamp.minX ? p.clamp.minX : std::min(r.left, p.clamp.maxX);
    r.top = r.top < p.clamp.minY ? p.clamp.minY : std::min(r.top, p.clamp.maxY);
  }
  return r;
}

std::optional<Rect> adaptPanelToOffice(const LayoutState& s, const Rect& R, const DpiSizes& d,
                                           const Rect& wa, PanelWindow& p) {
  DockModel& m = p.panes;
  const int availW = wa.width, availH = wa.height;
  // The room the office leaves in the work area. For example, a width of 1920 with an office 1400
  // wide leaves remW 520.
  const int remW = availW - R.width, remH = availH - R.height;
  // Panel edges measured from the work area's origin.
  const int relLeft = p.bounds.left - wa.left;
  const int relTop = p.bounds.top - wa.top;
  const Arrangement a = s.arrangement;
  Rect nb = p.bounds;
  // Together with whole Off leaves bounds and panes as they are; only captions, region and the
  // office's room are refreshed below.
  if (!(s.whole == Flag::Off && a == Arrangement::Together)) {
    if (s.left()) {
      if (a == Arrangement::Together) {
        // With relLeft 0 and remW 520 the panel becomes 520 wide; when relLeft plus remW falls
        // below mimW, it is held at mimW.
        nb.width = relLeft + remW < d.mimW ? d.mimW : remW - relLeft;
      } else if (a == Arrangement::LeftRight) {
        nb.width = remW - m.width(Pane::MainPnl) - d.waku < d.subW ? m.width(Pane::MainPnl) + d.waku + d.subW
                                                                   : remW - relLeft;
      } else {
        // This arrangement keeps the panel's bounds and resizes its panes instead: the main pane's
        // width and the clear pane's height.
        m.setWidth(Pane::MainPnl, relLeft + remW < d.mimW ? d.mimW : remW - d.waku);
        m.setHeight(Pane::SubClearPnl, availH - R.height + d.waku < d.mimH ? availH - d.waku - d.mimH : R.height);
      }
    } else {
      if (a == Arrangement::Together) {
        // When the room below the office is below the minimum height, the panel keeps mimH at the
        // bottom. Otherwise it starts under the office: work area top 0, height 1040 and office
        // height 700 give top 700, height 340.
        if (remH < d.mimH) {
          nb.top = wa.bottom() - d.mimH + d.sb;
          nb.height = d.mimH;
        } else {
          nb.top = wa.top + R.height;
          nb.height = remH;
        }
      } else if (a == Arrangement::LeftRight) {
        m.setHeight(Pane::MainPnl, relTop + remH < d.mimH ? d.mimH : remH - d.waku);
        m.setWidth(Pane::SubClearPnl, availW - R.width + d.waku < d.mimW ? availW - d.waku - d.mimW : R.width);
      } else {
        // The panel fills the room below the office only when that room, less the main pane and
        // frame, exceeds the three title panes together.
        const int caption = m.height(Pane::ShiagariTitlePnl) + m.height(Pane::ShiagariTPnl) +
                            m.height(Pane::ShiagariBPnl);
        if (remH - m.height(Pane::MainPnl) - d.waku > caption) {
          nb.top = wa.top + R.height;
          nb.height = remH;
        } else {
          nb.height = m.height(Pane::MainPnl) + d.waku + m.height(Pane::ShiagariTitlePnl) +
                      m.height(Pane::ShiagariTPnl) + 2 * d.sb;
          // A shorter panel keeps its bottom edge on the work area's, or a gap would open below it.
          nb.top = wa.bottom() + p.border - nb.height;
        }
      }
    }
    // Every computed bound goes through the same limits and clamp as a move or size by the
    // candidate.
    nb = clampPanelBounds(p, nb);
    // At the bottom a size held by the tracking limits must not lift the panel off the bottom edge.
    if (!s.left() && nb.bottom() < wa.bottom()) nb.top = wa.bottom() - nb.height;
    p.setBounds(nb);
  }
  // Captions and region are rebuilt even when bounds were left alone. The office's room is then
  // taken from the adapted panel.
  p.placeCaptions(d);
  p.region = windowRegion(s, p, d);
  return officeRectangle(s, p, d, wa);
}

std::optional<OfficeFollow> followOfficeWindow(const LayoutState& s, std::string_view sampleView, bool officeClass,
                                               const Rect& office, const PanelWindow& panel, const DpiSizes& d,
                                               const Rect& wa) {
  if (!officeClass || !followsOfficeWindow(s.mode)) return std::nullopt;
  // Working on a copy lets the comparison against the untouched panel tell whether the fit changed
  // anything.
  PanelWindow adapted = panel;
  adapted.positionKbn = s.position;
  const std::optional<Rect> room = adaptPanelToOffice(s, office, d, wa, adapted);
  const bool changed = !sameGeometry(adapted, panel);
  // An unchanged panel with no room for the office also yields nothing.
  if (!changed && (!room || *room == office)) return std::nullopt;
  OfficeFollow fx;
  // fx.panel stays empty when only the office window has to move.
  if (changed) fx.panel = std::move(adapted);
  // Only the WINDOW and PAGE views refit the sample; this is set even when just the office moves.
  fx.refitSample = sampleView == "WINDOW" || sampleView == "PAGE";
  return fx;
}

}  // namespace kt::practical
