/*
 * Reproduces the side panel's layout for given inputs and prints it as text. runLayout builds the
 * panel at its start-up layout and overlays the caller's keys on the start-up key texts and
 * remembered sizes. It can also read sizes from a layout file, then lays the panel out again and
 * places the office window. reportText writes the resulting bounds, limits, clamp, panes, office
 * window, detached size and region, one item per line.
 */
#include "tools/kt_layout/layout_report.h"

#include <sstream>

#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "practical/office/office_placement.h"

namespace kt::tools {

using namespace kt::practical;

std::optional<std::string> runLayout(const Rect& wa, int dpi, const std::map<std::string, std::string>& keys,
                                     const std::optional<std::string>& layoutFile, bool reposition,
                                     LayoutRun& out) {
  out.dpi = DpiSizes::at(dpi);
  out.workArea = wa;
  out.panel = PanelWindow::created(out.dpi);
  LayoutInputs in;
  in.state = startupState();
  // The first pass creates the panel as it stands at start-up, before any key changes it.
  computeLayout(in, false, true, out.dpi, wa, out.panel);

  // The seven keys as text, the start-up ones where none is given.
  const LayoutState start = in.state;
  std::map<std::string_view, std::string> text{
      {key::kPosition, std::string(keyText(start.position))},
      {key::kQuestion, std::string(openText(start.questionOpen))},
      {key::kSample, std::string(openText(start.sampleOpen))},
      {key::kArrangement, std::string(keyText(start.arrangement))},
      {key::kWhole, std::string(keyText(start.whole))},
      {key::kPreview, std::string(keyText(start.preview))},
      {key::kMode, std::string(keyText(start.mode))}};
  RememberedSizes& z = in.sizes;
  std::map<std::string_view, int*> num{{key::kAmW, &z.amW},  {key::kAmH, &z.amH},  {key::kAsW, &z.asW},
                                       {key::kAsH, &z.asH},  {key::kBfW, &z.bfW},  {key::kBfH, &z.bfH},
                                       {key::kBmW, &z.bmW},  {key::kBmH, &z.bmH},  {key::kBsW, &z.bsW},
                                       {key::kBsH, &z.bsH},  {key::kDetLeft, &in.detached.left},
                                       {key::kDetTop, &in.detached.top}, {key::kDetWidth, &in.detached.width},
                                       {key::kDetHeight, &in.detached.height}};
  // An unknown key returns its error at once, leaving out only partly filled.
  for (const auto& [k, v] : keys) {
    if (auto t = text.find(k); t != text.end()) t->second = v;
    else if (auto n = num.find(k); n != num.end())
      *n->second = toInt32Def(v, k == key::kDetLeft ? kNoDetachedPlacement : 0);
    else return "unknown [画面情報] key: " + k;
  }
  if (layoutFile) {
    // Each of the nine values is 0 when missing or malformed; their order follows the fields of
    // in.file.
    auto l = [&](std::string_view k) { return toInt32Def(iniRead(*layoutFile, "サイズ", k), 0); };
    in.file = {l("SelfLeft"), l("SelfTop"), l("SelfWidth"), l("SelfHeight"), l("MainWidth"),
               l("MainHeight"), l("SubLeft"), l("ZSWidth"), l("ZSHeight")};
  }
  // The final state is parsed from the merged texts, so unset keys keep their start-up values.
  in.state = parseLayoutState([&](std::string_view k) { return text.at(k); });
  const LayoutState& s = in.state;
  out.state = s;
  // The second pass applies the state, and applies the layout file's sizes only when a file was
  // given.
  out.effects = computeLayout(in, layoutFile.has_value(), reposition, out.dpi, wa, out.panel);
  out.office = officeRectangle(s, out.panel, out.dpi, wa);
  return std::nullopt;
}

std::string reportText(const LayoutRun& r) {
  std::ostringstream o;
  const PanelWindow& p = r.panel;
  o << "panel " << p.bounds.left << ' ' << p.bounds.top << ' ' << p.bounds.width << ' ' << p.bounds.height
    << " border " << p.border << '\n';
  o << "limits " << p.limits.minW << ' ' << p.limits.minH << ' ' << p.limits.maxW << ' ' << p.limits.maxH << '\n';
  if (p.windowAutoFlg)
    o << "clamp " << p.clamp.minX << ' ' << p.clamp.maxX << ' ' << p.clamp.minY << ' ' << p.clamp.maxY << '\n';
  else o << "clamp none\n";
  // Every pane is listed, hidden ones included, with its client rectangle.
  for (int i = 0; i < kPaneCount; ++i) {
    const Pane x = static_cast<Pane>(i);
    const Rect c = p.panes.clientRect(x);
    o << "pane " << paneName(x) << ' ' << c.left << ' ' << c.top << ' ' << c.width << ' ' << c.height << ' '
      << (p.panes.shown(x) ? "shown" : "hidden") << '\n';
  }
  if (r.office) o << "office " << r.office->left << ' ' << r.office->top << ' ' << r.office->width << ' '
                  << r.office->height << '\n';
  else o << "office none\n";
  // The detached line appears only when the layout computed a detached size.
  if (const auto& dw = r.effects.detachedSelfSize)
    o << "detached " << dw->left << ' ' << dw->top << ' ' << dw->width << ' ' << dw->height << '\n';
  // Region points follow as x,y pairs, for example "region 0,0 300,0 300,900".
  if (p.region.empty()) o << "region none\n";
  else {
    o << "region";
    for (const Point& q : p.region) o << ' ' << q.x << ',' << q.y;
    o << '\n';
  }
  return o.str();
}

}  // namespace kt::tools
