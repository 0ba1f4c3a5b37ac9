/*
 * Makes the launcher's screen-free decisions as plain functions over the exam folder's ini
 * settings: start arguments, first screens, Next/Back stage moves, the next unfinished part and
 * the checks made when a part starts. The stage functions only return a StageMove, which the
 * caller applies. startRefusal reports settings files that cannot be read or lack required keys.
 * runPartStartCheck writes the part's started mark, then branches on its end mark, calling back
 * through PartStartUi for messages, the time-over notice and logging.
 */
#include "flow/exam_flow.h"

#include <unistd.h>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "submission/answer_archive.h"

namespace kt {

std::string programFileName(const std::string& fullPath) {
  const std::size_t slash = fullPath.find_last_of('/');
  // A path without a slash is already a file name; "/a/b" gives "b".
  return slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
}

StartArgs parseStartArgs(const std::string& fileName, const std::vector<std::string>& args) {
  StartArgs a;
  // The second character names the part: "[1]知識試験" is part 1.
  if (fileName.size() >= 2) {
    const unsigned char c = fileName[1];
    // The UTF-8 lead byte gives the character's length, so a multibyte part character is taken
    // whole: a lead byte of 0xE3 gives 3 bytes.
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    a.buKbn = fileName.substr(1, len);
  }
  for (const auto& arg : args) {
    if (arg == "-debug") a.debug = true;
    else if (arg == "-next") a.next = true;
    else a.buKbn = arg;
  }
  return a;
}

std::string programCopyName(int part, const std::string& kindName) {
  return "[" + std::to_string(part) + "]" + kindName;
}

ExamFacts readExamFacts() {
  ExamFacts f;
  const std::string sys = systemFile("system.ini");
  f.parts = readPartCount();
  f.scoringPending = readSystem(SystemFlag::ScoringPending);
  f.sample = readSystem(SystemFlag::SampleExam);
  return f;
}

bool partHasPrecautions(const std::string& part) {
  return ::access(ExamFolder::resolve(partFile(part, "html/c/index1.html")).c_str(), F_OK) == 0;
}

std::string partKindName(int part) {
  return readPart(std::to_string(part), PartText::KindName);
}

InitialScreens initialScreens(bool next, bool hasPrecautions, bool scoringPending) {
  InitialScreens s;
  s.createPrecautions = hasPrecautions;
  if (!next) {
    // Without -next the candidate screen is in front, fully transparent while the scoring-data
    // step is pending.
    s.candidateAlpha = scoringPending ? 0 : 255;
    s.stage = kStageCandidate;
  } else if (hasPrecautions) {
    s.precautionsAlpha = 255;
    s.stage = kStagePrecautions;
  } else {
    s.partStartAlpha = 255;
    s.stage = kStagePartStart;
  }
  // The engine is warmed unless the precautions page, itself a page view, comes to the front at
  // once.
  s.warmEngine = s.stage != kStagePrecautions;
  return s;
}

namespace {

StageMove switchTo(int stage, StepScreen hide, StepScreen show) {
  StageMove m;
  m.kind = StageMove::Kind::Switch;
  m.stage = stage;
  m.hide = hide;
  m.show = show;
  return m;
}

}  // namespace

StageMove launcherNext(int stage, bool hasPrecautions) {
  switch (stage) {
    case kStageScoringData: {
      StageMove m = switchTo(kStageCandidate, StepScreen::ScoringData, StepScreen::Candidate);
      m.fade = true;
      m.showCloseImage = true;
      return m;
    }
    case kStageCandidate:
      return hasPrecautions ? switchTo(kStagePrecautions, StepScreen::Candidate, StepScreen::Precautions)
                            : switchTo(kStagePartStart, StepScreen::Candidate, StepScreen::PartStart);
    case kStagePrecautions:
      return switchTo(kStagePartStart, StepScreen::Precautions, StepScreen::PartStart);
    case kStageResult:
      // Only kind is set; stage stays kStageNone and both screens stay None.
      return {StageMove::Kind::HandOver};
    case kStageAnswerFile:
      return {StageMove::Kind::AnswerFiles};
    default:
      // Stages with no Next action, including none, part start and test, yield Kind::Nothing.
      return {};
  }
}

StageMove launcherBack(int stage, bool hasPrecautions) {
  switch (stage) {
    case kStagePartStart: {
      // With precautions, Back from part start returns to them; only a return to the candidate
      // screen refreshes its time text.
      if (hasPrecautions) return switchTo(kStagePrecautions, StepScreen::PartStart, StepScreen::Precautions);
      StageMove m = switchTo(kStageCandidate, StepScreen::PartStart, StepScreen::Candidate);
      m.refreshCandidateTime = true;
      return m;
    }
    case kStagePrecautions: {
      StageMove m = switchTo(kStageCandidate, StepScreen::Precautions, StepScreen::Candidate);
      m.refreshCandidateTime = true;
      return m;
    }
    case kStageAnswerFile:
      return {StageMove::Kind::ShowAnswerFileEntry};
    default:
      return {};
  }
}

std::optional<int> nextUnfinishedPart(int part, int parts) {
  for (int k = part + 1; k <= parts; ++k) {
    // An empty end mark means the part has not ended: with part 2 done, 5 parts, and parts 3 and 4
    // marked ended, the result is 5.
    if (readPart(std::to_string(k), PartText::EndMark).empty()) return k;
  }
  return std::nullopt;
}

namespace {
PartStartResult archivesAgain(const std::string& part, const PartStartUi& ui) {
  // The started mark is set to "1" before answer-file creation is offered.
  writePart(part, PartText::Started, "1", false);
  if (ui.log) ui.log("KTBG0010：答案ファイルが作成されていないため、答案ファイルの作成に進む");
  return PartStartResult::WriteArchives;
}

// The file's fault, if any: missing, or text the program would misread.
std::optional<StartRefusal> unreadable(const std::string& rel) {
  const fs::path file = ExamFolder::resolve(rel);
  std::error_code ec;
  // A file that is missing or not a regular file is refused before its text is checked.
  if (!fs::is_regular_file(file, ec)) return StartRefusal{rel, "ファイルがありません"};
  const IniTextFault fault = iniFileTextFault(file);
  if (fault != IniTextFault::None) return StartRefusal{rel, describe(fault).problem};
  return std::nullopt;
}

}  // namespace

std::optional<StartRefusal> startRefusal(int part) {
  const std::string sys = systemFile("system.ini");
  if (auto r = unreadable(sys)) return r;
  const std::string partsText = ReadIni(sys, "基本情報", "部数");
  if (partsText.empty()) return StartRefusal{sys, "[基本情報] 部数 がありません"};
  const auto parts = toInt32(partsText);
  if (!parts || *parts < 1) return StartRefusal{sys, "[基本情報] 部数「" + partsText + "」が1以上の整数ではありません"};
  // A part above the count is answer-file mode, which needs no setup.ini.
  if (part > *parts) return std::nullopt;
  const std::string setup = partFile(std::to_string(part), "setup.ini");
  if (auto r = unreadable(setup)) return r;
  if (ReadIni(setup, "基本情報", "試験区分").empty()) return StartRefusal{setup, "[基本情報] 試験区分 がありません"};
  return std::nullopt;
}

PartStartResult runPartStartCheck(const std::string& part, const PartStartUi& ui) {
  try {
    // A write failure refuses the start; the message is both logged and shown.
    writePart(part, PartText::Started, "0", true);
  } catch (const IniWriteError& e) {
    if (ui.log) ui.log(std::string("KTBG0010：E11システム情報の書き込みに失敗しました。") + e.what());
    if (ui.showMessage) ui.showMessage("E11システム情報の書き込みに失敗しました。", e.what());
    return PartStartResult::Refuse;
  }
  const std::string ended = readPart(part, PartText::EndMark);
  if (ended.empty()) return PartStartResult::Go;
  if (ended == "T") {
    // Without a time-over callback the notice counts as confirmed (1); any other result lets the
    // part go on.
    const int r = ui.showTimeOver ? ui.showTimeOver() : 1;
    if (r != 1) return PartStartResult::Go;
    return answersAwaitArchive() ? archivesAgain(part, ui) : PartStartResult::GoThenClose;
  }
  // Any other non-empty end mark means the part ended normally: pending archives are offered if
  // answers await them, otherwise the part is marked started and the start is refused.
  if (answersAwaitArchive()) return archivesAgain(part, ui);
  writePart(part, PartText::Started, "1", false);
  if (ui.showMessage) ui.showMessage("I11試験は終了しています。", "");
  return PartStartResult::Refuse;
}

bool partEndedByTest(const std::string& part, bool debug) {
  // Debug runs and sample exams keep no end mark, so they always count as ended.
  if (debug || readExamFacts().sample) return true;
  const std::string mark = readPart(part, PartText::EndMark);
  return mark == "E" || mark == "T";
}

}  // namespace kt
