#pragma once
// Typed readers of the exam folder's settings: each key of system/system.ini
// and of a part's setup.ini [基本情報] is named once, here. Every call reads
// the file afresh: another running copy may have written it since.
#include <string>
#include <string_view>

namespace kt {

// system/system.ini [基本情報]: texts.
enum class SystemText {
  CommitteeName,      // 委員会名
  ExamName,           // 試験名
  ExamCode,           // 試験コード
  LevelName,          // 級名
  LevelCode,          // 級コード
  BookletName,        // 冊子名称
  VersionName,        // バージョン名
  PatternName,        // パターン名
  Version,            // バージョン
  Os,                 // OS
  Pattern,            // パターン
  UniqueKey,          // 固有キー
  ArchiveName,        // ファイル名称
  ExamImageExt,       // 試験画像拡張子
  MakerImageExt,      // メーカー画像拡張子
  LevelTopImageExt,   // 級TOP画像拡張子
  LevelInfoImageExt,  // 級個人情報画像拡張子
  ScoringPending,     // 連携未実行 ("1" pending, "E" done)
  OfficeApp,          // APP
  OfficeClass,        // APP検索名
  OfficeVersionCheck, // APPVERチェック文字
};
// system/system.ini [基本情報]: flags, set when the value is "1".
enum class SystemFlag {
  TimeControl,       // タイムコントロール
  ScoringPending,    // 連携未実行
  SampleExam,        // サンプル問題
  VersionShown,      // バージョン表示
  PatternShown,      // パターン表示
  FlatSubQuestions,  // 設問個別表示
};
std::string_view keyName(SystemText k);
std::string_view keyName(SystemFlag k);
std::string readSystem(SystemText k);
bool readSystem(SystemFlag k);
void writeSystem(SystemText k, std::string_view value, bool reraise = false);

// A part's system/N/setup.ini [基本情報]: texts.
enum class PartText {
  Kind,             // 試験区分
  KindName,         // 部種名称
  ChoiceNames,      // 知識選択肢名称
  QuestionWord,     // 問題表示名
  SubQuestionWord,  // 設問表示名
  Started,          // 試験開始
  EndMark,          // 正常終了
  FigureKind,       // 図名称
  SampleKind,       // 見本名称
  FigureLabel,      // 図項目名称
  SampleLabel,      // 見本項目名称
  SamplePaneTitle,  // 見本ボタン名
};
// A part's [基本情報]: flags, set when the value is "1".
enum class PartFlag {
  ShowAll,            // 全体
  ShowByQuestion,     // 問題別
  ShowBySubQuestion,  // 設問別
};
std::string_view keyName(PartText k);
std::string_view keyName(PartFlag k);
std::string readPart(std::string_view part, PartText k);
bool readPart(std::string_view part, PartFlag k);
void writePart(std::string_view part, PartText k, std::string_view value, bool reraise = false);
// 正常終了 after the candidate confirmed a part's end (either test screen):
// "T" after a time-out, else "E"; "" (nothing written) with "-debug" or in a
// sample exam.
std::string partEndMark(bool timeOut, bool debug, bool sample);

// 試験区分 of a part: "1" a knowledge test, "2" a practical test, anything else
// (also a missing setup.ini) neither. Where only the two tests exist — the
// launcher, the archives — every kind but Knowledge counts as practical.
enum class PartKind { Knowledge, Practical, Other };
PartKind readPartKind(const std::string& part);
// The kind 試験区分's text names.
PartKind partKindFrom(std::string_view kind);
inline PartKind readPartKind(int part) { return readPartKind(std::to_string(part)); }

// system.ini's version text: バージョン名 when バージョン表示 is "1", then パターン名
// when パターン表示 is "1" (a blank between), in "（" "）"; empty when neither.
std::string versionText();

}  // namespace kt
