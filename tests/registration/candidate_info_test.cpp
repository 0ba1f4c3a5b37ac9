/*
 * Tests the candidate registration helpers: the birth-year, month and day lists, input validation,
 * exam time and version texts read from ini files, and storing the input. Validation reports only
 * the first failing field, checked in form order. Storing writes a value only for list items that
 * are selected. The text and store tests write system.ini, setup.ini and shiken.ini inside a
 * ScratchFolder and read them back by relative path.
 */
#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "registration/candidate_info.h"

namespace kt {
namespace {

TEST(YearList, ErasFromTheTableAndPlainYearsBeforeThem) {
  std::vector<std::string> skipped;
  // Years run newest first, 2026 down to 1980, giving 47 items. The era number counts from 01 in
  // the era's first year, so 2018 is 平成30. Years before the first era are plain, and the
  // unparsable "abc" entry is reported as skipped.
  const auto items = buildYearItems({{"1989", "平成"}, {"2019", "令和"}, {"abc", "壊れた"}}, 1980, 2026, &skipped);
  ASSERT_EQ(items.size(), 47u);
  EXPECT_EQ(items.front().text, "2026 (令和08)年");
  EXPECT_EQ(items.front().code, "2026");
  EXPECT_EQ(items[2026 - 2019].text, "2019 (令和01)年");
  EXPECT_EQ(items[2026 - 2018].text, "2018 (平成30)年");
  EXPECT_EQ(items[2026 - 1989].text, "1989 (平成01)年");
  EXPECT_EQ(items[2026 - 1988].text, "1988 年");
  EXPECT_EQ(items.back().text, "1980 年");
  EXPECT_EQ(skipped, std::vector<std::string>{"abc"});
  // With several candidates, the last entry in file order whose year fits wins.
  EXPECT_EQ(buildYearItems({{"2019", "令和"}, {"1989", "平成"}}, 2020, 2020).front().text, "2020 (平成32)年");
}

TEST(DayList, LeapYearsAndKeptSelection) {
  EXPECT_EQ(buildDayItems(2024, 2).size(), 29u);
  EXPECT_EQ(buildDayItems(2023, 2).size(), 28u);
  EXPECT_EQ(buildDayItems(1900, 2).size(), 28u);
  EXPECT_EQ(buildDayItems(2000, 2).size(), 29u);
  EXPECT_EQ(buildDayItems(2023, 4).back().text, "30日");
  EXPECT_EQ(buildDayItems(2023, 1).front().code, "1");
  // 29 February selected, year changed to a non-leap year: the 28th.
  EXPECT_EQ(keptDayIndex(28, 28), 27);
  EXPECT_EQ(keptDayIndex(3, 30), 3);
  EXPECT_EQ(keptDayIndex(-1, 30), -1);
  EXPECT_EQ(buildMonthItems().at(3).text, "04月");
}

TEST(Validation, FirstFailureInOrder) {
  // A valid input that each case copies and changes once through with().
  const CandidateInput ok{"12345", "1001", "山田", "太郎", 0, 0, 0, true, false};
  EXPECT_FALSE(validateCandidate(ok));
  struct Case {
    const char* name;
    CandidateInput in;
    CandidateField focus;
    const char* message;
  };
  auto with = [&](auto change) {
    CandidateInput c = ok;
    change(c);
    return c;
  };
  using F = CandidateField;
  const Case cases[] = {
      {"no venue", with([](auto& c) { c.kaiCd = ""; c.juban = ""; }), F::KaiCd, "E11会場コードを入力してください。"},
      {"four digits", with([](auto& c) { c.kaiCd = "1234"; }), F::KaiCd, "E11会場コードは半角で5文字としてください。"},
      {"full-width digits", with([](auto& c) { c.kaiCd = "１２３４５"; }), F::KaiCd,
       "E11会場コードは半角で5文字としてください。"},
      {"letters", with([](auto& c) { c.kaiCd = "12a45"; }), F::KaiCd, "E11会場コードは半角で5文字としてください。"},
      {"no number", with([](auto& c) { c.juban = ""; }), F::Juban, "E11受験番号を入力してください。"},
      {"number not numeric", with([](auto& c) { c.juban = "12-3"; }), F::Juban, "E11受験番号は数値で入力してください。"},
      {"number -999999", with([](auto& c) { c.juban = "-999999"; }), F::Juban, "E11受験番号は数値で入力してください。"},
      {"number too big", with([](auto& c) { c.juban = "99999999999"; }), F::Juban,
       "E11受験番号は数値で入力してください。"},
      {"no family name", with([](auto& c) { c.sei = ""; c.mei = ""; }), F::Sei, "E11姓を入力してください。"},
      {"no given name", with([](auto& c) { c.mei = ""; }), F::Mei, "E11名を入力してください。"},
      {"no month", with([](auto& c) { c.monthIndex = -1; c.dayIndex = -1; }), F::Month, "E11生年月日を選択してください。"},
      {"no day", with([](auto& c) { c.dayIndex = -1; }), F::Day, "E11生年月日を選択してください。"},
      {"no sex", with([](auto& c) { c.man = false; }), F::None, "E11性別を選択してください。"},
  };
  for (const auto& c : cases) {
    const auto f = validateCandidate(c.in);
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->focus, c.focus) << c.name;
    EXPECT_EQ(f->message, c.message) << c.name;
  }
  EXPECT_FALSE(validateCandidate(with([](auto& c) { c.kaiCd = "$1234"; })));  // hexadecimal converts
}

TEST(ExamTexts, TimeAndVersionFromTheFolder) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "system/system.ini",
                   test::sjis("[基本情報]\r\n部数=2\r\nバージョン表示=1\r\nバージョン名=365\r\nパターン表示=1\r\n"
                              "パターン名=A\r\n"));
  test::writeBytes(dir / "system/1/setup.ini", test::sjis("[基本情報]\r\n部種名称=知識試験\r\n[試験時間]\r\nall=50\r\nadd=10\r\n"));
  test::writeBytes(dir / "system/2/setup.ini", test::sjis("[基本情報]\r\n部種名称=実技試験\r\n[試験時間]\r\nall=x\r\n"));
  // Each part's time is all plus add, 50 + 10 = 60. A non-numeric value counts 0. Parts are joined
  // with CRLF and prefixed with their names; once 部数 is 1, only the time remains.
  EXPECT_EQ(examTimeText(), "知識試験：60分\r\n実技試験：0分");
  EXPECT_EQ(versionText(), "（365 A）");
  WriteIni("system/system.ini", "基本情報", "バージョン表示", false, "0");
  EXPECT_EQ(versionText(), "（A）");
  WriteIni("system/system.ini", "基本情報", "パターン表示", false, "");
  EXPECT_EQ(versionText(), "");
  WriteIni("system/system.ini", "基本情報", "部数", false, "1");
  EXPECT_EQ(examTimeText(), "60分");
}

TEST(CandidateStore, OnlySelectedItemsAreWritten) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(dir / "system");
  // Years 2000 down to 1990, so index 10 is 1990.
  const auto years = buildYearItems({}, 1990, 2000);
  const auto months = buildMonthItems();
  // Month and day are unselected (-1), and the last two flags choose the second sex, stored as
  // "2".
  CandidateInput in{"01234", "77", "佐藤", "", 10, -1, -1, false, true};
  storeCandidateInput(in, years, months, {});
  const auto get = [](const char* k) { return ReadIni("system/shiken.ini", "受験者情報", k); };
  EXPECT_EQ(get("会場コード"), "01234");
  EXPECT_EQ(get("年"), "1990");
  EXPECT_EQ(get("月"), "");
  EXPECT_EQ(get("性別"), "2");
  // Six keys remain: every field except month and day, including the empty given name.
  EXPECT_EQ(iniSectionKeys(dir / "system/shiken.ini", "受験者情報").size(), 6u);  // no 月, 日
}

}  // namespace
}  // namespace kt
