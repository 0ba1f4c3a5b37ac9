#pragma once
// Candidate record rules: the birth-year list with its eras, the day list,
// validation in its fixed order, and the texts built from the exam folder.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kt {

struct ListItem {
  std::string text;
  std::string code;  // value stored for the item ("1990", "4", "3")
};

// Era table: (first year as text, era name) in file order, as [年度] holds it.
// Keys that are not years are skipped; *skipped lists them for the log.
std::vector<ListItem> buildYearItems(const std::vector<std::pair<std::string, std::string>>& eras, int firstYear,
                                     int currentYear, std::vector<std::string>* skipped = nullptr);
// The same from the exam folder: [年度] of system.ini, first year [生年月日] 開始
// (1900 when absent or not a number). Unusable entries are skipped and named in
// *problems, so that a bad line costs the candidate no birth year.
std::vector<ListItem> folderYearItems(int currentYear, std::vector<std::string>* problems = nullptr);
std::vector<ListItem> buildMonthItems();
int daysInMonth(int year, int month);
std::vector<ListItem> buildDayItems(int year, int month);
// Day index to select after the list is rebuilt (-1: none).
int keptDayIndex(int previousIndex, int dayCount);

enum class CandidateField { None, KaiCd, Juban, Sei, Mei, Year, Month, Day, Sex };

struct CandidateInput {
  std::string kaiCd, juban, sei, mei;
  int yearIndex = -1, monthIndex = -1, dayIndex = -1;
  bool man = false, woman = false;
};

struct ValidationFailure {
  CandidateField focus = CandidateField::None;  // None: focus unchanged
  std::string message;
};
std::optional<ValidationFailure> validateCandidate(const CandidateInput& in);

// Exam time of every part: "60分", or one "部種名称：60分" line per part joined by CR LF.
std::string examTimeText();
// all + add of a part's setup.ini (each 0 when absent).
int partMinutes(int part);

// shiken.ini [受験者情報] of the typed input (no validation); throws IniWriteError.
void storeCandidateInput(const CandidateInput& in, const std::vector<ListItem>& years,
                         const std::vector<ListItem>& months, const std::vector<ListItem>& days);

}  // namespace kt
