#pragma once
// The candidate's layout commands as plain steps: the INI writes in their
// order, the layout applies with their arguments, pane sizes to set and the
// effects the screen carries out (office window, question scroll, detached
// window, hook, preview timer). A command is decided from the keys read at its
// start and the current geometry; runSteps carries the steps out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "practical/layout/layout_engine.h"

namespace kt::practical {

enum class Effect {
  ArrangeOfficeWindow,
  SaveQuestionScroll,      // into MovWBScY
  RestoreQuestionScroll,   // from MovWBScY
  SavePreviewScroll,       // into PreWBScY
  RestorePreviewScroll,    // from PreWBScY
  DetachedSetSelfPosition,
  DetachedSetDrawZSImage,
  HookStart,               // DllMoveSizeStart
  HookStop,                // DllMoveSizeStop
  SetWindowAutoFlg,
  ClearWindowAutoFlg,
  StartPreviewTimer,
  StopPreviewTimer,
  ForceForeground,
  SystemMoveDrag,          // the title bar dragged by the window manager (_NET_WM_MOVERESIZE); later steps wait for its end
  SetResizeFlg,
  ClearResizeFlg,
  ApplyWindowRegion,
  RefitSample,
  RepaintSplitter,
  SplitterDefault,         // the splitter resizes as it would by itself
};
std::string_view effectName(Effect e);

struct Step {
  enum class Kind { Log, Write, Copy, Apply, SetPaneWidth, SetPaneHeight, SetPanelBounds, Do };
  Kind kind = Kind::Do;
  IniFile file = IniFile::Setup;
  std::string section, key, value;  // Write and Copy (to); Log uses value
  IniFile fromFile = IniFile::Setup;
  std::string fromSection, fromKey;  // Copy: the key whose text is copied as it stands
  bool fromLayoutFile = false, reposition = true;  // Apply
  Pane pane = Pane::MainPnl;
  int size = 0;                     // SetPaneWidth / SetPaneHeight
  Rect bounds;                      // SetPanelBounds
  Effect effect = Effect::ArrangeOfficeWindow;
};
using Steps = std::vector<Step>;

// What a command decides from: [画面情報] as read at its start, the panel as it is.
struct CommandContext {
  LayoutState state;
  // 格納前メイン横幅 and 格納前メイン縦幅 (empty or malformed: 0).
  int bmW = 0, bmH = 0;
  const PanelWindow* panel = nullptr;
  DpiSizes d;
  Rect workArea;
  // Right edges (left + width) of the 100 % buttons in their rows, from the screen.
  int mondai100Right = 0;
  int shiagari100Right = 0;
};

CommandContext readCommandContext(const KeySource& keys, const PanelWindow& panel, const DpiSizes& d,
                                  const Rect& workArea);
CommandContext readCommandContext(std::string_view part, const PanelWindow& panel, const DpiSizes& d,
                                  const Rect& workArea);

// Start-up: every start begins in the recommended left, side-by-side layout.
Steps startupLayout();

Steps leftIconClick(const CommandContext& c);
Steps bottomIconClick(const CommandContext& c);
Steps questionIconClick(const CommandContext& c);
Steps sampleIconClick(const CommandContext& c);
Steps detachClick(const CommandContext& c);
Steps leftRightClick(const CommandContext& c);  // TateImg
Steps topBottomClick(const CommandContext& c);  // YokoImg
Steps foldClick(const CommandContext& c);       // PrintImg
Steps modeSwitchClick(const CommandContext& c); // WindowImg
Steps titleClick(const CommandContext& c);
Steps titleMouseDown(const CommandContext& c);
Steps previewStart(const CommandContext& c, bool previewTimerRunning);
// PreviewTimer tick; cursor in screen coordinates.
Steps previewTick(const CommandContext& c, Point cursor, bool resizeFlg);
// The area a preview stays open for, in screen coordinates.
Rect previewHotArea(const CommandContext& c);
Steps splitterDragSteps(const CommandContext& c, Pane splitter, int newSize);
Steps splitterReleased(const CommandContext& c);
Steps panelResized(const CommandContext& c, std::string_view sampleFitMode);

// The detached window's GetSelfSize.
struct DetachedSize {
  Rect window;
  Size pane;
};
// Save copies the seven keys into layout.ini [条件] and load copies them back,
// their text as it stands.
Steps saveLayoutSteps(const CommandContext& c, const DetachedSize& detached);
Steps loadLayoutSteps();

struct StepOutcome {
  std::vector<Effect> effects;
  std::vector<LayoutEffects> layouts;  // one per apply, in order
  std::vector<std::string> logLines;
};
// Carries the steps out: writes through the INI store of the part, applies the
// layout (reading it fresh), sets pane sizes; the effects are returned in order.
StepOutcome runSteps(const KeySource& keys, const Steps& steps, PanelWindow& panel, const DpiSizes& d,
                     const Rect& workArea);
StepOutcome runSteps(std::string_view part, const Steps& steps, PanelWindow& panel, const DpiSizes& d,
                     const Rect& workArea);

}  // namespace kt::practical
