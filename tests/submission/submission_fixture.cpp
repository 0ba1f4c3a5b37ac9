/*
 * Builds a throwaway exam folder inside a scratch folder, and provides shell helpers for the
 * tests. The constructor points ExamFolder at <scratch>/exam and writes Shift-JIS ini files for
 * three parts, along with answers, logs and practical files. Archives written beside that folder
 * therefore land in the scratch folder, where archivesBeside finds them. run and shellArg let
 * tests drive external zip readers on those archives.
 */
#include "submission_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "foundation/exam_folder.h"

namespace kt::test {

ExamFixture::ExamFixture() : root_(scratch_.path() / "exam") {
  ExamFolder::setRoot(root_);
  writeBytes(root_ / "system/system.ini",
             sjis("[基本情報]\r\n部数=3\r\nサンプル問題=0\r\n試験コード=WD\r\n級コード=1\r\nバージョン=2016\r\n"
                  "OS=10\r\nパターン=A\r\n固有キー=K1234\r\nファイル名称=文書1級\r\n"));
  writeBytes(root_ / "system/shiken.ini",
             sjis("[受験者情報]\r\n会場コード=12345\r\n受験番号=17\r\n[試験情報]\r\n試験日=20160403\r\n"
                  "試験時間=2024/05/12 10:00:00\r\n"));
  writeBytes(root_ / "system/log.txt", sjis("共通ログ\r\n"));
  writeBytes(root_ / "system/1/setup.ini", sjis("[基本情報]\r\n試験区分=1\r\n部種名称=知識試験\r\n"));
  writeBytes(root_ / "system/2/setup.ini", sjis("[基本情報]\r\n試験区分=2\r\n部種名称=実技試験\r\n"));
  writeBytes(root_ / "system/3/setup.ini", sjis("[基本情報]\r\n試験区分=2\r\n部種名称=実技試験2\r\n"));
  writeBytes(root_ / "system/1/a.csv", "1,1,2\r\n");
  writeBytes(root_ / "system/1/log.txt", "part1\r\n");
  writeBytes(root_ / "system/2/log.txt", "part2\r\n");
  writeBytes(root_ / "system/2/cpu.txt", "cpu2\r\n");
  writeBytes(root_ / "system/Image/logo.bmp", std::string(300, 'B'));
  writeBytes(root_ / "実技用/文書1.docx", "docx bytes");
  writeBytes(root_ / "実技用/設問1/表.ods", std::string(5000, 'x'));
  writeBytes(root_ / "実技用/.hidden.txt", "hidden");
}

void ExamFixture::setTime(const std::filesystem::path& file, const std::string& when) {
  // sscanf stores the calendar year and a month from 1 to 12, so both are shifted to tm's origins:
  // 2024 becomes 124 and 05 becomes 4. A tm_isdst of -1 lets mktime decide daylight saving.
  std::tm tm{};
  std::sscanf(when.c_str(), "%d/%d/%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
              &tm.tm_sec);
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  const timespec t{std::mktime(&tm), 0};
  // Access and modification times are both set; AT_SYMLINK_NOFOLLOW stamps a link itself, not its
  // target.
  const timespec times[2] = {t, t};
  ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::vector<std::string> ExamFixture::archivesBeside() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(scratch_.path()))
    if (e.path() != root_) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string run(const std::string& command, int* status) {
  std::string out;
  // stderr is joined so that a reader's error text reaches the test's failure message.
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int st = ::pclose(p);
  // A command ended by a signal reports -1, the same as a shell that never started.
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

std::string shellArg(const std::filesystem::path& p) {
  std::string s = "'";
  for (char c : p.string()) {
    // Each single quote closes the quoted run, adds an escaped quote and reopens the run, so it's
    // becomes 'it'\''s'.
    if (c == '\'') s += "'\\''";
    else s += c;
  }
  return s + "'";
}

}  // namespace kt::test
