/*
 * Checks WriteOperationLog, which adds a time-stamped line to a log in system/<part>/, or in
 * system/ when the part is empty. Lines are stored as the Shift-JIS bytes that test::sjis
 * produces. A new file starts with a header and an empty line, and an existing file only gets
 * lines added. A missing folder drops the line without creating anything. The fixture pins the log
 * clock so the stamps are exact, and it releases the clock afterwards.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "foundation/operation_log.h"
#include "../support/test_support.h"

namespace kt {
namespace {

// mktime reads the fields as local time, and tm_isdst -1 lets it decide daylight saving. The
// milliseconds are added afterwards because std::tm has no field for them.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s, int ms) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

class OperationLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only part 2 gets a folder, so part 99 below has none.
    std::filesystem::create_directories(dir_ / "system/2");
    // Every line these tests write is stamped 2016/04/03 09:05:07.045.
    setLogClock([] { return localTime(2016, 4, 3, 9, 5, 7, 45); });
  }
  // An empty function gives back the default clock, so later tests are not pinned.
  void TearDown() override { setLogClock({}); }
  test::ScratchFolder dir_;
};

TEST_F(OperationLog, NewFileGetsHeaderThenExactEntryBytes) {
  WriteOperationLog("KTTP0030：注意事項の確認：表示", "2", "log.txt");
  WriteOperationLog("KTTP0030：次へ", "2", "log.txt");
  EXPECT_EQ(test::readBytes(dir_ / "system/2/log.txt"),
            test::sjis("以下のログを検出しました。\r\n\r\n"
                       "2016/04/03\t09:05:07.045\tKTTP0030：注意事項の確認：表示\r\n"
                       "2016/04/03\t09:05:07.045\tKTTP0030：次へ\r\n"));
}

TEST_F(OperationLog, PartDecidesTheFileAndMissingFoldersLoseTheLineQuietly) {
  WriteOperationLog("KTBG0010：受験プログラム起動", "", "log.txt");
  WriteOperationLog("例外発生：x", "", "Error.log");
  // The line for part 99 is lost and its folder is not created, as the last check shows.
  WriteOperationLog("lost", "99", "log.txt");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "system/log.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "system/Error.log"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/2/log.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/99"));
}

TEST_F(OperationLog, NeverRewritesAnExistingLog) {
  const std::string existing = test::sjis("古いログ\r\n");
  // The existing file has no header, and none is added in front of the new line.
  test::writeBytes(dir_ / "system/2/cpu.txt", existing);
  WriteOperationLog("CPU使用率：12/3", "2", "cpu.txt");
  EXPECT_EQ(test::readBytes(dir_ / "system/2/cpu.txt"),
            existing + test::sjis("2016/04/03\t09:05:07.045\tCPU使用率：12/3\r\n"));
}

TEST(LogLine, PadsEveryField) {
  // Every field is zero-padded: month 1 gives 01 and 7 ms gives 007. Empty text still ends in a
  // tab and CRLF.
  EXPECT_EQ(formatLogLine(localTime(2027, 1, 2, 0, 0, 9, 7), "x"), "2027/01/02\t00:00:09.007\tx\r\n");
  EXPECT_EQ(formatLogLine(localTime(2027, 12, 31, 23, 59, 59, 999), ""), "2027/12/31\t23:59:59.999\t\r\n");
}

}  // namespace
}  // namespace kt
