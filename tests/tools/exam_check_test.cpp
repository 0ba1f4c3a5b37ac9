#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exam_check.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "knowledge/question_structure.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class ExamCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ktcheck-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    exam_ = dir_ / "exam";
    const std::string cmd = std::string("'") + KT_SAMPLE_EXAM_TOOL + "' '" + exam_.string() + "' --program '" +
                            KT_PROGRAM + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& rel, const std::string& section, const std::string& key, const std::string& value) {
    iniWriteOnce(exam_ / rel, section, key, value);
  }
  static std::string report(const std::vector<ExamFolderProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += p.file + ": " + p.problem + "\n";
    return s;
  }
  fs::path dir_, exam_;
};

TEST_F(ExamCheck, SampleExamIsClean) {
  const auto problems = checkExamFolder(exam_);
  EXPECT_TRUE(problems.empty()) << report(problems);
}

TEST_F(ExamCheck, EveryPlantedFaultIsReported) {
  write("system/1/setup.ini", "選択数", "1-1", "7");
  write("system/2/setup.ini", "基本情報", "全体", "0");
  write("system/2/setup.ini", "基本情報", "問題別", "0");
  write("system/2/setup.ini", "基本情報", "設問別", "0");
  write("system/system.ini", "基本情報", "連携未実行", "1");
  write("system/2/update_check.ini", "更新チェック", "逃げ道", "..\\..\\system\\shiken.ini");
  write("system/2/setup.ini", "図ファイル名称", "外", "../../../etc/passwd");
  fs::remove(exam_ / "[2]実技試験");
  fs::remove(exam_ / "system/Image/CloseBtn.png");
  std::ofstream(exam_ / "system/1/html/c/index4.html") << "<html></html>";
  ExamFolder::setRoot(exam_);
  const std::string leadGap = MidashiPageAddress("1", 9).path;
  fs::create_directories((exam_ / leadGap).parent_path());
  std::ofstream(exam_ / leadGap) << "<html></html>";
  std::ofstream(exam_ / "system/system.ini", std::ios::app) << "壊れ=\x81\xFF\r\n";
  {
    // seito without the answer of 1-1
    std::ifstream in(exam_ / "system/seito[1].ini", std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    const std::size_t a = s.find("[1_1]");
    ASSERT_NE(a, std::string::npos);
    const std::size_t b = s.find('[', a + 1);
    s.erase(a, b - a);
    std::ofstream(exam_ / "system/seito[1].ini", std::ios::binary | std::ios::trunc) << s;
  }

  const auto problems = checkExamFolder(exam_);
  const std::string all = report(problems);
  const std::pair<std::string, std::string> expected[] = {
      {"system/1/setup.ini", "[選択数] 1-1"},
      {"system/2/setup.ini", "表示モード"},
      {"system/CorrectExample/seitoureisakusei", "採点データ作成ツール"},
      {"system/2/update_check.ini", "逃げ道"},
      {"system/2/setup.ini", "[図ファイル名称] 外"},
      {"[2]実技試験", "プログラム"},
      {"system/Image/CloseBtn.png", "画像がありません"},
      {"system/1/html/c/index4.html", "注意事項ページ"},
      {leadGap, "導入ページ"},
      {"system/system.ini", "CP932"},
      {"system/seito[1].ini", "1_1"},
  };
  for (const auto& [file, words] : expected) {
    bool found = false;
    for (const auto& p : problems) found |= p.file == file && p.problem.find(words) != std::string::npos;
    EXPECT_TRUE(found) << file << " / " << words << "\nreported:\n" << all;
  }
  EXPECT_EQ(problems.size(), std::size(expected)) << all;
}

TEST_F(ExamCheck, BadPartCountStopsThePartChecks) {
  write("system/system.ini", "基本情報", "部数", "二");
  const auto problems = checkExamFolder(exam_);
  ASSERT_EQ(problems.size(), 1u) << report(problems);
  EXPECT_NE(problems[0].problem.find("部数"), std::string::npos);
}

}  // namespace
}  // namespace kt
