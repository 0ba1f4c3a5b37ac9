#pragma once
// What the submission confirmation shows for each part: whether a knowledge
// part was taken, which answer files a practical part has, and how tall each
// row is. Screens only apply these.
#include <string>
#include <vector>

namespace kt {

struct PartRowLine {
  std::string text;
  bool red = false;
};

struct PartRow {
  enum class Kind { Knowledge, Practical, Unknown };
  int part = 0;
  Kind kind = Kind::Unknown;
  std::string name;     // 部種名称
  std::string message;  // "受験済み" / "未受験" under the list, or ""
  bool listVisible = false;
  std::vector<PartRowLine> lines;
  bool warningFont = false;  // the four red lines of a started part without answers
  bool hasOpenFile = false;
};

inline constexpr const char* kPracticalListHeading = "「実技用」フォルダーに保存したファイル（採点対象ファイル）";
inline constexpr const char* kRefreshNotice = "表示を更新中です．．．";

// Rows of parts 1 … 部数 as the exam folder holds them now.
std::vector<PartRow> readPartRows();
PartRow readPartRow(int part, const std::string& startTime);

// Row height: the list's lines (with border and scroll bar) or four lines.
int partRowHeight(const PartRow& row, int itemHeight, int border, int scrollBarWidth);

// Heights after fitting rows under a fixed part of the screen into the work
// area: the last practical row gives up the excess. Returns the screen's
// height; rowHeights are adjusted in place (rows overlap by border).
int fitPartRows(int fixedHeight, const std::vector<PartRow>& rows, std::vector<int>& rowHeights, int border,
                int workAreaHeight,
                int minRowHeight = 0);

// True when some practical part has no answer file at all and none has one
// (the question whether to go on without answers), and the first open file.
struct AnswerCheck {
  bool anyPractical = false;
  bool anyAnswer = false;
  std::string firstOpen;  // relative path of the first open file, or ""
};
AnswerCheck checkAnswerFiles();

}  // namespace kt
