// The answer-file rule on a practical folder with every kind of file in it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "submission/answer_files.h"
#include "submission_fixture.h"
#include "../support/held_open.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::ExamFixture;
using test::writeBytes;

struct Listed {
  std::string relative;
  bool open;
  std::string modified;
  bool operator==(const Listed&) const = default;
};

void PrintTo(const Listed& l, std::ostream* os) { *os << l.relative << (l.open ? " open " : " ") << l.modified; }

std::vector<Listed> listing(std::string_view part, std::string_view start) {
  std::vector<Listed> out;
  for (const AnswerFile& f : answerFileListing(ExamFolder::root(), part, start))
    out.push_back({f.relative, f.open, f.modified});
  return out;
}

class AnswerFileRule : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(exam_ / "実技用");
    const std::string after = "2024/05/12 10:20:30", before = "2024/05/12 09:59:59";
    const std::pair<const char*, std::string> files[] = {
        {"b.docx", after},
        {"C.xlsx", after},                  // case-insensitive order: after b, before d
        {"d_before.docx", before},          // copied in before the start
        {"e_at_start.docx", "2024/05/12 10:00:00"},  // not later than the start
        {"設問1/f.pptx", after},            // subfolders keep their relative path
        {".hidden.docx", after},
        {"資料.docx", after},               // handed out: excluded
        {"参考/支店.ods", after},           // excluded with a "\" path in any letter case
        {"g_traversal.docx", after},        // a ".." value must not exclude it
        {"h_absolute.docx", after},         // nor an absolute one
        {"i_open.docx", after},
        {"j_office.ods", after},            // locked, and the office holds it
        {"k_crashed.ods", after},           // locked by an office that is gone
    };
    for (const auto& [name, when] : files) {
      writeBytes(exam_ / "実技用" / name, "x");
      ExamFixture::setTime(exam_ / "実技用" / name, when);
    }
    for (const char* lock : {".~lock.j_office.ods#", ".~lock.k_crashed.ods#"})
      writeBytes(exam_ / "実技用" / lock, ",candidate,host,12.05.2024 10:21;");
    writeBytes(exam_.outside() / "outside.docx", "x");
    fs::create_symlink(exam_.outside() / "outside.docx", exam_ / "実技用/link.docx");
    writeBytes(exam_ / "system/2/update_check.ini",
               test::sjis("[更新チェック]\r\n1=資料.docx\r\n2=参考\\支店.ODS\r\n3=設問1\\..\\g_traversal.docx\r\n"
                          "4=" + (exam_ / "実技用/h_absolute.docx").string() + "\r\n5=..\\system\\system.ini\r\n"));
  }
  ExamFixture exam_;
};

TEST_F(AnswerFileRule, ListsSavedAnswersOpenFilesAndNothingElse) {
  test::HeldOpen holder(exam_ / "実技用/i_open.docx");
  ASSERT_TRUE(holder.ok());
  // Held for reading only: open because its lock says an office has it.
  test::HeldOpen office(exam_ / "実技用/j_office.ods", O_RDONLY);
  ASSERT_TRUE(office.ok());
  const std::string t = "2024/05/12 10:20:30";
  EXPECT_EQ(listing("2", "2024/05/12 10:00:00"),
            (std::vector<Listed>{{"b.docx", false, t},
                                 {"C.xlsx", false, t},
                                 {"g_traversal.docx", false, t},
                                 {"h_absolute.docx", false, t},
                                 {"i_open.docx", true, ""},
                                 {"j_office.ods", true, ""},
                                 {"k_crashed.ods", false, t},
                                 {"設問1/f.pptx", false, t}}));
}

TEST_F(AnswerFileRule, WithoutStartTimeEveryFileCounts) {
  std::vector<std::string> names;
  for (const Listed& l : listing("2", "")) names.push_back(l.relative);
  EXPECT_EQ(names, (std::vector<std::string>{"b.docx", "C.xlsx", "d_before.docx", "e_at_start.docx",
                                             "g_traversal.docx", "h_absolute.docx", "i_open.docx",
                                             "j_office.ods", "k_crashed.ods", "設問1/f.pptx"}));
}

TEST_F(AnswerFileRule, ExclusionsBelongToTheirPartAndAMissingFolderListsNothing) {
  // Exam part 3 has no update_check.ini: nothing is excluded.
  EXPECT_EQ(listing("3", "2024/05/12 10:00:00").size(), 10u);
  fs::remove_all(exam_ / "実技用");
  EXPECT_TRUE(listing("2", "").empty());
}

}  // namespace
}  // namespace kt
