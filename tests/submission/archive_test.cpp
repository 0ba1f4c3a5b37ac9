// Archive names, contents, the real readers' view of our archives, the move
// that must not fail silently, and the clean-up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "submission/answer_archive.h"
#include "submission/answer_files.h"
#include "submission/archive_naming.h"
#include "submission_fixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::ExamFixture;
using test::shellArg;
using test::readBytes;
using test::run;
using test::writeBytes;

ArchiveNameFacts workedExample() {
  ArchiveNameFacts f;
  f.kaijoCode = "12345";
  f.shikenCode = "WD";
  f.kyuCode = "1";
  f.version = "2016";
  f.os = "10";
  f.pattern = "A";
  f.shikenBi = "20160403";
  f.juban = "17";
  f.koyuKey = "K1234";
  f.fileMeisho = "文書1級";
  return f;
}

// Each row overrides the extension flag, identifier and candidate number of the worked example.
// The answer counter n is always written, as "(n)". A backup index of 0 leaves the suffix off, and
// 2 gives "(2)".
TEST(ArchiveNames, AnswerAndBackupNamesPieceByPiece) {
  struct Case {
    bool extended;
    std::string key, juban;
    int n, i;
    std::string answer, backup;
  };
  // In the last row the slashes of "../../17" become underscores while the dots stay, so both
  // names hold ".._.._17" and no path separator.
  const Case cases[] = {
      {false, "K1234", "17", 1, 0, "12345_WD_1_2016_10_A_20160403_17［K1234］提出用答案(1).jkp",
       "バックアップ用_文書1級_12345_17［K1234］.zip"},
      {false, "K1234", "17", 2, 2, "12345_WD_1_2016_10_A_20160403_17［K1234］提出用答案(2).jkp",
       "バックアップ用_文書1級_12345_17［K1234］(2).zip"},
      // An extension marks the answer archive only; the identifier is cut to five characters.
      {true, "K1234", "17", 1, 1, "12345_WD_1_2016_10_A_20160403_17［T1234］提出用答案(1).jkp",
       "バックアップ用_文書1級_12345_17［K1234］(1).zip"},
      {true, "K123456", "17", 1, 1, "12345_WD_1_2016_10_A_20160403_17［T1234］提出用答案(1).jkp",
       "バックアップ用_文書1級_12345_17［K123456］(1).zip"},
      {true, "鍵", "17", 1, 1, "12345_WD_1_2016_10_A_20160403_17［T］提出用答案(1).jkp",
       "バックアップ用_文書1級_12345_17［鍵］(1).zip"},
      // A value can never move the archive into another folder.
      {false, "K1234", "../../17", 1, 1, "12345_WD_1_2016_10_A_20160403_.._.._17［K1234］提出用答案(1).jkp",
       "バックアップ用_文書1級_12345_.._.._17［K1234］(1).zip"},
  };
  // Each case starts from a fresh copy, so no override carries into the next row.
  for (const Case& c : cases) {
    ArchiveNameFacts f = workedExample();
    f.extended = c.extended;
    f.koyuKey = c.key;
    f.juban = c.juban;
    EXPECT_EQ(answerArchiveFileName(f, c.n), c.answer);
    EXPECT_EQ(backupArchiveFileName(f, c.i), c.backup);
  }
}

TEST(ArchiveNames, FactsComeFromTheExamFolderAndAnyPartsExtension) {
  ExamFixture exam;
  // With the fixture untouched, the facts read back from its ini files give the same name as the
  // worked example.
  EXPECT_EQ(answerArchiveFileName(readArchiveNameFacts(), 1), answerArchiveFileName(workedExample(), 1));
  // Writing an add value of 10 into part 3's exam-time section switches the answer name to the
  // extended form, K1234 becoming T1234, though only one part changed.
  WriteIni("system/3/setup.ini", "試験時間", "add", false, "10");
  EXPECT_EQ(answerArchiveFileName(readArchiveNameFacts(), 1),
            "12345_WD_1_2016_10_A_20160403_17［T1234］提出用答案(1).jkp");
}

