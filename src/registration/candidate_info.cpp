/*
 * Builds the birth-date lists for the candidate screen, checks and writes the typed record, and
 * assembles the exam-time text from each part's setup.ini. Year items run from the current year
 * down to the first year, and each is labelled with the last era entry whose start year is not
 * after it. Month and day items carry the bare number as code and a zero-padded label.
 * validateCandidate stops at the first failing field. storeCandidateInput maps list indices back
 * to codes, so it must be given the same item vectors the drop-downs were filled from.
 */
#include "registration/candidate_info.h"

#include <cstdio>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"

namespace kt {
namespace {

// Pads to at least two digits: 3 gives "03" and 12 stays "12". It is used for the month and day
// labels and for the year within an era.
std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

std::vector<ListItem> buildYearItems(const std::vector<std::pair<std::string, std::string>>& eras, int firstYear,
                                     int currentYear, std::vector<std::string>* skipped) {
  // Keys that parse as integers are kept with their era names in file order. Any other key is
  // dropped and, when skipped is given, reported there.
  std::vector<std::pair<int, std::string>> table;
  for (const auto& [key, name] : eras) {
    if (auto y = toInt32(key)) {
      table.emplace_back(*y, name);
    } else if (skipped) {
      skipped->push_back(key);
    }
  }
  std::vector<ListItem> items;
  // The newest year is item 0. If firstYear is greater than currentYear the list comes back empty.
  for (int y = currentYear; y >= firstYear; --y) {
    const std::pair<int, std::string>* era = nullptr;
    // The table is not sorted, so the last qualifying entry in file order wins, not the largest
    // start year. Only a table in ascending order reliably yields the era that was current in that
    // year.
    for (const auto& e : table)
      if (e.first <= y) era = &e;  // the last such entry in file order
    ListItem it;
    it.code = std::to_string(y);
    // The era year counts from 1 in the era's first year: with the entry (1989, name), the year
    // 1990 shows name + "02". Years before every entry show only the number.
    it.text = era ? it.code + " (" + era->second + twoDigits(y - era->first + 1) + ")年" : it.code + " 年";
    items.push_back(std::move(it));
  }
  return items;
}

std::vector<ListItem> folderYearItems(int currentYear, std::vector<std::string>* problems) {
  const std::string sys = systemFile("system.ini");
  const std::string start = ReadIni(sys, "生年月日", "開始");
  int first = 1900;
  // An empty 開始 keeps 1900 silently. A non-numeric value also keeps 1900, but it is reported.
  if (!start.empty()) {
    if (auto y = toInt32(start)) first = *y;
    else if (problems) problems->push_back("[生年月日] 開始=" + start);
  }
  std::vector<std::string> skipped;
  auto items = buildYearItems(iniSectionEntries(ExamFolder::resolve(sys), "年度"), first, currentYear, &skipped);
  if (problems)
    for (const auto& key : skipped) problems->push_back("[年度] " + key);
  return items;
}

std::vector<ListItem> buildMonthItems() {
  std::vector<ListItem> items;
  // The code is the unpadded month ("4") while the text is padded ("04月"); loadStoredRecord finds
  // the stored month by this code.
  for (int m = 1; m <= 12; ++m) items.push_back({twoDigits(m) + "月", std::to_string(m)});
  return items;
}

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Gregorian rule: 2000 gets a 29-day February and 1900 gets 28. A month outside 1..12 returns 0,
  // so buildDayItems then yields an empty list.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

std::vector<ListItem> buildDayItems(int year, int month) {
  std::vector<ListItem> items;
  const int n = daysInMonth(year, month);
  for (int d = 1; d <= n; ++d) items.push_back({twoDigits(d) + "日", std::to_string(d)});
  return items;
}

// A day that still exists stays selected; otherwise the last day is chosen. For example, index 30
// (day 31) with 30 days becomes 29. An index of -1 stays -1, and an empty list gives -1.
int keptDayIndex(int previousIndex, int dayCount) {
  if (previousIndex < 0) return -1;
  return previousIndex < dayCount - 1 ? previousIndex : dayCount - 1;
}

std::optional<ValidationFailure> validateCandidate(const CandidateInput& in) {
  using F = CandidateField;
  if (in.kaiCd.empty()) return ValidationFailure{F::KaiCd, "E11会場コードを入力してください。"};
  // The code must be exactly 5 units long by utf16Length and must also parse as a 32-bit integer.
  if (utf16Length(in.kaiCd) != 5 || !toInt32(in.kaiCd))
    return ValidationFailure{F::KaiCd, "E11会場コードは半角で5文字としてください。"};
  if (in.juban.empty()) return ValidationFailure{F::Juban, "E11受験番号を入力してください。"};
  const auto juban = toInt32(in.juban);
  if (!juban || *juban == -999999) return ValidationFailure{F::Juban, "E11受験番号は数値で入力してください。"};
  if (in.sei.empty()) return ValidationFailure{F::Sei, "E11姓を入力してください。"};
  if (in.mei.empty()) return ValidationFailure{F::Mei, "E11名を入力してください。"};
  if (in.yearIndex < 0) return ValidationFailure{F::Year, "E11生年月日を選択してください。"};
  if (in.monthIndex < 0) return ValidationFailure{F::Month, "E11生年月日を選択してください。"};
  if (in.dayIndex < 0) return ValidationFailure{F::Day, "E11生年月日を選択してください。"};
  // A missing sex has no field to focus, so focus stays where it is.
  if (!in.man && !in.woman) return ValidationFailure{F::None, "E11性別を選択してください。"};
  return std::nullopt;
}

int partMinutes(int part) {
  const std::string setup = partFile(std::to_string(part), "setup.ini");
  // The two setup.ini values are combined by addClamped rather than by plain addition.
  return addClamped(readIniInt(setup, "試験時間", "all", 0), readIniInt(setup, "試験時間", "add", 0));
}

std::string examTimeText() {
  const int parts = readPartCount();
  // A single part shows only its minutes. Several parts give one "kind name：minutes" line each.
  if (parts == 1) return std::to_string(partMinutes(1)) + "分";
  std::string text;
  for (int k = 1; k <= parts; ++k) {
    if (k > 1) text += "\r\n";
    text += readPart(std::to_string(k), PartText::KindName) + "：" +
            std::to_string(partMinutes(k)) + "分";
  }
  return text;
}

// The writes happen one after another, so if one throws, the keys written before it stay written.
void storeCandidateInput(const CandidateInput& in, const std::vector<ListItem>& years,
                         const std::vector<ListItem>& months, const std::vector<ListItem>& days) {
  const std::string shiken = systemFile("shiken.ini");
  const IniRetryPolicy policy;
  auto write = [&](const char* key, const std::string& value) {
    iniWriteRetrying(ExamFolder::resolve(shiken), "受験者情報", key, value, true, policy);
  };
  write("会場コード", in.kaiCd);
  write("受験番号", in.juban);
  write("姓", in.sei);
  write("名", in.mei);
  auto code = [](const std::vector<ListItem>& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) ? &items[index].code : nullptr;
  };
  // An index outside its items, including -1, writes no key, so the value stored earlier stays in
  // the file. The same holds for 性別 when neither button is checked.
  if (auto c = code(years, in.yearIndex)) write("年", *c);
  if (auto c = code(months, in.monthIndex)) write("月", *c);
  if (auto c = code(days, in.dayIndex)) write("日", *c);
  if (in.man) write("性別", "1");
  else if (in.woman) write("性別", "2");
}

}  // namespace kt
