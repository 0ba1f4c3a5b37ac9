/*
 * Maps each typed key to its Japanese key name in [基本情報]. Values are read and written through
 * ReadIni and WriteIni, either in system/system.ini or in system/<part>/setup.ini, both relative
 * to the exam folder. A flag is true only when the stored value is exactly "1". versionText and
 * partEndMark build display and end-mark text from these readings.
 */
#include "foundation/exam_settings.h"

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"

namespace kt {

namespace {

constexpr std::string_view kSection = "基本情報";

std::string systemIni() { return systemFile("system.ini"); }
std::string setupIni(std::string_view part) { return partFile(part, "setup.ini"); }

}  // namespace

// A value outside the listed enumerators falls out of the switch and gets an empty name.
std::string_view keyName(SystemText k) {
  switch (k) {
    case SystemText::CommitteeName: return "委員会名";
    case SystemText::ExamName: return "試験名";
    case SystemText::ExamCode: return "試験コード";
    case SystemText::LevelName: return "級名";
    case SystemText::LevelCode: return "級コード";
    case SystemText::BookletName: return "冊子名称";
    case SystemText::VersionName: return "バージョン名";
    case SystemText::PatternName: return "パターン名";
    case SystemText::Version: return "バージョン";
    case SystemText::Os: return "OS";
    case SystemText::Pattern: return "パターン";
    case SystemText::UniqueKey: return "固有キー";
    case SystemText::ArchiveName: return "ファイル名称";
    case SystemText::ExamImageExt: return "試験画像拡張子";
    case SystemText::MakerImageExt: return "メーカー画像拡張子";
    case SystemText::LevelTopImageExt: return "級TOP画像拡張子";
    case SystemText::LevelInfoImageExt: return "級個人情報画像拡張子";
    case SystemText::ScoringPending: return "連携未実行";
    case SystemText::OfficeApp: return "APP";
    case SystemText::OfficeClass: return "APP検索名";
    case SystemText::OfficeVersionCheck: return "APPVERチェック文字";
  }
  return {};
}

std::string_view keyName(SystemFlag k) {
  switch (k) {
    case SystemFlag::TimeControl: return "タイムコントロール";
    // The same key as SystemText::ScoringPending: the flag reads true only for "1", while the text
    // read also returns "E" or anything else stored.
    case SystemFlag::ScoringPending: return "連携未実行";
    case SystemFlag::SampleExam: return "サンプル問題";
    case SystemFlag::VersionShown: return "バージョン表示";
    case SystemFlag::PatternShown: return "パターン表示";
    case SystemFlag::FlatSubQuestions: return "設問個別表示";
  }
  return {};
}

std::string_view keyName(PartText k) {
  switch (k) {
    case PartText::Kind: return "試験区分";
    case PartText::KindName: return "部種名称";
    case PartText::ChoiceNames: return "知識選択肢名称";
    case PartText::QuestionWord: return "問題表示名";
    case PartText::SubQuestionWord: return "設問表示名";
    case PartText::Started: return "試験開始";
    case PartText::EndMark: return "正常終了";
    case PartText::FigureKind: return "図名称";
    case PartText::SampleKind: return "見本名称";
    case PartText::FigureLabel: return "図項目名称";
    case PartText::SampleLabel: return "見本項目名称";
    case PartText::SamplePaneTitle: return "見本ボタン名";
  }
  return {};
}

std::string_view keyName(PartFlag k) {
  switch (k) {
    case PartFlag::ShowAll: return "全体";
    case PartFlag::ShowByQuestion: return "問題別";
    case PartFlag::ShowBySubQuestion: return "設問別";
  }
  return {};
}

// No caching: each call opens and parses the file again.
std::string readSystem(SystemText k) { return ReadIni(systemIni(), kSection, keyName(k)); }
bool readSystem(SystemFlag k) { return readIniFlag(systemIni(), kSection, keyName(k)); }
// With reraise true, a write that still fails after its retries throws. With false, WriteIni
// reports the failure once and returns instead.
void writeSystem(SystemText k, std::string_view value, bool reraise) {
  WriteIni(systemIni(), kSection, keyName(k), reraise, value);
}

std::string readPart(std::string_view part, PartText k) { return ReadIni(setupIni(part), kSection, keyName(k)); }
bool readPart(std::string_view part, PartFlag k) { return readIniFlag(setupIni(part), kSection, keyName(k)); }
void writePart(std::string_view part, PartText k, std::string_view value, bool reraise) {
  WriteIni(setupIni(part), kSection, keyName(k), reraise, value);
}

// A missing file or key reads as "", which partKindFrom maps to Other.
PartKind readPartKind(const std::string& part) { return partKindFrom(readPart(part, PartText::Kind)); }

PartKind partKindFrom(std::string_view kind) {
  // Exact comparison on the value, which the INI reader has already trimmed; "01" or "１" give
  // Other.
  if (kind == "1") return PartKind::Knowledge;
  if (kind == "2") return PartKind::Practical;
  return PartKind::Other;
}

// Example: バージョン表示=1 with "Ver2" and パターン表示=1 with "A" gives "（Ver2 A）"; with the pattern alone it
// gives "（A）".
std::string versionText() {
  std::string v;
  if (readSystem(SystemFlag::VersionShown)) v = readSystem(SystemText::VersionName);
  if (readSystem(SystemFlag::PatternShown)) {
    if (!v.empty()) v += " ";
    v += readSystem(SystemText::PatternName);
  }
  // Nothing shown yields a plain empty string, never bare brackets.
  return v.empty() ? v : "（" + v + "）";
}

std::string partEndMark(bool timeOut, bool debug, bool sample) {
  // Debug or sample mode overrides timeOut, so no mark is produced in those cases even after a
  // time-out.
  if (debug || sample) return {};
  return timeOut ? "T" : "E";
}

}  // namespace kt
