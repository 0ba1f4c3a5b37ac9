#pragma once
// What the answer-status screen decides without a screen: its list lines,
// what the end button leads to, the end mark, the refresh blink and whether a
// time extension lets the part go on.
#include <string>
#include <string_view>
#include <vector>

#include "submission/answer_files.h"

namespace kt {

struct AnswerStatusLine {
  std::string text;  // relative path + "（" + status + "）"
  bool open = false;  // drawn red
};

// One line per listed file (open files and files saved after the start).
std::vector<AnswerStatusLine> answerStatusLines(const std::vector<AnswerFile>& listing);

enum class EndCheck {
  Unticked,       // a statement is not ticked: KTZK0030
  OpenFile,       // a candidate file is still open: KTZK0010
  NoAnswerFile,   // nothing counts as an answer: ask with KTZK0020
  CloseOffice,    // on to closing the office
};
// The end button's checks in order over the candidates (rules 1 and 2 applied).
EndCheck endCheck(bool closeFileTicked, bool filePrintTicked, const std::vector<AnswerFile>& candidates,
                  std::string_view startTime);

// The refresh blink: the notice is shown, then each 300 ms tick toggles it,
// five times; the sixth tick fills the list anew.
inline constexpr int kRefreshTicks = 6;
enum class BlinkStep { Toggle, Fill };
// One tick with DrawKaitoCnt; counts it.
BlinkStep blinkTick(int& drawKaitoCnt);

// After the proctor's extension at time-over the part goes on only when the
// extension changed the time and left some: elapsed minutes below all + add.
bool extensionResumes(bool addChanged, int nowMinutes, int allMinutes, int addMinutes);

}  // namespace kt
