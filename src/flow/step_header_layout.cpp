/*
 * Computes the geometry and colours of the step header. It lays out a row of numbered circles: the
 * candidate step, then for each part an information circle, an optional precautions circle and an
 * exam circle, then the final step. Connectors join the circles, and each part gets a bracket from
 * the centre of its information circle to the centre of its exam circle. layoutWithGap places
 * everything for one gap. layoutStepHeader starts from the dpi-scaled gap and, if the drawn span
 * does not fit between the reserved areas, lays out again with a smaller gap and without the blank
 * margins.
 */
#include "flow/step_header_layout.h"

#include <algorithm>

#include "foundation/numbers.h"

namespace kt {
namespace {

// The first nine circles get full-width digits; from the tenth on, plain decimal numbers are used.
const char* const kDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};

int n(double x) { return static_cast<int>(nearest(x)); }

struct Colouring {
  Colour circle;
  bool full;
};

// i is the circle's part, p the current part and s the stage. For an exam circle with p 2: part 1
// is blue and full, and part 2 at s 50 is blue and full. Part 2 below s 30 is light orange and
// empty, part 2 at s 40 is orange and full, and part 3 is light orange and empty.
Colouring colourOf(StepKind kind, int i, int p, int s) {
  switch (kind) {
    case StepKind::Information:
      return i <= p ? Colouring{kStepBlue, true} : Colouring{kStepGray, false};
    case StepKind::Precautions:
      if (i < p) return {kStepBlue, true};
      // s 25 colours the current part's precautions blue even though 25 is below 30.
      if (i == p && (s == 25 || s == 50)) return {kStepBlue, true};
      if (i > p || s < 30) return {kStepGray, false};
      return {kStepBlue, true};
    case StepKind::Exam:
      if (i < p) return {kStepBlue, true};
      if (i == p && s == 50) return {kStepBlue, true};
      if (i > p || s < 30) return {kStepLightOrange, false};
      return {kStepOrange, true};
    case StepKind::Final:
      return p == 99 ? Colouring{kStepBlue, true} : Colouring{kStepGray, false};
    default:
      return {kStepBlue, true};
  }
}

}  // namespace

