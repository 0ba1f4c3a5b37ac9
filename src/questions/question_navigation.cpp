/*
 * Implements both navigation models as state machines. Each public event changes NavigationState
 * and records in a fresh NavigationEffects what the screen must do. The shared startDisplay checks
 * the first page and arms the lead-in. ListNavigation then takes pages from the selected list node
 * through select, treeChange and showSelectedQuestion. CounterNavigation instead moves
 * selectToiNo/selectSetuNo itself and redraws through showCurrentQuestion. Setting both counters
 * to -1 marks the lead-in or forces the next page to load.
 */
#include "questions/question_navigation.h"

#include <algorithm>
#include <utility>

namespace kt {

NavigationBase::NavigationBase(std::string part, std::vector<DisplayMode> modes, QuestionStructure structure)
    : part_(std::move(part)), modes_(std::move(modes)), structure_(std::move(structure)) {}

bool NavigationBase::startDisplay(DisplayMode initialMode, const PageExistsFn& exists, NavigationEffects& fx) {
  state_.mode = initialMode;
  // Back/Next are disabled only in mode 全問, and press ignores both buttons in that mode.
  fx.buttonsEnabled = initialMode != DisplayMode::All;
  // When the first page is missing, the lead-in fields are left untouched.
  if (!exists(firstPageAddress(part_, initialMode))) {
    fx.examFilesMissing = true;
    return false;
  }
  state_.midashiPrintNo = 1;
  state_.maxMidashiPrintNo = structure_.maxMidashiPrintNo;
  // Any lead-in page makes the display open on the lead-in. For example, with three lead-in pages
  // both flags are true and page 1 is shown first.
  state_.midashiFlg = state_.midashiPrintFlg = structure_.maxMidashiPrintNo > 0;
  return true;
}

// --- knowledge test screen ---------------------------------------------------

ListNavigation::ListNavigation(std::string part, std::vector<DisplayMode> modes, QuestionStructure structure,
                               QuestionList list)
    : NavigationBase(std::move(part), std::move(modes), std::move(structure)), list_(std::move(list)) {
  // No question is numbered 0, so the first 設問別 display never matches the counters and always
  // loads a page.
  state_.selectToiNo = 0;
  state_.selectSetuNo = 1;
}

NavigationEffects ListNavigation::start(const PageExistsFn& exists) {
  NavigationEffects fx;
  if (modes_.empty()) {
    fx.examFilesMissing = true;
    return fx;
  }
  // The list screen opens in the first configured mode, whereas CounterNavigation::start takes the
  // last one.
  if (!startDisplay(modes_.front(), exists, fx)) return fx;
  load(fx, firstPageAddress(part_, state_.mode));
  fx.focusList = true;
  // Selecting the second node first makes selecting the first one a change.
  if (list_.size() > 1) select(1, fx);
  if (list_.size() > 0) select(0, fx);
  return fx;
}

void ListNavigation::showSelectedQuestion(NavigationEffects& fx) {
  const int n = state_.selectedNode;
  if (n < 0 || n >= list_.size()) return;
  auto [i, j] = list_.target(n);
  NavigationState& s = state_;
  switch (s.mode) {
    case DisplayMode::BySubQuestion:
      if (s.midashiPrintFlg) {
        load(fx, midashiPageAddress(part_, s.midashiPrintNo));
        // Clearing the counters makes the first question shown after the lead-in differ from them,
        // so it loads.
        s.selectToiNo = s.selectSetuNo = -1;
      } else {
        // The question node of the question on screen keeps its sub-question.
        if (i == s.selectToiNo && j == -1) j = s.selectSetuNo;
        // Reselecting the sub-question already on screen loads nothing.
        if (i != s.selectToiNo || j != s.selectSetuNo) {
          load(fx, setsumonPageAddress(part_, i, j));
          s.selectToiNo = i;
          s.selectSetuNo = j;
          fx.showAnswerPanels = true;
        }
      }
      break;
    case DisplayMode::ByQuestion:
      if (s.midashiPrintFlg) {
        load(fx, midashiAllPageAddress(part_));
        s.selectToiNo = s.selectSetuNo = -1;
      } else {
        load(fx, mondaiPageAddress(part_, i, j));
        const bool otherQuestion = i != s.selectToiNo;
        s.selectToiNo = i;
        s.selectSetuNo = j;
        // The page always reloads so that its anchor moves, but the answer panels restack only
        // when the question changes.
        if (otherQuestion) fx.showAnswerPanels = true;
      }
      break;
    case DisplayMode::All:
      load(fx, allPageAddress(part_, i, j, s.midashiPrintFlg));
      s.selectToiNo = i;
      s.selectSetuNo = j;
      break;
  }
  // Every display resets the answer sheet to the top; treeChange then replaces the row in mode 全問.
  fx.answerSheetRow = 0;
}

void ListNavigation::treeChange(NavigationEffects& fx) {
  showSelectedQuestion(fx);
  if (state_.mode == DisplayMode::All && state_.selectedNode >= 0) {
    fx.answerSheetRow = list_.answerSheetRow(state_.selectedNode);
  }
}

void ListNavigation::select(int n, NavigationEffects& fx) {
  // An out-of-range or unchanged selection does nothing, so no page loads.
  if (n < 0 || n >= list_.size() || n == state_.selectedNode) return;
  state_.selectedNode = n;
  treeChange(fx);
}

void ListNavigation::leaveLeadIn(NavigationEffects& fx) {
  state_.midashiPrintFlg = false;
  // With an empty list the lead-in flag is still cleared, but no page loads.
  if (list_.size() == 0) return;
  // Run the change once whether or not the first node was already selected.
  if (state_.selectedNode == 0) treeChange(fx);
  else select(0, fx);
}

NavigationEffects ListNavigation::selectNode(int n) {
  NavigationEffects fx;
  select(n, fx);
  return fx;
}

NavigationEffects ListNavigation::selectMode(DisplayMode mode) {
  NavigationEffects fx;
  NavigationState& s = state_;
  s.mode = mode;
  // Entering 全問 when the part has lead-in pages restarts at lead-in page 1.
  if (mode == DisplayMode::All && s.midashiFlg) {
    s.midashiPrintFlg = true;
    s.midashiPrintNo = 1;
  }
  // Clearing both counters forces showSelectedQuestion to load a page even when the selected node
  // is unchanged.
  s.selectToiNo = s.selectSetuNo = -1;
  fx.answerSheetRow = 0;
  switch (mode) {
    case DisplayMode::BySubQuestion:
      fx.logLines.push_back("KTMainT：知識試験：設問表示を選択");
      showSelectedQuestion(fx);
      fx.buttonsEnabled = true;
      break;
    case DisplayMode::ByQuestion:
      fx.logLines.push_back("KTMainT：知識試験：問題表示を選択");
      showSelectedQuestion(fx);
      fx.buttonsEnabled = true;
      break;
    case DisplayMode::All:
      fx.logLines.push_back("KTMainT：知識試験：全問表示を選択");
      // select(0) ignores an unchanged selection, so when node 0 is already selected it is shown
      // directly.
      if (s.selectedNode == 0) showSelectedQuestion(fx);
      else select(0, fx);
      fx.showAnswerPanels = true;
      fx.buttonsEnabled = false;
      break;
  }
  return fx;
}

NavigationEffects ListNavigation::press(NavButton button) {
  NavigationEffects fx;
  NavigationState& s = state_;
  const bool back = button == NavButton::Back;
  const int sel = s.selectedNode;
  switch (s.mode) {
    case DisplayMode::All:
      break;  // both buttons are disabled in this mode
    case DisplayMode::ByQuestion: {
      fx.logLines.push_back(back ? "KTMainT：知識試験：問題別表示：前へボタン押下"
                                 : "KTMainT：知識試験：問題別表示：次へボタン押下");
      fx.focusList = true;
      // In the grouped layout a selected sub-question steps by its question node; a top-level node
      // steps by itself.
      const int node = list_.parent(sel) >= 0 ? list_.parent(sel) : sel;
      if (back) {
        // At the first node, Back falls into the lead-in when the part has one; in this mode that
        // is the whole lead-in page. Otherwise nothing happens.
        if (list_.prevSibling(node) >= 0) {
          select(list_.prevSibling(node), fx);
        } else if (s.midashiFlg) {
          s.midashiPrintFlg = true;
          showSelectedQuestion(fx);
        }
      } else {
        // Next from the lead-in goes to node 0 instead of to a sibling.
        if (s.midashiPrintFlg) leaveLeadIn(fx);
        else if (list_.nextSibling(node) >= 0) select(list_.nextSibling(node), fx);
      }
      break;
    }
    case DisplayMode::BySubQuestion: {
      fx.logLines.push_back(back ? "KTMainT：知識試験：設問別表示：前へボタン押下"
                                 : "KTMainT：知識試験：設問別表示：次へボタン押下");
      fx.focusList = true;
      int node = sel;
      // A question node with sub-questions moves as its first sub-question; a question node
      // without any moves as itself.
      if (list_.isQuestionNode(sel) && list_.firstChild(sel) >= 0) node = list_.firstChild(sel);
      // question is -1 in the flat layout or for a childless question node.
      // prevSibling/nextSibling of -1 give -1, so the cross-question branches are skipped.
      const int question = list_.parent(node);
      if (back) {
        const int prevQuestion = list_.prevSibling(question);
        if (list_.prevSibling(node) >= 0) {
          select(list_.prevSibling(node), fx);
        } else if (question >= 0 && prevQuestion >= 0) {
          // A question without sub-questions is shown as itself.
          select(list_.lastChild(prevQuestion) >= 0 ? list_.lastChild(prevQuestion) : prevQuestion, fx);
        } else if (s.midashiFlg) {
          // Entering the lead-in from the questions starts at its last page. Inside the lead-in,
          // Back steps down but stops at page 1.
          if (!s.midashiPrintFlg) s.midashiPrintNo = s.maxMidashiPrintNo;
          else if (s.midashiPrintNo > 1) --s.midashiPrintNo;
          s.midashiPrintFlg = true;
          showSelectedQuestion(fx);
        }
      } else {
        const int nextQuestion = list_.nextSibling(question);
        if (s.midashiPrintFlg) {
          // Next walks the lead-in pages up to maxMidashiPrintNo, then leaves the lead-in for node
          // 0.
          if (s.midashiPrintNo < s.maxMidashiPrintNo) {
            ++s.midashiPrintNo;
            showSelectedQuestion(fx);
          } else {
            leaveLeadIn(fx);
          }
        } else if (list_.nextSibling(node) >= 0) {
          select(list_.nextSibling(node), fx);
        } else if (question >= 0 && nextQuestion >= 0) {
          select(list_.firstChild(nextQuestion) >= 0 ? list_.firstChild(nextQuestion) : nextQuestion, fx);
        }
      }
      break;
    }
  }
  return fx;
}

// --- practical side panel ----------------------------------------------------

CounterNavigation::CounterNavigation(std::string part, std::vector<DisplayMode> modes, QuestionStructure structure)
    : NavigationBase(std::move(part), std::move(modes), std::move(structure)) {
  state_.selectToiNo = 1;
  state_.selectSetuNo = 1;
}

NavigationEffects CounterNavigation::start(const PageExistsFn& exists) {
  NavigationEffects fx;
  if (modes_.empty()) {
    fx.examFilesMissing = true;
    return fx;
  }
  // Modes are read in the order 全問, 問題別, 設問別, so the panel opens in the last enabled one. For
  // example, it opens in 設問別 when all three are enabled.
  if (!startDisplay(modes_.back(), exists, fx)) return fx;
  showCurrentQuestion(fx);
  return fx;
}

void CounterNavigation::showCurrentQuestion(NavigationEffects& fx) {
  NavigationState& s = state_;
  switch (s.mode) {
    case DisplayMode::BySubQuestion:
      // In the lead-in both counters become -1, which routes later Back presses to the lead-in
      // branches.
      if (s.midashiPrintFlg) {
        load(fx, midashiPageAddress(part_, s.midashiPrintNo));
        s.selectToiNo = s.selectSetuNo = -1;
      } else {
        load(fx, setsumonPageAddress(part_, s.selectToiNo, s.selectSetuNo));
      }
      break;
    case DisplayMode::ByQuestion:
      if (s.midashiPrintFlg) {
        load(fx, midashiAllPageAddress(part_));
        s.selectToiNo = s.selectSetuNo = -1;
      } else {
        load(fx, mondaiPageAddress(part_, s.selectToiNo, s.selectSetuNo));
      }
      break;
    case DisplayMode::All:
      // While the lead-in is shown, the anchor points at it whatever the counters hold.
      load(fx, allPageAddress(part_, s.selectToiNo, s.selectSetuNo, s.midashiPrintFlg));
      break;
  }
}

NavigationEffects CounterNavigation::selectMode(DisplayMode mode) {
  NavigationEffects fx;
  NavigationState& s = state_;
  s.mode = mode;
  if (mode == DisplayMode::All && s.midashiFlg) {
    s.midashiPrintFlg = true;
    s.midashiPrintNo = 1;
  }
  fx.logLines.push_back("KTMainZ：問題選択コンボボックスを変更＞" + std::string(displayModeText(mode)));
  switch (mode) {
    case DisplayMode::BySubQuestion:
      // A question set to -1 by the lead-in or by 全問 restarts at question 1. Otherwise the
      // question is kept and the sub-question resets to 1.
      if (s.selectToiNo == -1) s.selectToiNo = 1;
      s.selectSetuNo = 1;
      fx.buttonsEnabled = true;
      break;
    case DisplayMode::ByQuestion:
      if (s.selectToiNo == -1) s.selectToiNo = 1;
      s.selectSetuNo = -1;
      fx.buttonsEnabled = true;
      break;
    case DisplayMode::All:
      s.selectToiNo = s.selectSetuNo = -1;
      fx.buttonsEnabled = false;
      break;
  }
  // midashiPrintFlg is not cleared here. If the lead-in was showing, the chosen mode's lead-in
  // page appears and the counters return to -1.
  showCurrentQuestion(fx);
  return fx;
}

NavigationEffects CounterNavigation::press(NavButton button) {
  NavigationEffects fx;
  NavigationState& s = state_;
  const bool back = button == NavButton::Back;
  const int q = structure_.questionCount();
  switch (s.mode) {
    case DisplayMode::All:
      break;  // both buttons are disabled in this mode
    case DisplayMode::BySubQuestion:
      if (back) {
        fx.logLines.push_back("KTMainZ：前へボタン押下[設問別]");
        // In the lead-in both counters are -1, so Back skips the two counter branches and reaches
        // the lead-in branch.
        if (s.selectSetuNo >= 2) {
          --s.selectSetuNo;
          showCurrentQuestion(fx);
        } else if (s.selectToiNo > 1) {
          --s.selectToiNo;
          // Sub-questions count from 1, also for a question that has none.
          s.selectSetuNo = std::max(1, structure_.subQuestionCount(s.selectToiNo));
          showCurrentQuestion(fx);
        } else if (s.midashiFlg) {
          // Inside the lead-in, Back steps down and stops at page 1. Arriving from question 1,
          // sub-question 1, it starts at the last lead-in page instead.
          if (s.midashiPrintFlg && s.midashiPrintNo > 1) --s.midashiPrintNo;
          if (!s.midashiPrintFlg) s.midashiPrintNo = s.maxMidashiPrintNo;
          s.midashiPrintFlg = true;
          showCurrentQuestion(fx);
        }
      } else {
        fx.logLines.push_back("KTMainZ：次へボタン押下[設問別]");
        if (s.midashiPrintFlg) {
          if (s.midashiPrintNo < s.maxMidashiPrintNo) {
            ++s.midashiPrintNo;
          } else {
            // Past the last lead-in page, Next goes to question 1, sub-question 1.
            s.midashiPrintFlg = false;
            s.selectToiNo = 1;
            s.selectSetuNo = 1;
          }
          showCurrentQuestion(fx);
        } else if (s.selectSetuNo < structure_.subQuestionCount(s.selectToiNo)) {
          ++s.selectSetuNo;
          showCurrentQuestion(fx);
        } else if (s.selectToiNo < q) {
          ++s.selectToiNo;
          s.selectSetuNo = 1;
          showCurrentQuestion(fx);
        }
      }
      break;
    case DisplayMode::ByQuestion:
      if (back) {
        fx.logLines.push_back("KTMainZ：前へボタン押下[問題別]");
        // In the lead-in selectToiNo is -1, so Back only shows the lead-in again.
        if (s.selectToiNo > 1) {
          --s.selectToiNo;
          showCurrentQuestion(fx);
        } else if (s.midashiFlg) {
          s.midashiPrintFlg = true;
          showCurrentQuestion(fx);
        }
      } else {
        fx.logLines.push_back("KTMainZ：次へボタン押下[問題別]");
        // Next from the lead-in goes to question 1 as a whole.
        if (s.midashiPrintFlg) {
          s.midashiPrintFlg = false;
          s.selectToiNo = 1;
          s.selectSetuNo = -1;
          showCurrentQuestion(fx);
        } else if (s.selectToiNo < q) {
          ++s.selectToiNo;
          showCurrentQuestion(fx);
        }
      }
      break;
  }
  return fx;
}

}  // namespace kt
