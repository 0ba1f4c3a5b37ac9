#pragma once
// The row of numbered circles at the top of the launcher: where every circle,
// title, connector and part bracket goes and how it is coloured, derived from
// the exam folder, the part number p and the display stage s.
#include <functional>
#include <string>
#include <vector>

#include "foundation/colour.h"
#include "foundation/geometry.h"

namespace kt {


enum class StepKind { Candidate, Information, Precautions, Exam, Final };

inline constexpr Colour kStepBlue = bgrFromRgb(0x2F, 0x55, 0x98);
inline constexpr Colour kStepGray = bgrFromRgb(0xBF, 0xBF, 0xBF);
inline constexpr Colour kStepLightOrange = bgrFromRgb(0xF4, 0xB1, 0x83);
inline constexpr Colour kStepOrange = bgrFromRgb(0xFF, 0x66, 0x00);
inline constexpr Colour kStepNavy = bgrFromRgb(0x00, 0x00, 0x80);   // connector fill
inline constexpr Colour kStepSilver = bgrFromRgb(0xC0, 0xC0, 0xC0); // connector track

struct StepHeaderInput {
  int parts = 0;                      // 部数
  std::vector<bool> precautions;      // per part (index 0 = part 1)
  std::vector<std::string> partNames; // 部種名称 per part
  int p = 0;                          // part number ("99" = 99, "0" = 0)
  int s = 0;                          // display stage
  int dpi = 96;
  Size circle;                       // size of the "●" label
  int numberHeight = 0;               // height of the digit label
  int connectorHeight = 4;
  std::function<Size(const std::string&)> titleSize;  // a title sized to its text
  // Width the header band's logo (left) and close image (right) take: the
  // header never covers them.
  int reserveLeft = 0, reserveRight = 0;
};

struct StepCircle {
  StepKind kind;
  int part = 0;  // 0 for the candidate and final circles
  int left = 0, top = 0;
  int numberTop = 0;
  std::string number;  // full-width digit
  std::string title;   // "\r\n" marks the line break
  int titleLeft = 0, titleTop = 0;
  Size titleSize;
  Colour colour = kStepBlue;
};

struct StepConnector {
  int left = 0, top = 0, width = 0;
  int fill = 0;  // 0 = empty, width = full
};

struct PartBracket {
  int part = 0;
  int a = 0, b = 0;  // polyline (a,64)-(a,40)-(b,40)-(b,64)
  std::string name;
  int labelLeft = 0, labelTop = 20, labelWidth = 0;
};

struct StepHeaderLayout {
  int circleCount = 0;  // C
  int connectorLength = 0;  // L at 96 dpi
  int gap = 0;              // g
  int circleWidth = 0;
  std::vector<StepCircle> circles;
  std::vector<StepConnector> connectors;  // connector k follows circle k
  std::vector<PartBracket> brackets;
  int panelWidth = 0, panelHeight = 0;
  int panelLeft = 0;  // for the given launcher width
  bool compressed = false;  // the gaps were narrowed to fit between logo and close image
  int bandHeight = 0; // header band height = panel top + height
};

// Capacity of the header: at most eight circles and two part names.
inline constexpr int kMaxStepCircles = 8;
inline constexpr int kMaxPartNames = 2;

StepHeaderLayout layoutStepHeader(const StepHeaderInput& in, int launcherWidth, int panelTop);

}  // namespace kt
