/*
 * Turns one part's content into static HTML pages under partDir: precautions as bulleted notes,
 * lead-ins one per page and all together, and the questions shown three ways (the whole part on
 * one page, one page per question, one page per sub-question). Every page body goes through
 * page(), which wraps it in a UTF-8 document with the shared stylesheet, and then through
 * writeTextFile, which creates missing folders. Question markup comes from questionHtml, which
 * uses sheetHtml and choicesHtml. Only page titles and sheet cells are escaped; names, titles,
 * paragraphs and choices are inserted as given.
 */
#include "html_pages.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace ktsample {

namespace fs = std::filesystem;

// Folders are created first so callers can pass any depth. The bytes are written unchanged in
// binary mode, so line endings are not translated. If the file cannot be opened, the stream stays
// failed, flush reports it and a runtime_error naming the file is thrown.
void writeTextFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

namespace {

// Embedded in the head of every page; the class names here match those the helpers below emit
// (mondai, setsumon, sheet, num, choices, letter, notes, exam).
const char* kStyle = R"(
body { font-family: "Noto Sans CJK JP", "Meiryo", sans-serif; font-size: 15px; line-height: 1.7;
       color: #222; margin: 14px 20px 40px; background: #fff; }
h1 { font-size: 20px; margin: 4px 0 14px; padding: 2px 10px; border-left: 6px solid #2e75b6; }
h2.mondai { font-size: 18px; margin: 26px 0 8px; padding: 4px 10px; background: #dae3f3;
            border-left: 6px solid #2e75b6; }
h3.setsumon { font-size: 16px; margin: 18px 0 4px; color: #1f4e79; border-bottom: 1px solid #b4c7e7; }
p { margin: 6px 0; }
ul.notes li { margin: 6px 0; }
table.sheet { border-collapse: collapse; margin: 8px 0 14px; font-size: 14px; }
table.sheet th { background: #efefef; color: #555; font-weight: normal; border: 1px solid #bbb; padding: 0 6px; }
table.sheet td { border: 1px solid #bbb; padding: 0 8px; min-width: 44px; white-space: nowrap; }
table.sheet td.num { text-align: right; }
ol.choices { list-style: none; margin: 6px 0 0; padding-left: 10px; }
ol.choices li { margin: 4px 0; }
span.letter { display: inline-block; width: 2.2em; font-weight: bold; }
code { font-family: "Noto Sans Mono CJK JP", monospace; }
span.folder { font-weight: bold; color: #c00000; }
div.exam { font-size: 12px; color: #666; }
)";

// Escapes the four characters that could end a tag or an attribute value. UTF-8 multibyte
// sequences pass through untouched, since none of their bytes equals these ASCII values.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The value goes unescaped into both id and name, so callers pass plain identifiers such as t2s3
// or midashi1.
std::string anchor(const std::string& name) { return "<a id=\"" + name + "\" name=\"" + name + "\"></a>"; }

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n<title>" + escape(title) +
         "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}

// A cell counts as numeric only if every character is a digit, dot or comma, e.g. "1,250" or
// "516.7". A minus sign or unit text makes it text, and an empty cell is never numeric.
bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if ((c < '0' || c > '9') && c != '.' && c != ',') return false;
  return true;
}

// The column count is the widest row's length, and shorter rows are padded with empty cells so the
// table stays rectangular. Row headers count up from firstRow, e.g. firstRow 3 with two rows gives
// 3 and 4.
std::string sheetHtml(const Sheet& sheet) {
  std::size_t cols = 0;
  for (const auto& row : sheet.rows) cols = std::max(cols, row.size());
  std::string h = "<table class=\"sheet\">\n<tr><th></th>";
  for (std::size_t c = 0; c < cols; ++c) h += "<th>" + std::string(1, char('A' + c)) + "</th>";
  h += "</tr>\n";
  int r = sheet.firstRow;
  for (const auto& row : sheet.rows) {
    h += "<tr><th>" + std::to_string(r++) + "</th>";
    for (std::size_t c = 0; c < cols; ++c) {
      const std::string cell = c < row.size() ? row[c] : "";
      h += isNumber(cell) ? "<td class=\"num\">" : "<td>";
      h += escape(cell) + "</td>";
    }
    h += "</tr>\n";
  }
  return h + "</table>\n";
}

// No escaping here, because Section paragraphs may already hold inline markup.
std::string paragraphs(const std::vector<std::string>& texts) {
  std::string h;
  for (const auto& t : texts) h += "<p>" + t + "</p>\n";
  return h;
}

// An empty list yields nothing. A choice starting with '=' is a formula and is set in the code
// font. Letters are looked up with at(), so more choices than kChoiceLetters holds throws
// out_of_range.
std::string choicesHtml(const std::vector<std::string>& choices) {
  if (choices.empty()) return "";
  std::string h = "<ol class=\"choices\">\n";
  for (std::size_t k = 0; k < choices.size(); ++k) {
    const std::string& c = choices[k];
    const std::string text = (!c.empty() && c[0] == '=') ? "<code>" + c + "</code>" : c;
    h += "<li><span class=\"letter\">" + kChoiceLetters.at(k) + "</span>" + text + "</li>\n";
  }
  return h + "</ol>\n";
}

// One question; only = 0 shows every sub-question, else only that one.
// The anchors t<i> and t<i>s<j> are what the whole-part and per-question
// pages are opened at.
std::string questionHtml(const Question& q, int i, int only, bool anchors) {
  // ti is the question anchor; sub-question anchors append s<j>, e.g. t2s3 for question 2,
  // sub-question 3.
  const std::string ti = "t" + std::to_string(i);
  std::string h;
  if (anchors) h += anchor(ti) + "\n";
  h += "<h2 class=\"mondai\">" + q.name + "　" + q.title + "</h2>\n";
  h += paragraphs(q.intro);
  for (const auto& s : q.sheets) h += sheetHtml(s);
  // j is 1-based to match both `only` and the anchor numbers.
  for (std::size_t j = 1; j <= q.subs.size(); ++j) {
    if (only != 0 && only != static_cast<int>(j)) continue;
    const SubQuestion& s = q.subs[j - 1];
    if (anchors) h += anchor(ti + "s" + std::to_string(j)) + "\n";
    h += "<h3 class=\"setsumon\">" + s.name + "</h3>\n";
    h += paragraphs(s.text);
    h += choicesHtml(s.choices);
  }
  return h;
}

// asList is true for precaution pages, which become bullet lists, and false for lead-ins, which
// stay as paragraphs.
std::string sectionHtml(const Section& s, bool asList) {
  std::string h = "<h1>" + s.title + "</h1>\n";
  if (!asList) return h + paragraphs(s.paragraphs);
  h += "<ul class=\"notes\">\n";
  for (const auto& t : s.paragraphs) h += "<li>" + t + "</li>\n";
  return h + "</ul>\n";
}

}  // namespace

// Counters are 1-based because they become file and folder names: index1.html, midashi/1,
// mondai/1, setsumon/1-1.
void writePartPages(const fs::path& partDir, const PartContent& part, const std::string& examTitle) {
  const fs::path c = partDir / "html" / "c";
  for (std::size_t k = 1; k <= part.precautions.size(); ++k)
    writeTextFile(c / ("index" + std::to_string(k) + ".html"),
                  page(part.precautions[k - 1].title, sectionHtml(part.precautions[k - 1], true)));

  const fs::path q = partDir / "html" / "q";
  // This header appears on every html/q page but not on the precaution pages.
  const std::string header = "<div class=\"exam\">" + examTitle + "　" + part.kindName + "</div>\n";

  std::string allLeadIns;
  for (std::size_t k = 1; k <= part.leadIns.size(); ++k) {
    const Section& s = part.leadIns[k - 1];
    // The same section markup is collected without the header, which is added once for the
    // combined page.
    writeTextFile(q / "midashi" / std::to_string(k) / "index.html", page(s.title, header + sectionHtml(s, false)));
    allLeadIns += sectionHtml(s, false);
  }
  // The combined lead-in page takes its title from the first lead-in.
  if (!part.leadIns.empty())
    writeTextFile(q / "midashi" / "all" / "index.html", page(part.leadIns.front().title, header + allLeadIns));

  std::string all = header;
  // On the whole-part page, the lead-ins come first under anchor midashi1, followed by every
  // question with its anchors.
  if (!part.leadIns.empty()) all += anchor("midashi1") + "\n" + allLeadIns;
  for (std::size_t i = 1; i <= part.questions.size(); ++i) {
    const Question& qu = part.questions[i - 1];
    const int n = static_cast<int>(i);
    all += questionHtml(qu, n, 0, true);
    // The per-question page keeps its anchors so it can also be opened at t<i>s<j>.
    writeTextFile(q / "mondai" / std::to_string(i) / "index.html",
                  page(qu.name, header + questionHtml(qu, n, 0, true)));
    // Each setsumon/<i>-<j> page shows only sub-question j under its question's intro and sheets,
    // without anchors.
    for (std::size_t j = 1; j <= qu.subs.size(); ++j)
      writeTextFile(q / "setsumon" / (std::to_string(i) + "-" + std::to_string(j)) / "index.html",
                    page(qu.subs[j - 1].name, header + questionHtml(qu, n, static_cast<int>(j), false)));
  }
  writeTextFile(q / "all" / "index.html", page(part.kindName, all));
}

}  // namespace ktsample
