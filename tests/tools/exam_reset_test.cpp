// ktexam-reset on folders that went through an exam: afterwards they equal a
// freshly written sample folder byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <fstream>
#include <map>
#include <string>

#include "../support/test_support.h"
#include "../support/tool_run.h"
#include "exam_check.h"
#include "flow/folder_reset.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "platform/platform.h"
#include "submission/archive_naming.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

using test::readBytes;
using test::writeBytes;

using test::ToolRun;
ToolRun run(const std::string& cmd) { return test::runTool(cmd); }
std::string q(const fs::path& p) { return test::quoted(p); }

// Every file and folder below root with its bytes ("/" for a folder).
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = e.path().lexically_relative(root).generic_string();
    out[rel] = e.is_directory() ? "/" : readBytes(e.path());
  }
  return out;
}

// Names of what differs between two trees.
std::string differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::string d;
  for (const auto& [k, v] : a) {
    auto it = b.find(k);
    if (it == b.end()) d += "only in fresh: " + k + "\n";
    else if (it->second != v) d += "differs: " + k + "\n";
  }
  for (const auto& [k, v] : b)
    if (!a.count(k)) d += "only in used: " + k + "\n";
  return d;
}

class ExamReset : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ktreset-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    // Instance locks are per program file name on the whole machine: copies
    // of the same name that other tests run must not count as this folder's.
    fs::create_directories(dir_ / "run");
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A sample folder in dir_/<name>/exam; the archives land in dir_/<name>.
  fs::path makeExam(const std::string& name, const std::string& options = "") {
    const fs::path exam = dir_ / name / "exam";
    const std::string cmd = q(KT_SAMPLE_EXAM_TOOL) + " " + q(exam) + " --program " + q(KT_PROGRAM) + " " + options +
                            " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return exam;
  }

  // What the program writes while a candidate takes both parts, with the
  // program's own INI writer and in its order.
  static void takeExam(const fs::path& exam, bool real) {
    const auto w = [&](const std::string& rel, const char* s, const char* k, const std::string& v) {
      iniWriteOnce(exam / rel, s, k, v);
    };
    writeBytes(exam / "system/log.txt", utf8ToCp932("2026/12/13 09:00:00,KTBG0010：受験プログラムを開始\r\n"));
    if (fs::exists(exam / "system/CorrectExample/seitoureisakusei")) {
      // The scoring-data step: the tool reports success, the step records it.
      w("system/CorrectExample/system.ini", "Information", "status", "1");
      w("system/system.ini", "基本情報", "連携未実行", "E");
    }
    w("system/1/setup.ini", "基本情報", "試験開始", "0");
    for (auto [k, v] : {std::pair{"会場コード", "12345"}, {"受験番号", "17"}, {"姓", "山田"}, {"名", "花子"}, {"年", "2001"},
                        {"月", "4"}, {"日", "1"}, {"性別", "2"}})
      w("system/shiken.ini", "受験者情報", k, v);
    w("system/shiken.ini", "試験情報", "試験日", "20261213");
    w("system/shiken.ini", "試験情報", "試験時間", "2026/12/13 09:05:00");
    w("system/1/setup.ini", "基本情報", "試験開始", "1");
    writeBytes(exam / "system/1/a.csv", "2,1,12345,17,2,3,1,4,3,2\r\n");
    w("system/1/setup.ini", "試験時間", "now", "21");
    writeBytes(exam / "system/1/.a.csv.tmp", "2,1,12345,17,2");  // a writer killed half-way
    if (real) w("system/1/setup.ini", "基本情報", "正常終了", "E");
    writeBytes(exam / "system/1/log.txt", "log\r\n");

    w("system/2/setup.ini", "基本情報", "試験開始", "0");
    w("system/2/setup.ini", "試験時間", "add", "10");
    w("system/2/setup.ini", "基本情報", "試験開始", "1");
    for (auto [k, v] : {std::pair{"位置", "1"}, {"問題状況", "1"}, {"仕上り見本状況", "1"}, {"移動後メイン横幅", "900"}})
      w("system/2/setup.ini", "画面情報", k, v);
    w("system/2/setup.ini", "図・仕上り見本", "表示方法", "PAGE");
    w("system/2/setup.ini", "図・仕上り見本", "倍率", "100");
    w("system/2/setup.ini", "試験時間", "now", "58");
    w("system/2/layout.ini", "サイズ", "SelfLeft", "0");
    writeBytes(exam / "system/2/cpu.txt", "cpu\r\n");
    writeBytes(exam / "system/2/log.txt", "log\r\n");
    writeBytes(exam / "system/Error.log", "error\r\n");
    writeBytes(exam / "実技用/売上集計.fods", "answer");
    writeBytes(exam / "実技用/提出/グラフ.fods", "answer");
    writeBytes(exam / "実技用/.~lock.売上集計.fods#", "lock");
    if (real) w("system/2/setup.ini", "基本情報", "正常終了", "T");
    writeBytes(exam / "system/temp.zip.x3Fa9", "partial");
    // The end of a real exam deletes the practical folder and the answer records.
    if (real) {
      fs::remove_all(exam / "実技用");
      fs::remove(exam / "system/1/a.csv");
    }
  }

  // The answer and backup archives, as the end of the exam names them.
  static void writeArchives(const fs::path& exam) {
    ExamFolder::setRoot(exam);
    const ArchiveNameFacts facts = readArchiveNameFacts();
    writeBytes(exam.parent_path() / answerArchiveFileName(facts, 1), "PK");
    writeBytes(exam.parent_path() / backupArchiveFileName(facts, 0), "PK");
  }

  ToolRun reset(const fs::path& exam, const std::string& options = "") {
    return run(q(KT_RESET_TOOL) + " " + q(exam) + " " + options);
  }

  fs::path dir_;
};

