/*
 * Tests checkExamFolder and the ktexam-check command-line tool against a sample exam folder. The
 * sample-exam tool builds that folder once per suite, with copies of the exam program. Each test
 * works on its own fresh copy, plants faults by INI writes, file removals or byte edits, and then
 * inspects the returned problems (file, problem, fix). Command-line tests instead check the tool's
 * exit status and printed output. Tests share one scratch directory, holding the template and one
 * subdirectory per test name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../support/tool_run.h"
#include "exam_check.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "platform/office_profile.h"
#include "questions/question_structure.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Unlike the support library's writeBytes, this one does not create parent directories, so the
// file's folder must already exist.
void writeBytes(const fs::path& f, const std::string& b) { std::ofstream(f, std::ios::binary | std::ios::trunc) << b; }

// A copy of the sample folder; the program copies stay hard links of the
// built program, as make-sample-exam places them.
void copyExam(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    // Names starting with "[" are the program copies. Hard links keep their bytes identical to the
    // built program, which the content checks compare against.
    if (name.starts_with("[")) fs::create_hard_link(e.path(), to / name);
    else fs::copy(e.path(), to / name, fs::copy_options::recursive);
  }
}

using test::ToolRun;
ToolRun run(const std::string& cmd) { return test::runTool(cmd); }
std::string q(const fs::path& p) { return test::quoted(p); }

class ExamCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/ktcheck-XXXXXX";
    // The template lives here for the whole suite; TearDownTestSuite removes it with every test's
    // copy.
    scratch_ = new fs::path(::mkdtemp(tmpl));
    const std::string cmd = std::string("'") + KT_SAMPLE_EXAM_TOOL + "' " + q(template_()) + " --program '" +
                            KT_PROGRAM + "' >/dev/null 2>&1";
    // A failing sample-exam tool fails the suite setup, since every test copies its output.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*scratch_);
    delete scratch_;
  }
  static fs::path template_() { return *scratch_ / "template"; }

  void SetUp() override {
    // Named after the test so that tests never share a copy.
    dir_ = *scratch_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fresh();
  }
  // A new copy of the sample folder in exam_.
  void fresh() {
    // Removes all of dir_, including anything a test made beside the exam copy, such as disk2.
    fs::remove_all(dir_);
    exam_ = dir_ / "exam";
    copyExam(template_(), exam_);
  }
  void write(const std::string& rel, const std::string& section, const std::string& key, const std::string& value) {
    // Paths are relative to the current exam copy.
    iniWriteOnce(exam_ / rel, section, key, value);
  }
  // One "file: problem" line per problem, printed when an expectation fails.
  static std::string report(const std::vector<ExamFolderProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += p.file + ": " + p.problem + "\n";
    return s;
  }
  static fs::path* scratch_;
  fs::path dir_, exam_;
};
fs::path* ExamCheck::scratch_ = nullptr;

TEST_F(ExamCheck, SampleExamIsClean) {
  // This baseline matters: the fault tests below count messages exactly, so any problem in the
  // clean sample would break them all.
  const auto problems = checkExamFolder(exam_);
  EXPECT_TRUE(problems.empty()) << report(problems);
}

TEST_F(ExamCheck, EveryPlantedFaultIsReported) {
  write("system/1/setup.ini", "選択数", "1-1", "7");
  // Three zero display keys in one part are expected to give a single 表示モード message, as the count
  // check at the end requires.
  write("system/2/setup.ini", "基本情報", "全体", "0");
  write("system/2/setup.ini", "基本情報", "問題別", "0");
  write("system/2/setup.ini", "基本情報", "設問別", "0");
  // This setting is written to system.ini, but its expected message points at
  // system/CorrectExample/seitoureisakusei.
  write("system/system.ini", "基本情報", "連携未実行", "1");
  write("system/2/update_check.ini", "更新チェック", "逃げ道", "..\\..\\system\\shiken.ini");
  write("system/2/setup.ini", "図ファイル名称", "外", "../../../etc/passwd");
  fs::remove(exam_ / "[2]実技試験");
  fs::remove(exam_ / "system/Image/CloseBtn.png");
  std::ofstream(exam_ / "system/1/html/c/index4.html") << "<html></html>";
  // midashiPageAddress resolves against the exam folder root, so the root must be the copy before
  // the call.
  ExamFolder::setRoot(exam_);
  // The path from midashiPageAddress for part 1 with 9, created as an extra page; the checker is
  // expected to report it as a 導入ページ problem.
  const std::string leadGap = midashiPageAddress("1", 9).path;
  fs::create_directories((exam_ / leadGap).parent_path());
  std::ofstream(exam_ / leadGap) << "<html></html>";
  // Appends a key whose value bytes the checker is expected to report as not CP932.
  std::ofstream(exam_ / "system/system.ini", std::ios::app) << "壊れ=\x81\xFF\r\n";
  {
    // seito without the answer of 1-1
    std::ifstream in(exam_ / "system/seito[1].ini", std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    // Deletes from the "[1_1]" header up to the next section header. If no header follows, b is
    // npos and erase runs to the end.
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
    // A match needs the exact file and the words as a substring of the problem text.
    for (const auto& p : problems) found |= p.file == file && p.problem.find(words) != std::string::npos;
    EXPECT_TRUE(found) << file << " / " << words << "\nreported:\n" << all;
  }
  // Equal counts mean no fault gave a second message and nothing unplanted was reported.
  EXPECT_EQ(problems.size(), std::size(expected)) << all;
}

// A practical folder linked to another disk is fine and the report says where
// the answers go; a link that leads nowhere or around the exam folder is not.
TEST_F(ExamCheck, ALinkedPracticalFolderIsToldWhereItLeads) {
  const fs::path disk = dir_ / "disk2/answers";
  fs::create_directories(disk.parent_path());
  // Moves the practical folder out of the exam copy, then links it back under its old name.
  fs::rename(exam_ / "実技用", disk);
  fs::create_symlink(disk, exam_ / "実技用");
  // Run through the tool rather than the function, because the note about the link target appears
  // only in the tool's output.
  const ToolRun r = run(q(KT_CHECK_TOOL) + " " + q(exam_));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("note: 実技用 はリンクです。解答は " + disk.string() + " に保存され"), std::string::npos) << r.out;

  const std::pair<fs::path, std::string> bad[] = {
      {dir_ / "gone", "指す先"}, {exam_ / "system", "重なって"}, {dir_, "重なって"}};
  for (const auto& [target, words] : bad) {
    SCOPED_TRACE(target.string());
    // fs::remove on a symlink removes the link, not the folder it points to.
    fs::remove(exam_ / "実技用");
    fs::create_symlink(target, exam_ / "実技用");
    const auto problems = checkExamFolder(exam_);
    bool found = false;
    for (const auto& p : problems) found |= p.file == "実技用" && p.problem.find(words) != std::string::npos;
    EXPECT_TRUE(found) << report(problems);
  }
}

TEST_F(ExamCheck, BadPartCountStopsThePartChecks) {
  write("system/system.ini", "基本情報", "部数", "二");
  const auto problems = checkExamFolder(exam_);
  // A non-numeric part count must be the only problem, so none of the per-part checks run.
  ASSERT_EQ(problems.size(), 1u) << report(problems);
  EXPECT_NE(problems[0].problem.find("部数"), std::string::npos);
}

// Each fault a preparer made that the candidate would meet as a file error, a
// wrong count or a refused start: exactly one message, on the file to fix.
TEST_F(ExamCheck, EachPlantedFaultGivesOneMessage) {
  const auto page = [&](const std::string& rel) { return exam_ / "system" / rel; };
  // Every occurrence of from becomes to.
  const auto edit = [&](const fs::path& f, const std::string& from, const std::string& to) {
    std::string b = readBytes(f);
    ASSERT_NE(b.find(from), std::string::npos) << from;
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again. For example, "</body>" becomes "<img …></body>", and the next search starts
    // past that inserted "</body>".
    for (std::size_t at = b.find(from); at != std::string::npos; at = b.find(from, at + to.size()))
      b.replace(at, from.size(), to);
    writeBytes(f, b);
  };
  const auto toUtf8WithoutMark = [&](const std::string& rel) {
    // The CP932 bytes are re-encoded as UTF-8 with no byte order mark.
    writeBytes(exam_ / rel, cp932ToUtf8(readBytes(exam_ / rel)));
  };
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string file;   // where the message points
    std::string words;  // what it says
  };
  const Case cases[] = {
      {"whole-exam page missing while 全体=1", [&] { fs::remove(page("1/html/q/all/index.html")); },
       "system/1/html/q/all/index.html", "全体=1"},
      {"sub-question folder missing in the middle", [&] { fs::remove_all(page("1/html/q/setsumon/2-2")); },
       "system/1/html/q/setsumon/2-2", "setsumon/2-3 は表示されません"},
      {"last sub-question folder missing", [&] { fs::remove_all(page("1/html/q/setsumon/2-3")); },
       "system/1/html/q/setsumon/2-3", "[選択数] 2-3"},
      {"sub-question page file missing", [&] { fs::remove(page("1/html/q/setsumon/1-2/index.html")); },
       "system/1/html/q/setsumon/1-2/index.html", "設問別"},
      {"question folder missing", [&] { fs::remove_all(page("1/html/q/mondai/2")); }, "system/1/html/q/mondai/2",
       "mondai/3 とその設問"},
      {"question pages missing with 問題別=0",
       [&] {
         // Turns the per-question display off, then removes a page the checker must still require.
         write("system/1/setup.ini", "基本情報", "問題別", "0");
         fs::remove(page("1/html/q/mondai/1/index.html"));
       },
       "system/1/html/q/mondai/1/index.html", "問題別=0 でも mondai/1/index.html は必要"},
      {"[選択数] key without a page", [&] { write("system/1/setup.ini", "選択数", "4-1", "3"); },
       "system/1/html/q/setsumon/4-1", "[選択数] 4-1"},
      {"fewer choice letters than choices", [&] { write("system/1/setup.ini", "基本情報", "知識選択肢名称", "ABC"); },
       "system/1/setup.ini", "知識選択肢名称「ABC」は 3 文字ですが、選択数は最大 5"},
      {"picture of a page missing",
       [&] { edit(page("1/html/q/mondai/2/index.html"), "</body>", "<img src=\"zu/図1.png\"></body>"); },
       "system/1/html/q/mondai/2/index.html", "zu/図1.png"},
      {"anchor missing in the whole-exam page", [&] { edit(page("1/html/q/all/index.html"), "\"t2s1\"", "\"t2-1\""); },
       "system/1/html/q/all/index.html", "t2s1"},
      {"UTF-8 page declared Shift_JIS",
       [&] { edit(page("2/html/q/mondai/1/index.html"), "charset=\"UTF-8\"", "charset=\"Shift_JIS\""); },
       "system/2/html/q/mondai/1/index.html", "Shift_JIS と宣言"},
      {"Shift_JIS page declared UTF-8",
       [&] { writeBytes(page("1/html/c/index1.html"), utf8ToCp932(readBytes(page("1/html/c/index1.html")))); },
       "system/1/html/c/index1.html", "UTF-8 と宣言"},
      {"program copy named for Windows",
       [&] { fs::rename(exam_ / "[1]知識試験", exam_ / "[1]知識試験.exe"); }, "[1]知識試験", "「[1]知識試験.exe」"},
      {"program copy without the execute bit",
       [&] {
         fs::remove(exam_ / "[2]実技試験");
         fs::copy_file(KT_PROGRAM, exam_ / "[2]実技試験");
         fs::permissions(exam_ / "[2]実技試験", fs::perms::owner_read | fs::perms::owner_write);
       },
       "[2]実技試験", "実行の許可"},
      {"Windows program under the copy's name",
       [&] {
         fs::remove(exam_ / "[2]実技試験");
         // A file under the copy's name whose leading bytes the checker is expected to read as a
         // Windows program, made executable.
         writeBytes(exam_ / "[2]実技試験", std::string("MZ\x90\0", 4) + std::string(200, 'x'));
         fs::permissions(exam_ / "[2]実技試験", fs::perms::owner_all);
       },
       "[2]実技試験", "Windows 用"},
      {"part settings saved as UTF-8 without a mark", [&] { toUtf8WithoutMark("system/1/setup.ini"); },
       "system/1/setup.ini", "BOM のない UTF-8"},
      {"exam settings saved as UTF-8 without a mark", [&] { toUtf8WithoutMark("system/system.ini"); },
       "system/system.ini", "BOM のない UTF-8"},
      {"practical folder missing", [&] { fs::remove_all(exam_ / "実技用"); }, "実技用", "実技用フォルダがありません"},
      {"material not named in update_check.ini",
       [&] { std::ofstream(exam_ / "実技用/追加資料.fods") << "material"; }, "実技用/追加資料.fods", "update_check.ini に載っていない"},
      {"window class of the Windows office", [&] { write("system/system.ini", "基本情報", "APP検索名", "XLMAIN"); },
       "system/system.ini", "「XLMAIN」は Windows の Office のウィンドウクラス"},
      {"window class of another module",
       [&] { write("system/system.ini", "基本情報", "APP検索名", "libreoffice-writer"); }, "system/system.ini",
       "クラス libreoffice-calc"},
      {"version the office here does not report",
       [&] { write("system/system.ini", "基本情報", "APPVERチェック文字", "16.0"); }, "system/system.ini",
       "APPVERチェック文字「16.0」はこの PC の LibreOffice のバージョン「" + installedOfficeVersion().value_or("?") + "」"},
      {"folder used by a candidate", [&] { write("system/1/setup.ini", "基本情報", "正常終了", "E"); },
       "system/1/setup.ini", "使用済み"},
      {"exam settings saved as cp1252",
       [&] {
         std::string text;
         for (unsigned char c : cp932ToUtf8(readBytes(exam_ / "system/system.ini")))
           if (c < 0x80) text += static_cast<char>(c);
           else if ((c & 0xC0) == 0xC0) text += '?';  // one "?" for every Japanese character
         writeBytes(exam_ / "system/system.ini", text);
       },
       "system/system.ini", "CP932（Shift_JIS）ではありません"},
      {"misspelt section",
       [&] { edit(exam_ / "system/1/setup.ini", utf8ToCp932("[選択数]"), utf8ToCp932("[選択肢数]")); },
       "system/1/setup.ini", "[選択肢数] はプログラムが読みません（[選択数] の"},
      {"misspelt key", [&] { write("system/system.ini", "基本情報", "試験名称", "x"); }, "system/system.ini",
       "キー 試験名称 はプログラムが読みません（試験名 の"},
      {"misspelt material in update_check.ini",
       [&] { edit(exam_ / "system/2/update_check.ini", utf8ToCp932("売上データ"), utf8ToCp932("売上デ一タ")); },
       "system/2/update_check.ini", "実技用にあるのは「売上データ.fods」"},
      {"another program under the copy's name",
       [&] {
         fs::remove(exam_ / "[2]実技試験");
         // A runnable program that is not the exam program: the check tool itself.
         fs::copy_file(KT_CHECK_TOOL, exam_ / "[2]実技試験");
       },
       "[2]実技試験", "受験プログラムではありません"},
      {"copy of a part under its former name",
       [&] {
         write("system/1/setup.ini", "基本情報", "部種名称", "筆記試験");
         // The part is renamed and a copy is added under the new name. The message is expected on
         // the copy that still carries the old name.
         fs::copy_file(exam_ / "[1]知識試験", exam_ / "[1]筆記試験");
       },
       "[1]知識試験", "部 1 のプログラムは「[1]筆記試験」"},
      {"correct answer of four characters", [&] { write("system/seito[1].ini", "1_2", "正答", "0010"); },
       "system/seito[1].ini", "[1_2] 正答「0010」が 0 と 1 の 5 文字ではありません"},
      {"figure too large for 100 %",
       [&] {
         // A PNG signature and IHDR chunk header, then width and height, padded with zeros.
         std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
         png += std::string("\0\0\x4e\x20\0\0\0\x64", 8);  // 20000 x 100
         writeBytes(exam_ / "system/2/html/z/zu1.png", png + std::string(64, '\0'));
       },
       "system/2/html/z/zu1.png", "100 % で表示できません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so faults planted by earlier cases never add up.
    fresh();
    c.plant();
    const auto problems = checkExamFolder(exam_);
    ASSERT_EQ(problems.size(), 1u) << report(problems);
    EXPECT_EQ(problems[0].file, c.file);
    EXPECT_NE(problems[0].problem.find(c.words), std::string::npos) << problems[0].problem;
    // Every message must come with advice on how to fix it.
    EXPECT_FALSE(problems[0].fix.empty());
  }
}

// Copies are the installed program: a real copy left from before an upgrade is
// named; a hard link to the program is not.
TEST_F(ExamCheck, CopyOlderThanTheInstalledProgramIsNamed) {
  const fs::path installed = dir_ / "ktexam";
  fs::copy_file(KT_PROGRAM, installed);
  // Appended bytes make the installed program differ from KT_PROGRAM, while staying an ordinary
  // file.
  std::ofstream(installed, std::ios::app | std::ios::binary) << "newer build";
  fs::remove(exam_ / "[1]知識試験");
  fs::create_hard_link(installed, exam_ / "[1]知識試験");
  const auto problems = checkExamFolder(exam_, installed);
  ASSERT_EQ(problems.size(), 1u) << report(problems);
  // Part 1's copy is a hard link to the installed program and passes. Part 2's copy still links
  // KT_PROGRAM, whose bytes now differ, so only part 2 is named.
  EXPECT_EQ(problems[0].file, "[2]実技試験");
  EXPECT_NE(problems[0].problem.find("中身が違います"), std::string::npos) << problems[0].problem;
  EXPECT_NE(problems[0].fix.find("--install-copies " + installed.string()), std::string::npos) << problems[0].fix;
}

// The checker only reads: a folder with a stray sub-question stays as it was
// (the program itself logs that stray).
TEST_F(ExamCheck, CheckingWritesNothing) {
  // A stray sub-question folder, a case that the program itself would write to a log.
  fs::create_directories(exam_ / "system/1/html/q/setsumon/9-1");
  checkExamFolder(exam_);
  EXPECT_FALSE(fs::exists(exam_ / "system/1/log.txt"));
  EXPECT_FALSE(fs::exists(exam_ / "system/log.txt"));
}

TEST_F(ExamCheck, CommandLine) {
  // Clearing LANGUAGE and using the C locale makes the tool print its English texts.
  const std::string tool = "env -u LANGUAGE LC_ALL=C.UTF-8 " + q(KT_CHECK_TOOL);
  const ToolRun help = run(tool + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: ktexam-check EXAMFOLDER"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--install-copies PROGRAM EXAMFOLDER"), std::string::npos);

  EXPECT_EQ(run(tool + " " + q(exam_)).status, 0);
  fs::remove(exam_ / "system/1/html/q/all/index.html");
  const ToolRun bad = run(tool + " " + q(exam_));
  // Exit status 1 means the folder had problems; the Japanese test below shows 2 for a path that
  // is not a folder.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("system/1/html/q/all/index.html"), std::string::npos) << bad.out;
}

// Under a Japanese locale the checker's help and its own messages are Japanese.
TEST_F(ExamCheck, SpeaksJapaneseUnderAJapaneseLocale) {
  const std::string tool = "env -u LANGUAGE LC_ALL=ja_JP.UTF-8 " + q(KT_CHECK_TOOL);
  const ToolRun help = run(tool + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("使い方: ktexam-check 試験フォルダ"), std::string::npos) << help.out;
  const ToolRun clean = run(tool + " " + q(exam_));
  EXPECT_NE(clean.out.find("に問題はありません"), std::string::npos) << clean.out;
  const ToolRun none = run(tool + " " + q(dir_ / "nothing"));
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.out.find("はフォルダではありません"), std::string::npos) << none.out;
  const ToolRun placed = run(tool + " --install-copies " + q(KT_PROGRAM) + " " + q(exam_));
  EXPECT_EQ(placed.status, 0) << placed.out;
  // The install output names each copy with the program path, followed by whether it was placed as
  // a hard link or as a copy.
  EXPECT_NE(placed.out.find("[1]知識試験: " + std::string(KT_PROGRAM)), std::string::npos) << placed.out;
  EXPECT_TRUE(placed.out.find("へのハードリンク") != std::string::npos || placed.out.find("のコピー") != std::string::npos)
      << placed.out;
  const ToolRun noProgram = run(tool + " --install-copies " + q(dir_ / "nothing") + " " + q(exam_));
  EXPECT_EQ(noProgram.status, 1);
  EXPECT_NE(noProgram.out.find("は実行できるプログラムファイルではありません"), std::string::npos) << noProgram.out;
}

// A folder prepared on Windows: copies named .exe, one a symbolic link, one
// without the execute bit. The install step places proper copies.
TEST_F(ExamCheck, InstallCopiesPlacesRunnableCopies) {
  fs::rename(exam_ / "[1]知識試験", exam_ / "[1]知識試験.exe");
  fs::remove(exam_ / "[2]実技試験");
  fs::create_symlink(KT_PROGRAM, exam_ / "[2]実技試験");
  // The .exe name and the symlink are each reported once.
  ASSERT_EQ(checkExamFolder(exam_).size(), 2u);

  const ToolRun r = run(q(KT_CHECK_TOOL) + " --install-copies " + q(KT_PROGRAM) + " " + q(exam_));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[1]知識試験.exe is not used"), std::string::npos) << r.out;
  for (const char* copy : {"[1]知識試験", "[2]実技試験"}) {
    SCOPED_TRACE(copy);
    const fs::path p = exam_ / copy;
    // symlink_status inspects the path itself, so a symlink left in place is not followed to the
    // program.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(p)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p)));
    EXPECT_EQ(::access(p.c_str(), X_OK), 0);
    EXPECT_EQ(readBytes(p), readBytes(KT_PROGRAM));
  }
  // The Windows copy is left for the preparer, and named until it is gone.
  const auto left = checkExamFolder(exam_);
  ASSERT_EQ(left.size(), 1u) << report(left);
  EXPECT_EQ(left[0].file, "[1]知識試験.exe");
  fs::remove(exam_ / "[1]知識試験.exe");
  // The installed program is given too, so the content comparison runs and must also pass.
  const auto problems = checkExamFolder(exam_, KT_PROGRAM);
  EXPECT_TRUE(problems.empty()) << report(problems);

  // Nothing to place from: the folder stays as it is.
  const ToolRun missing = run(q(KT_CHECK_TOOL) + " --install-copies " + q(dir_ / "nothing") + " " + q(exam_));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("not an executable program file"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace kt