namespace {

StepHeaderLayout layoutWithGap(const StepHeaderInput& in, int launcherWidth, int panelTop, int gapOverride) {
  StepHeaderLayout out;
  // A negative part count is treated as 0. Flags or names missing for a part count as no
  // precautions and an empty name.
  const int parts = in.parts > 0 ? in.parts : 0;
  auto hasPrecautions = [&](int i) {
    return i - 1 < static_cast<int>(in.precautions.size()) && in.precautions[i - 1];
  };
  auto partName = [&](int i) {
    return i - 1 < static_cast<int>(in.partNames.size()) ? in.partNames[i - 1] : std::string();
  };

  int c = 2;
  // The count is 2 for the candidate and final circles, plus 2 or 3 per part. For example, two
  // parts, one with precautions, give 2+3+2 = 7 circles and a connector length of 127.
  for (int i = 1; i <= parts; ++i) c += 2 + (hasPrecautions(i) ? 1 : 0);
  out.circleCount = c;
  out.connectorLength = c == 7 ? 127 : c == 8 ? 105 : 140;
  // The gap is the length scaled to dpi: 140 at 120 dpi gives 175.
  out.gap = gapOverride >= 0 ? gapOverride : n(in.dpi * out.connectorLength / 96.0);
  const int w = in.circle.width, h = in.circle.height;
  out.circleWidth = w;
  const int titleTop = 60 + h;
  // m is the circles' centre line; connectors are centred on it vertically.
  const int m = 60 + n(h / 2.0);

  auto addCircle = [&](StepKind kind, int part, int left, const std::string& title) -> StepCircle& {
    StepCircle ci;
    ci.kind = kind;
    ci.part = part;
    ci.left = left;
    ci.top = 60;
    ci.numberTop = 60 + n((h - in.numberHeight) / 2.0);
    const std::size_t idx = out.circles.size();
    ci.number = idx < 9 ? kDigits[idx] : std::to_string(idx + 1);
    ci.title = title;
    ci.titleSize = in.titleSize ? in.titleSize(title) : Size{};
    ci.titleLeft = left + n(w / 2.0) - n(ci.titleSize.width / 2.0);
    ci.titleTop = titleTop;
    out.circles.push_back(ci);
    return out.circles.back();
  };
  auto addConnector = [&](int rightEdge) {
    StepConnector co;
    // The connector starts 2 pixels inside the left circle and is 4 pixels wider than the gap, so
    // it overlaps both neighbouring circles by 2 pixels.
    co.left = rightEdge - 2;
    co.top = m - n(in.connectorHeight / 2.0);
    co.width = out.gap + 4;
    out.connectors.push_back(co);
  };
  // Colours the circle just added and fills the connector leading into it.
  auto colour = [&](StepCircle& ci) {
    const Colouring col = colourOf(ci.kind, ci.part, in.p, in.s);
    ci.colour = col.circle;
    // Each colour call follows an addConnector, so back() is always the connector leading into
    // this circle.
    StepConnector& incoming = out.connectors.back();
    incoming.fill = col.full ? incoming.width : 0;
  };

  addCircle(StepKind::Candidate, 0, 50, "会場コードと\r\n受験番号の入力");
  addConnector(50 + w);
  int x = 50 + w;
  for (int i = 1; i <= parts; ++i) {
    // When there is more than one part, the last part's information circle gets a different title.
    const std::string infoTitle =
        (parts > 1 && i == parts) ? "試験情報の確認\r\n（実技再開時のみ）" : "試験情報の\r\n確認と入力";
    colour(addCircle(StepKind::Information, i, x + out.gap, infoTitle));
    x = x + out.gap + w;
    addConnector(x);
    // The bracket runs from the centre of the information circle to the centre of the exam circle.
    const int a = x - n(w / 2.0);
    if (hasPrecautions(i)) {
      colour(addCircle(StepKind::Precautions, i, x + out.gap, "注意事項"));
      x = x + out.gap + w;
      addConnector(x);
    }
    colour(addCircle(StepKind::Exam, i, x + out.gap, "試験の実施"));
    x = x + out.gap + w;
    const int b = x - n(w / 2.0);
    addConnector(x);
    PartBracket br;
    br.part = i;
    br.a = a;
    br.b = b;
    br.name = partName(i);
    br.labelLeft = a;
    br.labelWidth = b - a;
    out.brackets.push_back(br);
  }
  StepCircle& last = addCircle(StepKind::Final, 0, x + out.gap, "答案ファイルの作成");
  colour(last);

  // The panel keeps a 50-pixel margin on each side. Its height is the first circle's title bottom,
  // and the band adds panelTop on top of that.
  out.panelWidth = last.left + w + 50;
  out.panelLeft = n((launcherWidth - out.panelWidth) / 2.0);
  out.panelHeight = out.circles.front().titleTop + out.circles.front().titleSize.height;
  out.bandHeight = panelTop + out.panelHeight;
  return out;
}

// Leftmost and rightmost pixel the header draws (its titles may reach past the
// circles; the 50-pixel margins are blank).
std::pair<int, int> contentSpan(const StepHeaderLayout& l) {
  int lo = l.panelWidth, hi = 0;
  for (const StepCircle& c : l.circles) {
    lo = std::min({lo, c.left, c.titleLeft});
    hi = std::max({hi, c.left + l.circleWidth, c.titleLeft + c.titleSize.width});
  }
  return {lo, hi};
}

void shiftX(StepHeaderLayout& l, int dx) {
  for (StepCircle& c : l.circles) {
    c.left += dx;
    c.titleLeft += dx;
  }
  for (StepConnector& c : l.connectors) c.left += dx;
  for (PartBracket& b : l.brackets) {
    b.a += dx;
    b.b += dx;
    b.labelLeft += dx;
  }
}

}  // namespace

StepHeaderLayout layoutStepHeader(const StepHeaderInput& in, int launcherWidth, int panelTop) {
  StepHeaderLayout out = layoutWithGap(in, launcherWidth, panelTop, -1);
  const int freeLeft = in.reserveLeft, freeRight = launcherWidth - in.reserveRight;
  auto fits = [&](const StepHeaderLayout& l) {
    const auto [lo, hi] = contentSpan(l);
    return l.panelLeft + lo >= freeLeft && l.panelLeft + hi <= freeRight;
  };
  if (fits(out) || out.circleCount < 2) return out;
  // Too wide for the band (many parts, a narrow screen or a high dpi): the gaps
  // between the circles shrink until what the header draws fits between logo
  // and close image, centred there; the formula alone would run under them and
  // off both edges of the screen.
  const int room = freeRight - freeLeft;
  const int circles = out.circleCount;
  const auto [lo, hi] = contentSpan(out);
  // fixed is the drawn span without its gaps. For example, with room 1500 and a span of 2000 over
  // 8 circles at gap 200, fixed is 600 and the new gap is (1500-600)/7 = 128, unless that is below
  // the minimum of 8 pixels at 96 dpi.
  const int fixed = (hi - lo) - (circles - 1) * out.gap;
  const int minGap = n(in.dpi * 8 / 96.0);
  const int gap = std::max(minGap, (room - fixed) / (circles - 1));
  // If the minimum gap is no smaller than the current one, the uncompressed layout stays.
  if (gap >= out.gap) return out;
  out = layoutWithGap(in, launcherWidth, panelTop, gap);
  out.compressed = true;
  // The blank margins go: the panel is exactly what it draws.
  const auto [lo2, hi2] = contentSpan(out);
  shiftX(out, -lo2);
  out.panelWidth = hi2 - lo2;
  // The panel is centred in the free area but never starts left of it, so a panel wider than the
  // room starts at freeLeft.
  out.panelLeft = std::max(freeLeft, freeLeft + n((room - out.panelWidth) / 2.0));
  return out;
}

}  // namespace kt
