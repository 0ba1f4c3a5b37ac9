/*
 * Scores a part's knowledge answers and turns the result into a table for the result screen.
 * scoreKnowledgePart reads the section names and 正答 values of seito[N].ini and groups consecutive
 * sections into questions. It then reads K answers from the first line of a.csv, and scoreAnswers
 * compares letters sub-question by sub-question. buildResultTable gives each group three columns
 * under two heading rows, and resultCellLook and resultColumnWidths supply the drawing style and
 * widths. The parsing and comparison steps take plain strings, so only readRecordedAnswers,
 * scoreKnowledgePart and questionGroupName touch files.
 */
#include "knowledge/scoring.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"

namespace kt {
namespace {

// One UTF-8 character per element; a stray byte counts as one character.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4.
    // Anything else is taken as one byte; following bytes are not checked.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text becomes a shorter element.
    n = std::min(n, text.size() - i);
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

const char* kFullWidthSpace = "\xE3\x80\x80";  // U+3000

}  // namespace

std::vector<std::string> choiceLetters(std::string_view setting) {
  std::vector<std::string> letters = characters(setting.empty() ? std::string_view("アイウエオ") : setting);
  // The padding makes indices 0 to 4 always valid. "アイ" becomes seven entries, with spaces at
  // positions 2 to 6.
  if (letters.size() < 5) letters.insert(letters.end(), 5, " ");
  return letters;
}

QuestionGroups groupSections(const std::vector<std::string>& sectionNames) {
  QuestionGroups g;
  std::string current;
  int count = 0;
  // Records a finished run; the zero check keeps empty input from adding a group.
  auto close = [&] {
    if (count == 0) return;
    g.counts.push_back(count);
    g.total += count;
    g.largest = std::max(g.largest, count);
  };
  for (const std::string& name : sectionNames) {
    // A name without "_" is an id on its own. Only consecutive names merge: "1_1", "1_2", "2_1",
    // "1_3" give counts 2, 1, 1, total 4 and largest 2.
    const std::string id = name.substr(0, name.find('_'));
    if (count > 0 && id == current) {
      ++count;
      continue;
    }
    close();
    current = id;
    count = 1;
  }
  close();
  return g;
}

std::vector<std::string> answerRecordItems(std::string_view line) {
  std::string text;
  // The replacement happens before splitting, so it also changes spaces inside quotes.
  for (char c : line) {
    if (c == ' ')
      text += kFullWidthSpace;
    else
      text += c;
  }
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        item += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        item += '"';  // a doubled quote inside quotes
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  // An empty line gives no items, while a trailing comma gives a final empty item: "a," becomes
  // "a" and "".
  if (!text.empty()) items.push_back(item);
  return items;
}

std::vector<std::string> answersFromItems(const std::vector<std::string>& items, int k) {
  std::vector<std::string> answers(static_cast<std::size_t>(std::max(k, 0)));
  // Grade code, part, venue and candidate number come first.
  for (std::size_t a = 0; a < answers.size() && a + 4 < items.size(); ++a) answers[a] = items[a + 4];
  return answers;
}

std::string correctLetter(std::string_view seito, const std::vector<std::string>& letters) {
  // Checked before the length check; only the first five characters are looked at otherwise.
  // "01000" gives letters[1].
  if (seito == "11111") return "全";
  const std::vector<std::string> chars = characters(seito);
  if (chars.size() < 5) return {};
  for (std::size_t p = 0; p < 5; ++p)
    if (chars[p] == "1") return p < letters.size() ? letters[p] : std::string();
  return {};
}

std::string givenLetter(std::string_view answer, const std::vector<std::string>& letters) {
  const auto v = toInt32(answer);
  // A value that toInt32 cannot read, or that lies outside 1 to 5, gives an empty letter; "3"
  // gives letters[2].
  if (!v || *v < 1 || *v > 5) return {};
  const auto p = static_cast<std::size_t>(*v - 1);
  return p < letters.size() ? letters[p] : std::string();
}

// Plain string equality, so an empty correct value also matches an empty answer.
bool isRight(const std::string& correct, const std::string& given) { return correct == "全" || correct == given; }

KnowledgeScore scoreAnswers(const std::vector<std::pair<std::string, std::string>>& sections,
                            const std::vector<std::string>& answers, const std::vector<std::string>& letters) {
  KnowledgeScore s;
  std::vector<std::string> names;
  for (const auto& sec : sections) names.push_back(sec.first);
  s.groups = groupSections(names);
  std::size_t r = 0;
  // r runs across all groups in file order, so section r pairs with answer r. The counts add up to
  // the number of sections, which keeps sections[r] in range.
  for (int count : s.groups.counts) {
    std::vector<ScoredAnswer> group;
    for (int k = 0; k < count; ++k, ++r) {
      ScoredAnswer a;
      a.correct = correctLetter(sections[r].second, letters);
      // Missing answers score as empty.
      a.given = r < answers.size() ? givenLetter(answers[r], letters) : std::string();
      a.right = isRight(a.correct, a.given);
      if (a.right) ++s.rightCount;
      group.push_back(std::move(a));
    }
    s.rows.push_back(std::move(group));
  }
  // Seven right out of ten sub-questions gives "7 / 10設問".
  s.countText = std::to_string(s.rightCount) + " / " + std::to_string(s.groups.total) + "設問";
  return s;
}

std::vector<std::string> readRecordedAnswers(const std::string& buKbn, int k) {
  const fs::path file = ExamFolder::resolve(partFile(buKbn, "a.csv"));
  std::ifstream in(file, std::ios::binary);
  // Without the file, all K answers are empty.
  if (!in) return answersFromItems({}, k);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = decodeText(bytes.str());
  // Only the text before the first CR or LF is parsed; text without a line break is used whole.
  const std::string line = text.substr(0, text.find_first_of("\r\n"));
  return answersFromItems(answerRecordItems(line), k);
}

KnowledgeScore scoreKnowledgePart(const std::string& buKbn) {
  const fs::path seito = ExamFolder::resolve(systemFile("seito[" + buKbn + "].ini"));
  std::vector<std::pair<std::string, std::string>> sections;
  for (const std::string& name : iniSectionNames(seito)) sections.emplace_back(name, iniRead(seito, name, "正答"));
  const std::vector<std::string> letters =
      choiceLetters(readPart(buKbn, PartText::ChoiceNames));
  int k = 0;
  {
    std::vector<std::string> names;
    for (const auto& s : sections) names.push_back(s.first);
    // K is worked out first so that exactly K answers are read; scoreAnswers groups the same names
    // again.
    k = groupSections(names).total;
  }
  return scoreAnswers(sections, readRecordedAnswers(buKbn, k), letters);
}

std::string questionGroupName(const std::string& buKbn, int g) {
  const std::string setup = partFile(buKbn, "setup.ini");
  // Reads key g of the 問題表示名 section in the part's setup.ini; the fallback gives, for example,
  // "問題2".
  std::string name = ReadIni(setup, "問題表示名", std::to_string(g));
  if (!name.empty()) return name;
  name = readPart(buKbn, PartText::QuestionWord);
  return (name.empty() ? std::string("問題") : name) + std::to_string(g);
}

ResultTable buildResultTable(const KnowledgeScore& score, const std::vector<std::string>& groupNames) {
  ResultTable t;
  const int groups = static_cast<int>(score.groups.counts.size());
  const int m = score.groups.largest;
  // Two groups with at most three sub-questions give 7 columns and 5 rows.
  t.colCount = 3 * groups + 1;
  t.rowCount = m + 2;
  t.cells.assign(t.rowCount, std::vector<std::string>(t.colCount));
  // Numbers 1 to m label the sub-question rows from row 2 down; a group with fewer sub-questions
  // leaves its lower cells empty.
  for (int r = 1; r <= m; ++r) t.cells[r + 1][0] = std::to_string(r);
  for (int g = 1; g <= groups; ++g) {
    const std::string name = g - 1 < static_cast<int>(groupNames.size()) ? groupNames[g - 1] : std::string();
    // Group g starts at column 3g − 2, so group 1 starts at 1 and group 2 at 4. The name goes into
    // all three columns.
    const int first = 3 * g - 2;
    for (int c = first; c <= first + 2; ++c) t.cells[0][c] = name;
    t.cells[1][first] = "正答";
    t.cells[1][first + 1] = "解答";
    t.cells[1][first + 2] = "結果";
    const auto& rows = score.rows[g - 1];
    for (std::size_t k = 0; k < rows.size(); ++k) {
      auto& row = t.cells[k + 2];
      row[first] = rows[k].correct;
      row[first + 1] = rows[k].given;
      row[first + 2] = rows[k].right ? "正解" : "不正解";
    }
  }
  return t;
}

std::vector<int> resultColumnWidths(int colCount, int dpi) {
  // At 192 dpi the columns are 198 wide and the first one 200.
  std::vector<int> w(static_cast<std::size_t>(std::max(colCount, 0)), static_cast<int>(nearest(dpi * 99 / 96.0)));
  if (!w.empty()) w[0] = static_cast<int>(nearest(dpi * 100 / 96.0));
  return w;
}

CellLook resultCellLook(int col, int row, int colCount, int rowCount) {
  CellLook l;
  const bool lastRow = row == rowCount - 1;
  const bool lastCol = col == colCount - 1;
  if (col == 0 && row == 0) {
    l.headerFill = true;
    l.edges = kEdgeTop | kEdgeLeft;
    l.showText = false;
    l.extendDown = true;
  } else if (col == 0 && row == 1) {
    l.headerFill = true;
    l.edges = kEdgeLeft;
    l.showText = false;
  } else if (row == 0) {
    l.headerFill = true;
    // Maps a column to the first of its group: columns 4, 5 and 6 all give 3 × 2 − 2 = 4.
    l.spanFirstCol = 3 * ((col + 2) / 3) - 2;
    l.spanLastCol = l.spanFirstCol + 2;
    if (col == l.spanFirstCol)
      l.edges = kEdgeTop | kEdgeLeft;
    else if (lastCol)
      l.edges = kEdgeTop | kEdgeRight;
    else
      l.edges = kEdgeTop;
  } else if (row == 1 || col == 0) {
    l.headerFill = true;
    l.edges = lastRow ? kEdgeBottom | kEdgeTop | kEdgeLeft
              : lastCol ? kEdgeRight | kEdgeTop | kEdgeLeft
                        : kEdgeTop | kEdgeLeft;
  } else {
    // Each cell draws only its top and left edges, so neighbours share lines; the last row and
    // last column add bottom and right to close the border.
    l.edges = lastRow && lastCol ? kEdgeLeft | kEdgeTop | kEdgeRight | kEdgeBottom
              : lastRow          ? kEdgeBottom | kEdgeTop | kEdgeLeft
              : lastCol          ? kEdgeRight | kEdgeTop | kEdgeLeft
                                 : kEdgeTop | kEdgeLeft;
  }
  return l;
}

}  // namespace kt