TEST_F(ExamReset, UsedFolderBecomesFreshAgain) {
  struct Case {
    const char* name;
    const char* options;
    bool real;
  };
  for (const Case& c : {Case{"sample exam", "", false}, Case{"real exam", "--real", true},
                        Case{"with the scoring-data step", "--scoring-step", false}}) {
    SCOPED_TRACE(c.name);
    const fs::path fresh = makeExam(std::string(c.name) + "-fresh", c.options);
    const fs::path used = makeExam(std::string(c.name) + "-used", c.options);
    takeExam(used, c.real);
    writeArchives(used);
    const auto problems = checkExamFolder(used);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().problem.find("使用済み"), std::string::npos);
    EXPECT_NE(problems.back().fix.find("ktexam-reset"), std::string::npos);

    const ToolRun r = reset(used);
    for (const char* listed : {"system/shiken.ini: section [受験者情報] removed", "試験開始 cleared (was \"1\")",
                               "[試験時間] now removed (was \"58\")", "section [画面情報] removed", "remove system/2/cpu.txt",
                               "remove system/temp.zip.x3Fa9"})
      EXPECT_NE(r.out.find(listed), std::string::npos) << listed << "\n" << r.out;
    if (c.real) {
      // The practical material went with the end of the exam: only a copy brings it back.
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.out.find("still needed: 実技用/ is missing"), std::string::npos) << r.out;
      fs::copy(fresh / "実技用", used / "実技用", fs::copy_options::recursive);
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_NE(r.out.find("remove folder 実技用/提出/"), std::string::npos) << r.out;
    }
    EXPECT_EQ(differences(tree(fresh), tree(used)), "");
    EXPECT_TRUE(checkExamFolder(used).empty());
    EXPECT_EQ(reset(used).out.find("nothing to do") != std::string::npos, true);
  }
}

