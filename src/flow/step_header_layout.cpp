#include "flow/step_header_layout.h"

#include "foundation/numbers.h"

namespace kt {
namespace {

const char* const kDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};

int n(double x) { return static_cast<int>(nearest(x)); }

struct Colouring {
  unsigned circle;
  bool full;
};

Colouring colourOf(StepKind kind, int i, int p, int s) {
  switch (kind) {
    case StepKind::Information:
      return i <= p ? Colouring{kStepBlue, true} : Colouring{kStepGray, false};
    case StepKind::Precautions:
      if (i < p) return {kStepBlue, true};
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

StepHeaderLayout layoutStepHeader(const StepHeaderInput& in, int launcherWidth, int panelTop) {
  StepHeaderLayout out;
  const int parts = in.parts > 0 ? in.parts : 0;
  auto hasPrecautions = [&](int i) {
    return i - 1 < static_cast<int>(in.precautions.size()) && in.precautions[i - 1];
  };
  auto partName = [&](int i) {
    return i - 1 < static_cast<int>(in.partNames.size()) ? in.partNames[i - 1] : std::string();
  };

  int c = 2;
  for (int i = 1; i <= parts; ++i) c += 2 + (hasPrecautions(i) ? 1 : 0);
  out.circleCount = c;
  out.connectorLength = c == 7 ? 127 : c == 8 ? 105 : 140;
  out.gap = n(in.dpi * out.connectorLength / 96.0);
  const int w = in.circle.w, h = in.circle.h;
  const int titleTop = 60 + h;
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
    ci.titleSize = in.titleSize ? in.titleSize(title) : Size2{};
    ci.titleLeft = left + n(w / 2.0) - n(ci.titleSize.w / 2.0);
    ci.titleTop = titleTop;
    out.circles.push_back(ci);
    return out.circles.back();
  };
  auto addConnector = [&](int rightEdge) {
    StepConnector co;
    co.left = rightEdge - 2;
    co.top = m - n(in.connectorHeight / 2.0);
    co.width = out.gap + 4;
    out.connectors.push_back(co);
  };
  // Colours the circle just added and fills the connector leading into it.
  auto colour = [&](StepCircle& ci) {
    const Colouring col = colourOf(ci.kind, ci.part, in.p, in.s);
    ci.colour = col.circle;
    StepConnector& incoming = out.connectors.back();
    incoming.fill = col.full ? incoming.width : 0;
  };

  addCircle(StepKind::Candidate, 0, 50, "会場コードと\r\n受験番号の入力");
  addConnector(50 + w);
  int x = 50 + w;
  for (int i = 1; i <= parts; ++i) {
    const std::string infoTitle =
        (parts > 1 && i == parts) ? "試験情報の確認\r\n（実技再開時のみ）" : "試験情報の\r\n確認と入力";
    colour(addCircle(StepKind::Information, i, x + out.gap, infoTitle));
    x = x + out.gap + w;
    addConnector(x);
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

  out.panelWidth = last.left + w + 50;
  out.panelLeft = n((launcherWidth - out.panelWidth) / 2.0);
  out.panelHeight = out.circles.front().titleTop + out.circles.front().titleSize.h;
  out.bandHeight = panelTop + out.panelHeight;
  return out;
}

}  // namespace kt
