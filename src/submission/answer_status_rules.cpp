/*
 * Decides, without any widgets, what the answer-status screen shows and does: the text and colour
 * of each list line, where the end button leads, the refresh blink steps and whether a time
 * extension reopens the part.
 */
#include "submission/answer_status_rules.h"


namespace kt {

std::vector<AnswerStatusLine> answerStatusLines(const std::vector<AnswerFile>& listing) {
  std::vector<AnswerStatusLine> out;
  out.reserve(listing.size());
  for (const AnswerFile& f : listing) {
    // An open file has no time, so its line asks for it to be saved and closed instead.
    const std::string status = f.open ? "ファイルを保存して閉じてください" : "更新日時：" + f.modified;
    out.push_back({f.relative + "（" + status + "）", f.open});
  }
  return out;
}

EndCheck endCheck(bool closeFileTicked, bool filePrintTicked, const std::vector<AnswerFile>& candidates,
                  std::string_view startTime) {
  if (!closeFileTicked || !filePrintTicked) return EndCheck::Unticked;
  bool any = false;
  for (const AnswerFile& f : candidates) {
    // One open file stops the check at once, even after an earlier file already passed the time
    // rule.
    if (f.open) return EndCheck::OpenFile;
    any = any || savedAfterStart(f, startTime);
  }
  return any ? EndCheck::CloseOffice : EndCheck::NoAnswerFile;
}

BlinkStep blinkTick(int& drawKaitoCnt) {
  ++drawKaitoCnt;
  // Ticks 1 to 5 toggle and tick 6 fills. Using >= keeps every later tick at Fill.
  return drawKaitoCnt >= kRefreshTicks ? BlinkStep::Fill : BlinkStep::Toggle;
}

bool extensionResumes(bool addChanged, int nowMinutes, int allMinutes, int addMinutes) {
  return addChanged && nowMinutes < allMinutes + addMinutes;
}

}  // namespace kt
