#pragma once
// Which question page is on screen and how the display mode, the question
// list and the Back/Next buttons move it. Both question screens drive one of
// these models and only carry out the effects each event returns, so every
// step can be checked without a screen:
//  - ListNavigation: the knowledge test screen, where the selected node of the
//    question list chooses the page;
//  - CounterNavigation: the practical side panel, where two counters do.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/question_list.h"
#include "questions/question_structure.h"

namespace kt {

struct NavigationState {
  DisplayMode mode = DisplayMode::All;
  int selectToiNo = 0;         // question on screen; -1 after a lead-in or to force a redisplay
  int selectSetuNo = 1;        // sub-question on screen; -1 = the question as a whole
  bool midashiFlg = false;     // the part has lead-in pages
  bool midashiPrintFlg = false;  // the lead-in is what is shown
  int midashiPrintNo = 1;      // lead-in page shown in mode "設問別"
  int maxMidashiPrintNo = 0;
  int selectedNode = -1;       // list selection (knowledge test screen only)

  bool operator==(const NavigationState&) const = default;
};

enum class NavButton { Back, Next };

// Shown before the program ends when a part has no display mode or no first page.
inline constexpr std::string_view kExamFilesMissingMessage = "E11試験ファイルが存在しません。";

// What one event asks of the screen, in the order it happened.
struct NavigationEffects {
  bool examFilesMissing = false;      // show "E11試験ファイルが存在しません。" and end the program
  std::vector<PageAddress> pages;     // pages loaded; the last one stays on screen
  std::vector<std::string> logLines;  // operation-log lines of the part
  bool showAnswerPanels = false;      // the answer sheet restacks its panels for the new state
  std::optional<int> answerSheetRow;  // answer sheet scrolled to this row (0 = top)
  std::optional<bool> buttonsEnabled;  // Back/Next enabled (silver) or disabled (grey)
  bool focusList = false;             // the question list takes the focus

  std::optional<PageAddress> lastPage() const {
    return pages.empty() ? std::nullopt : std::optional(pages.back());
  }
};

using PageExistsFn = std::function<bool(const PageAddress&)>;

class NavigationBase {
 public:
  const NavigationState& state() const { return state_; }
  // Puts the model into a given state (a screen restoring itself, tests).
  void setState(const NavigationState& s) { state_ = s; }
  const std::vector<DisplayMode>& modes() const { return modes_; }
  const QuestionStructure& structure() const { return structure_; }

 protected:
  NavigationBase(std::string part, std::vector<DisplayMode> modes, QuestionStructure structure);
  // Start steps shared by both screens: modes, first page, lead-in detection.
  // Returns false when the display cannot start.
  bool startDisplay(DisplayMode initialMode, const PageExistsFn& exists, NavigationEffects& fx);
  void load(NavigationEffects& fx, PageAddress page) { fx.pages.push_back(std::move(page)); }

  std::string part_;
  std::vector<DisplayMode> modes_;
  QuestionStructure structure_;
  NavigationState state_;
};

// Knowledge test screen.
class ListNavigation : public NavigationBase {
 public:
  ListNavigation(std::string part, std::vector<DisplayMode> modes, QuestionStructure structure, QuestionList list);

  const QuestionList& list() const { return list_; }

  // The show sequence: first mode, first page, lead-in, list selection.
  NavigationEffects start(const PageExistsFn& exists = pageExists);
  // PrintCmbSelect.
  NavigationEffects selectMode(DisplayMode mode);
  // The candidate selects node n of the list (QuestionTreeChange when it changes).
  NavigationEffects selectNode(int n);
  // NextBackBtnClick.
  NavigationEffects press(NavButton button);

 private:
  void showSelectedQuestion(NavigationEffects& fx);
  void treeChange(NavigationEffects& fx);
  void select(int n, NavigationEffects& fx);
  void leaveLeadIn(NavigationEffects& fx);

  QuestionList list_;
};

// Practical side panel.
class CounterNavigation : public NavigationBase {
 public:
  CounterNavigation(std::string part, std::vector<DisplayMode> modes, QuestionStructure structure);

  NavigationEffects start(const PageExistsFn& exists = pageExists);
  NavigationEffects selectMode(DisplayMode mode);
  NavigationEffects press(NavButton button);

 private:
  void showCurrentQuestion(NavigationEffects& fx);
};

}  // namespace kt
