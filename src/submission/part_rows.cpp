/*
 * Turns the exam folder's settings and files into one PartRow per part, computes row heights and
 * shrinks them to fit the screen's work area, and checks the answer files before the archives are
 * written. readPartRows reads the start time once and passes it to readPartRow for every part.
 * fitPartRows adjusts the heights that partRowHeight gives. checkAnswerFiles stands apart and uses
 * answerFileCandidates rather than the listing.
 */
#include "submission/part_rows.h"

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "submission/answer_files.h"

namespace kt {
namespace {

std::string startTime() { return ReadIni(systemFile("shiken.ini"), "試験情報", "試験時間"); }


}  // namespace

PartRow readPartRow(int part, const std::string& start) {
  PartRow row;
  row.part = part;
  row.name = readPart(std::to_string(part), PartText::KindName);
  const PartKind kind = readPartKind(part);
  if (kind == PartKind::Knowledge) {
    row.kind = PartRow::Kind::Knowledge;
    std::error_code ec;
    // A knowledge part counts as taken once its a.csv exists in the exam folder; an error while
    // checking counts as not taken.
    row.message = fs::exists(ExamFolder::resolve(partFile(std::to_string(part), "a.csv")), ec) ? "受験済み" : "未受験";
    return row;
  }
  // Kinds other than knowledge and practical return with kind Unknown and no lines or message.
  if (kind != PartKind::Practical) return row;
  row.kind = PartRow::Kind::Practical;
  // Without a start time nothing of the folder can be told apart from material.
  if (!start.empty()) {
    for (const AnswerFile& f : answerFileListing(ExamFolder::root(), std::to_string(part), start)) {
      // An open file asks for saving and closing instead of showing its time; one open file sets
      // hasOpenFile for the row.
      row.lines.push_back(
          {f.relative + " （" + (f.open ? std::string("ファイルを保存して閉じてください") : "更新日時：" + f.modified) + "）",
           f.open});
      row.hasOpenFile = row.hasOpenFile || f.open;
    }
  }
  if (row.lines.empty()) {
    // No listed file and no Started flag of "1" means the part was not taken. A started part
    // without files shows the four red warning lines instead.
    if (readPart(std::to_string(part), PartText::Started) != "1") {
      row.message = "未受験";
      return row;
    }
    row.listVisible = true;
    row.warningFont = true;
    row.lines = {{"", true},
                 {"作成したファイルが｢実技用｣フォルダーに保存されていません。ファイルを保存してください。", true},
                 {"※ここに保存されていないファイルは採点の対象とはなりません。", true},
                 {"", true}};
    return row;
  }
  // The heading goes first, then blank lines pad the list to at least four. One file thus shows as
  // heading, file and two blanks.
  row.lines.insert(row.lines.begin(), {kPracticalListHeading, false});
  while (row.lines.size() < 4) row.lines.push_back({"", false});
  row.listVisible = true;
  return row;
}

std::vector<PartRow> readPartRows() {
  std::vector<PartRow> rows;
  const int parts = readPartCount();
  const std::string start = startTime();
  for (int i = 1; i <= parts; ++i) rows.push_back(readPartRow(i, start));
  return rows;
}

int partRowHeight(const PartRow& row, int itemHeight, int border, int scrollBarWidth) {
  if (row.listVisible && !row.lines.empty())
    return static_cast<int>(row.lines.size()) * itemHeight + 2 * border + scrollBarWidth;
  return 4 * itemHeight + 2 * border;
}

int fitPartRows(int fixedHeight, const std::vector<PartRow>& rows, std::vector<int>& rowHeights, int border,
                int workAreaHeight, int minRowHeight) {
  int y = 0;
  // Rows overlap by one border. For example, heights 84 and 81 stack to 84 + 79 = 163.
  for (std::size_t i = 0; i < rowHeights.size(); ++i) y += rowHeights[i] - (i > 0 ? border : 0);
  int total = fixedHeight + y;
  if (total > workAreaHeight) {
    // Only the last practical row shrinks, and never below its floor. For example: total 1100,
    // work area 1040, row 81, floor 24 gives min(60, 57) = 57, so the row becomes 24 and total
    // becomes 1043. The result is then capped at 1040.
    for (std::size_t i = rows.size(); i-- > 0;) {
      if (rows[i].kind != PartRow::Kind::Practical) continue;
      // Never below one line, nor below what the row's texts need: the list,
      // or the rows themselves, scroll instead.
      const int excess = total - workAreaHeight;
      const int floor = std::max(2 * border + 20, minRowHeight);
      const int give = std::min(excess, std::max(rowHeights[i] - floor, 0));
      rowHeights[i] -= give;
      total -= give;
      break;
    }
  }
  return std::min(total, workAreaHeight);
}

AnswerCheck checkAnswerFiles() {
  AnswerCheck c;
  const int parts = readPartCount();
  const std::string start = startTime();
  for (int i = 1; i <= parts; ++i) {
    if (readPartKind(i) != PartKind::Practical) continue;
    c.anyPractical = true;
    for (const AnswerFile& f : answerFileCandidates(ExamFolder::root(), std::to_string(i))) {
      if (f.open) {
        // Only the first open file is recorded, and open files never count as answers. A closed
        // file counts only if it was saved after the start time.
        if (c.firstOpen.empty()) c.firstOpen = f.relative;
      } else if (savedAfterStart(f, start)) {
        c.anyAnswer = true;
      }
    }
  }
  return c;
}

}  // namespace kt