// The extra files probe the filters. The leftover bk_temp.zip, the hidden .ini under system, both
// links to things outside and the fixture's 実技用/.hidden.txt appear in neither list. A file inside
// the hidden .cache folder appears in both.
TEST(ArchiveContents, EntriesOfBothArchivesInOrder) {
  ExamFixture exam;
  writeBytes(exam / "system/bk_temp.zip", "left over");
  writeBytes(exam / "system/.hidden.ini", "x");
  writeBytes(exam.outside() / "secret.txt", "outside");
  fs::create_symlink(exam.outside() / "secret.txt", exam / "実技用/link.txt");
  fs::create_directories(exam.outside() / "dir");
  writeBytes(exam.outside() / "dir/inner.txt", "outside");
  fs::create_symlink(exam.outside() / "dir", exam / "実技用/linkdir");
  fs::create_directories(exam / "実技用/.cache");
  writeBytes(exam / "実技用/.cache/in-hidden-folder.txt", "x");

  // The answer archive holds system's own ini and log files under bare names and each part's files
  // without its setup.ini. It skips the Image folder, and part 3 adds nothing because it holds
  // only setup.ini.
  std::vector<std::string> names;
  for (const auto& e : answerArchiveEntries()) names.push_back(e.name);
  // The practical folder once, although parts 2 and 3 are both practical.
  EXPECT_EQ(names, (std::vector<std::string>{"system.ini", "shiken.ini", "log.txt", "1/a.csv", "1/log.txt",
                                             "実技用/.cache/in-hidden-folder.txt", "実技用/文書1.docx",
                                             "実技用/設問1/表.ods", "2/log.txt", "2/cpu.txt"}));
  names.clear();
  for (const auto& e : backupArchiveEntries()) names.push_back(e.name);
  // The backup keeps the system prefix and takes everything under it except the leftover and
  // hidden files, in sorted order, followed by the practical files.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "system/1/a.csv", "system/1/log.txt", "system/1/setup.ini", "system/2/cpu.txt",
                       "system/2/log.txt", "system/2/setup.ini", "system/3/setup.ini", "system/Image/logo.bmp",
                       "system/log.txt", "system/shiken.ini", "system/system.ini",
                       "実技用/.cache/in-hidden-folder.txt", "実技用/文書1.docx", "実技用/設問1/表.ods"}));
}

// Extracts the archive with one reader into dir; "" on success, else the exit status and output.
std::string extractWith(const std::string& reader, const fs::path& archive, const fs::path& dir,
                        const std::string& password) {
  // Created first, so each reader gets an existing target folder.
  fs::create_directories(dir);
  std::string cmd;
  // LC_ALL=C.UTF-8 lets unzip and 7z write the Japanese entry names as UTF-8 file names.
  if (reader == "unzip") cmd = "LC_ALL=C.UTF-8 unzip -q -P " + shellArg(password) + " " + shellArg(archive) + " -d " + shellArg(dir);
  if (reader == "7z") cmd = "LC_ALL=C.UTF-8 7z x -y -p" + shellArg(password) + " -o" + shellArg(dir) + " " + shellArg(archive);
  // The python reader also checks each entry's header before extracting. Flag bit 0 marks the
  // entry as encrypted, and bit 0x800 marks its name as UTF-8, which every non-ASCII name must
  // carry. A failed assert makes the exit status non-zero.
  if (reader == "python")
    cmd = "python3 -c 'import sys,zipfile\n"
          "z=zipfile.ZipFile(sys.argv[1])\n"
          "for i in z.infolist():\n"
          "  assert i.flag_bits & 1, \"not encrypted: \"+i.filename\n"
          "  assert i.filename.isascii() or i.flag_bits & 0x800, \"name not flagged UTF-8: \"+i.filename\n"
          "z.extractall(sys.argv[2], pwd=sys.argv[3].encode())' " +
          shellArg(archive) + " " + shellArg(dir) + " " + shellArg(password);
  // Stays -1 if the shell could not be started, so that case also reports as a failure.
  int status = -1;
  const std::string out = run(cmd, &status);
  return status == 0 ? std::string() : "exit " + std::to_string(status) + ": " + out;
}

TEST(AnswerArchive, RealReadersDecryptEveryEntryToTheSameBytes) {
  ExamFixture exam;
  std::vector<double> progress;
  // Progress values are collected to check that at least one was reported and that the last is
  // exactly 1.0.
  const ArchiveOutcome r = writeAnswerArchiveFile(kDefaultArchivePassword, [&](double d) { progress.push_back(d); });
  ASSERT_TRUE(r.ok) << r.error;
  // The archive lands beside the exam folder, in the scratch folder, under counter 1, and the
  // temporary archive in system is gone once the move succeeded.
  EXPECT_EQ(r.name, exam.outside() / "12345_WD_1_2016_10_A_20160403_17［K1234］提出用答案(1).jkp");
  EXPECT_FALSE(fs::exists(exam / "system/temp.zip"));
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);

  const std::vector<ArchiveEntry> entries = answerArchiveEntries();
  // Each reader extracts into its own folder. Comparing every entry with its source, and counting
  // the regular files, shows that the reader found exactly those entries and no extra ones.
  for (const std::string reader : {"unzip", "7z", "python"}) {
    const fs::path dir = exam.outside() / ("x-" + reader);
    ASSERT_EQ(extractWith(reader, r.name, dir, kDefaultArchivePassword), "") << reader;
    for (const ArchiveEntry& e : entries)
      EXPECT_EQ(readBytes(dir / e.name), readBytes(e.source)) << reader << " " << e.name;
    std::size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(dir)) files += f.is_regular_file();
    EXPECT_EQ(files, entries.size()) << reader;
  }
  // Encrypted indeed: the wrong password opens nothing.
  EXPECT_NE(extractWith("unzip", r.name, exam.outside() / "x-wrong", "wrong"), "");
}