// The checker plans a reset of the folder it checks while the exam-folder root
// may name another folder: planning neither reads nor moves that root.
TEST_F(ExamReset, PlanningLeavesTheExamFolderRootAlone) {
  const fs::path used = makeExam("used");
  takeExam(used, false);
  const fs::path other = makeExam("other");
  ExamFolder::setRoot(other);
  const fs::path root = ExamFolder::root();
  const ResetPlan plan = planReset(used);
  EXPECT_EQ(ExamFolder::root(), root);
  std::string steps;
  for (const ResetStep& s : plan.steps) steps += s.text() + "\n";
  for (const char* listed : {"system/shiken.ini: section [受験者情報] removed", "[試験時間] now removed (was \"58\")",
                             "remove folder 実技用/提出/"})
    EXPECT_NE(steps.find(listed), std::string::npos) << listed << "\n" << steps;
  EXPECT_TRUE(planReset(other).steps.empty());
  EXPECT_EQ(ExamFolder::root(), root);
}

TEST_F(ExamReset, RefusesWhileTheCandidateCouldLoseAnswers) {
  const fs::path exam = makeExam("exam");
  takeExam(exam, true);
  const auto before = tree(exam);

  const ToolRun noArchive = reset(exam);
  EXPECT_EQ(noArchive.status, 1);
  EXPECT_NE(noArchive.out.find("archive not found: " + (exam.parent_path() / "12345_EL_2_74_LX_A_20261213_17［T2E01］提出用答案(1).jkp").string()),
            std::string::npos)
      << noArchive.out;
  EXPECT_NE(noArchive.out.find("--force"), std::string::npos);
  EXPECT_EQ(differences(before, tree(exam)), "");

  const ToolRun dry = reset(exam, "--dry-run --force");
  EXPECT_EQ(dry.status, 1) << dry.out;  // the practical material is still needed
  EXPECT_NE(dry.out.find("would remove system/2/layout.ini"), std::string::npos) << dry.out;
  EXPECT_EQ(differences(before, tree(exam)), "");

  writeArchives(exam);
  {
    // A running copy holds its instance lock; the reset keeps its hands off.
    const auto platform = makeLinuxPlatform();
    const auto lock = platform->tryLockInstance("[2]実技試験");
    ASSERT_NE(lock, nullptr);
    const ToolRun running = reset(exam);
    EXPECT_EQ(running.status, 1);
    EXPECT_NE(running.out.find("[2]実技試験 is running"), std::string::npos) << running.out;
    EXPECT_EQ(differences(before, tree(exam)), "");
  }
  const ToolRun done = reset(exam);
  EXPECT_NE(done.out.find("reset ("), std::string::npos) << done.out;
  EXPECT_EQ(iniRead(exam / "system/1/setup.ini", "基本情報", "正常終了"), "");
}

// The real program copies take the exam under X with the scripted candidate
// (as scripts/demo --headless does); after the reset the folder equals a fresh
// one and the same exam runs through again.
TEST_F(ExamReset, RealExamRunsAgainAfterTheReset) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/test runs one)";
  const fs::path fresh = makeExam("fresh", "--knowledge-only --real");
  const fs::path used = makeExam("used", "--knowledge-only --real");
  fs::create_directories(dir_ / "scenarios");
  fs::copy_file(fs::path(KT_SOURCE_DIR) / "tools/scenarios/knowledge-only-exam.txt", dir_ / "scenarios/part1.txt");
  fs::copy_file(fs::path(KT_SOURCE_DIR) / "tools/scenarios/knowledge-only-exam-2.txt", dir_ / "scenarios/part2.txt");
  const auto archives = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(used.parent_path())) n += e.path().extension() == ".jkp";
    return n;
  };
  const auto takeExam = [&] {
    const std::string cmd = "env QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb KTEXAM_SCENARIO=" +
                            q(dir_ / "scenarios/part{part}.txt") + " timeout 240 " + q(used / "[1]知識試験") + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // Part 1 started the copy of part 2 and ended; part 2 writes the archives.
    const std::string part2Runs = "pgrep -f " + q(used.string() + "/\\[2\\]") + " >/dev/null";
    for (int k = 0; k < 480 && std::system(part2Runs.c_str()) == 0; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
  };

  takeExam();
  ASSERT_EQ(archives(), 1) << "the first exam wrote no answer archive";
  ASSERT_EQ(iniRead(used / "system/2/setup.ini", "基本情報", "正常終了"), "E");
  const ToolRun r = reset(used);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(differences(tree(fresh), tree(used)), "") << r.out;

  takeExam();
  EXPECT_EQ(archives(), 2) << "the exam did not run through again after the reset";
  EXPECT_EQ(iniRead(used / "system/1/setup.ini", "基本情報", "正常終了"), "E");
  EXPECT_EQ(iniRead(used / "system/2/setup.ini", "基本情報", "正常終了"), "E");
}