TEST(AnswerArchive, CountersNeverOverwriteAnEarlierArchive) {
  ExamFixture exam;
  const std::string answer1 = "12345_WD_1_2016_10_A_20160403_17［K1234］提出用答案(1).jkp";
  // An archive handed in earlier already takes counter 1, so the new one must take (2) and leave
  // the old bytes untouched.
  writeBytes(exam.outside() / answer1, "handed in earlier");
  ASSERT_TRUE(writeAnswerArchiveFile(kDefaultArchivePassword).ok);
  // Two backups in a row: the first gets no counter, the second gets (1).
  ASSERT_TRUE(writeBackupArchiveFile(kDefaultArchivePassword).ok);
  ASSERT_TRUE(writeBackupArchiveFile(kDefaultArchivePassword).ok);
  EXPECT_EQ(readBytes(exam.outside() / answer1), "handed in earlier");
  // Sorted byte-wise, "(1).zip" comes before ".zip" because '(' sorts below '.'.
  EXPECT_EQ(exam.archivesBeside(),
            (std::vector<std::string>{answer1, "12345_WD_1_2016_10_A_20160403_17［K1234］提出用答案(2).jkp",
                                      "バックアップ用_文書1級_12345_17［K1234］(1).zip",
                                      "バックアップ用_文書1級_12345_17［K1234］.zip"}));
  // The backup never holds its own temporary file.
  const std::string list = run("python3 -c 'import sys,zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())' " +
                               shellArg(exam.outside() / "バックアップ用_文書1級_12345_17［K1234］(1).zip"));
  // The listing must lack bk_temp yet contain system/system.ini, which shows the archive was
  // really read.
  EXPECT_EQ(list.find("bk_temp"), std::string::npos) << list;
  EXPECT_NE(list.find("system/system.ini"), std::string::npos) << list;
}

TEST(AnswerArchive, AFailedMoveIsAFailureAndKeepsTheArchiveForARetry) {
  ExamFixture exam;
  // A name longer than the file system allows: writing works, the move cannot.
  WriteIni("system/shiken.ini", "受験者情報", "会場コード", false, std::string(300, '9'));
  const ArchiveOutcome r = writeAnswerArchiveFile(kDefaultArchivePassword);
  EXPECT_FALSE(r.ok);
  // The error names the temporary file. It stays in system, still opens with the password and
  // holds part 1's answer as the fixture wrote it.
  EXPECT_NE(r.error.find("temp.zip"), std::string::npos) << r.error;
  EXPECT_EQ(exam.archivesBeside(), std::vector<std::string>{});
  ASSERT_TRUE(fs::exists(exam / "system/temp.zip"));
  EXPECT_EQ(extractWith("python", exam / "system/temp.zip", exam.outside() / "x", kDefaultArchivePassword), "");
  EXPECT_EQ(readBytes(exam.outside() / "x/1/a.csv"), "1,1,2\r\n");
}