// In a folder nobody used, a file the preparer forgot to list is material,
// not an answer: it stays and is named.
// A practical folder that is a link: the answers go from where it leads, the
// link stays; a link that leads onto the exam folder itself is never emptied.
TEST_F(ExamReset, LinkedPracticalFolder) {
  const fs::path exam = makeExam("exam");
  takeExam(exam, false);
  const fs::path away = dir_ / "away";
  fs::rename(exam / "実技用", away);
  fs::create_directory_symlink(away, exam / "実技用");
  std::string steps;
  for (const ResetStep& s : planReset(exam).steps) steps += s.text() + "\n";
  EXPECT_NE(steps.find("remove 実技用/売上集計.fods"), std::string::npos) << steps;

  fs::remove(exam / "実技用");
  fs::create_directory_symlink(exam.parent_path(), exam / "実技用");
  const ResetPlan plan = planReset(exam);
  for (const ResetStep& s : plan.steps) EXPECT_NE(s.file.rfind("実技用", 0), 0u) << s.text();
  ASSERT_EQ(plan.stillNeeded.size(), 1u);
  EXPECT_NE(plan.stillNeeded[0].find("overlaps the exam folder"), std::string::npos) << plan.stillNeeded[0];
}

// A file the plan named but that went before the reset came to it is not
// brought back as an empty file.
TEST_F(ExamReset, AFileGoneSincePlanningStaysGone) {
  const fs::path exam = makeExam("exam");
  takeExam(exam, false);
  const ResetPlan plan = planReset(exam);
  fs::remove(exam / "system/shiken.ini");
  applyReset(exam, plan);
  EXPECT_FALSE(fs::exists(exam / "system/shiken.ini"));
  EXPECT_EQ(iniRead(exam / "system/2/setup.ini", "画面情報", "位置"), "");
}

TEST_F(ExamReset, UnlistedMaterialOfAFreshFolderStays) {
  const fs::path exam = makeExam("exam");
  writeBytes(exam / "実技用/追加資料.fods", "material");
  const ToolRun r = reset(exam);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("left in place: 実技用/追加資料.fods"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(exam / "実技用/追加資料.fods"));
}

// The help, the refusals and the steps in the language of the locale: English,
// or Japanese for venue staff.
TEST_F(ExamReset, HelpAndMessagesInTheLocaleLanguage) {
  const fs::path exam = makeExam("exam");
  iniWriteOnce(exam / "system/1/setup.ini", "基本情報", "正常終了", "E");
  struct Case {
    const char* locale;
    const char* usage;
    const char* notAnExamFolder;
    const char* wouldClear;
  };
  const Case cases[] = {
      {"C.UTF-8", "usage: ktexam-reset EXAMFOLDER [--dry-run] [--force]", "is not an exam folder",
       "would system/1/setup.ini: [基本情報] 正常終了 cleared (was \"E\")"},
      {"ja_JP.UTF-8", "使い方: ktexam-reset 試験フォルダ [--dry-run] [--force]", "は試験フォルダではありません",
       "（予定）system/1/setup.ini: [基本情報] 正常終了 を空にする（元は \"E\"）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::string tool = std::string("env -u LANGUAGE LC_ALL=") + c.locale + " " + q(KT_RESET_TOOL);
    const ToolRun help = run(tool + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(c.usage), std::string::npos) << help.out;
    const ToolRun none = run(tool + " " + q(dir_));
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.out.find(c.notAnExamFolder), std::string::npos) << none.out;
    const ToolRun dry = run(tool + " " + q(exam) + " --dry-run --force");
    EXPECT_NE(dry.out.find(c.wouldClear), std::string::npos) << dry.out;
  }
}

}  // namespace
}  // namespace kt