TEST(ArchivePassword, ASettingOutsideTheExamFolderWithTheDefault) {
  ExamFixture exam;
  // The variable is saved so it can be restored, or unset if it was absent, for the tests that
  // follow.
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", exam.outside().c_str(), 1);
  // With no settings file under XDG_CONFIG_HOME/ktexam the default applies, and an empty password
  // value falls back to it too; only a non-empty value replaces it.
  EXPECT_EQ(archivePassword(), kDefaultArchivePassword);
  writeBytes(exam.outside() / "ktexam/ktexam.ini", "[archive]\r\npassword=\r\n");
  EXPECT_EQ(archivePassword(), kDefaultArchivePassword);
  writeBytes(exam.outside() / "ktexam/ktexam.ini", "[archive]\r\npassword=Other#Pass1\r\n");
  EXPECT_EQ(archivePassword(), "Other#Pass1");
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

TEST(CleanUp, RemovesAnswersButNeverWhatALinkPointsTo) {
  ExamFixture exam;
  writeBytes(exam.outside() / "keep.txt", "outside");
  fs::create_directories(exam.outside() / "keepdir");
  writeBytes(exam.outside() / "keepdir/inner.txt", "outside");
  // Links to a file and to a folder outside sit inside the practical folder, and 設問1 is made
  // read-only; the clean-up must still remove the whole practical folder.
  fs::create_symlink(exam.outside() / "keep.txt", exam / "実技用/設問1/link.txt");
  fs::create_symlink(exam.outside() / "keepdir", exam / "実技用/linkdir");
  ::chmod((exam / "実技用/設問1").c_str(), 0555);

  removeAnswerFiles();
  // symlink_status also catches a link left behind, which exists() on the path alone would miss
  // once the link's target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(exam / "実技用")));
  EXPECT_FALSE(fs::exists(exam / "system/1/a.csv"));
  // The link targets keep their content: the clean-up removed links, not what they lead to.
  EXPECT_EQ(readBytes(exam.outside() / "keep.txt"), "outside");
  EXPECT_EQ(readBytes(exam.outside() / "keepdir/inner.txt"), "outside");
  // Logs and settings stay.
  EXPECT_TRUE(fs::exists(exam / "system/2/log.txt"));
  EXPECT_TRUE(fs::exists(exam / "system/system.ini"));
}

// Venues link the practical folder to another disk: its files are the answers,
// while links inside it still lead nowhere.
TEST(LinkedPracticalFolder, ListedArchivedAndEmptiedThroughTheLink) {
  ExamFixture exam;
  const fs::path disk = exam.outside() / "disk2/answers";
  fs::create_directories(disk.parent_path());
  // The practical folder moves to a second location, and a link to it takes its place.
  fs::rename(exam / "実技用", disk);
  fs::create_symlink(disk, exam / "実技用");
  writeBytes(exam.outside() / "secret.txt", "outside");
  // This link inside the linked folder leads to a file outside. It must stay out of the listing
  // and both archives, and its target must survive the clean-up.
  fs::create_symlink(exam.outside() / "secret.txt", disk / "設問1/link.txt");

  std::vector<std::string> names;
  // Part 2's listing gives paths relative to the practical folder, reached through the link.
  for (const AnswerFile& f : answerFileListing(exam.root(), "2", "")) names.push_back(f.relative);
  EXPECT_EQ(names, (std::vector<std::string>{"文書1.docx", "設問1/表.ods"}));
  const std::vector<std::string> practical{"実技用/文書1.docx", "実技用/設問1/表.ods"};
  names.clear();
  for (const auto& e : answerArchiveEntries())
    if (e.name.starts_with("実技用/")) names.push_back(e.name);
  EXPECT_EQ(names, practical);
  names.clear();
  for (const auto& e : backupArchiveEntries())
    if (e.name.starts_with("実技用/")) names.push_back(e.name);
  EXPECT_EQ(names, practical);

  // Through the link, the target folder is emptied but kept, and the link itself is removed.
  removeAnswerFiles();
  EXPECT_FALSE(fs::exists(fs::symlink_status(exam / "実技用")));
  ASSERT_TRUE(fs::is_directory(disk));
  EXPECT_TRUE(fs::is_empty(disk));
  EXPECT_EQ(readBytes(exam.outside() / "secret.txt"), "outside");
  EXPECT_FALSE(fs::exists(exam / "system/1/a.csv"));
}

// A link that leads around the exam folder is removed, never emptied.
TEST(LinkedPracticalFolder, ALinkToTheExamFolderOrAboveOnlyGoesItself) {
  // Each target is relative to the link's own folder. "." is the exam folder, ".." the scratch
  // folder above it, and "system" the exam's system folder. In all three cases only the link goes,
  // and the logs and settings stay.
  for (const char* where : {".", "..", "system"}) {
    ExamFixture exam;
    fs::remove_all(exam / "実技用");
    fs::create_symlink(where, exam / "実技用");
    removeAnswerFiles();
    EXPECT_FALSE(fs::exists(fs::symlink_status(exam / "実技用"))) << where;
    EXPECT_TRUE(fs::exists(exam / "system/system.ini")) << where;
    EXPECT_TRUE(fs::exists(exam / "system/2/log.txt")) << where;
  }
}

// With サンプル問題=1 in system.ini, the clean-up removes nothing at all.
TEST(CleanUp, SampleExamKeepsEverything) {
  ExamFixture exam;
  WriteIni("system/system.ini", "基本情報", "サンプル問題", false, "1");
  removeAnswerFiles();
  EXPECT_TRUE(fs::exists(exam / "実技用/文書1.docx"));
  EXPECT_TRUE(fs::exists(exam / "system/1/a.csv"));
}

}  // namespace
}  // namespace kt
