// kt-play and ktexam-preview as a preparer runs them for a dry run of a folder:
// the named controls of the screen in front, a hand-over that is reported, not
// played, when the scenario is for one part only, every part played through to
// the archive when the scenario is per part, and folders named relative to the
// working folder.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exitCode = -1;
  std::string output;
};

ToolRun run(const QString& program, const QStringList& args, int timeoutMs = 120000, const QString& workDir = {}) {
  QProcess p;
  p.setWorkingDirectory(workDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  env.insert("XDG_RUNTIME_DIR", QDir::tempPath());
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) p.kill();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
}

class KtPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    exam_ = make("exam", "--knowledge-only");
  }
  // A sample folder below the test's folder.
  QString make(const QString& name, const QString& options) {
    const QString dir = QString::fromStdString((root() / name.toStdString()).string());
    QStringList args{dir};
    args << options.split(' ');
    const ToolRun gen = run(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), args);
    EXPECT_EQ(gen.exitCode, 0) << gen.output;
    return dir;
  }
  fs::path root() const { return fs::path(dir_.path().toStdString()); }
  void copyScenario(const char* from, const std::string& to, const std::string& prefix = {}) {
    std::ifstream in(fs::path(KT_SOURCE_DIR) / "tools/scenarios" / from, std::ios::binary);
    fs::create_directories(root() / "scenarios");
    std::ofstream(root() / "scenarios" / to, std::ios::binary) << prefix << in.rdbuf();
  }
  int archives(const fs::path& dir) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".jkp";
    return n;
  }
  QTemporaryDir dir_;
  QString exam_;
};

TEST_F(KtPlay, ListsTheNamedControlsOfTheScreenInFront) {
  const ToolRun r = run(QString::fromUtf8(KT_PLAY_TOOL), {exam_, "-", "--list-controls"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("screen frmKTBG0010"), std::string::npos) << r.output;
  for (const char* control : {"KaiCdEdt", "JubanEdt", "NextBtn", "CloseImg"})
    EXPECT_NE(r.output.find(std::string("  ") + control + " "), std::string::npos) << control << "\n" << r.output;
}

TEST_F(KtPlay, OnePartScenarioStopsAtTheHandOver) {
  // Part 1 of the knowledge-only sample, then Next on its result screen.
  std::ifstream in(KT_SOURCE_DIR "/tools/scenarios/knowledge-only-exam.txt", std::ios::binary);
  const std::string part1((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string scenario = dir_.path().toStdString() + "/part1-only.txt";
  std::ofstream(scenario, std::ios::binary) << part1 << "\nwait SeitoSuLbl 20000\nclick NextBtn\n";
  const ToolRun r = run(QString::fromUtf8(KT_PLAY_TOOL), {exam_, QString::fromStdString(scenario), "--shots", dir_.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("kt-play: hand-over to "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[2]"), std::string::npos) << r.output;
  // Nothing started the second part's copy.
  EXPECT_FALSE(fs::exists(fs::path(exam_.toStdString()) / "system/2/log.txt"));
}

// The documented dry run: a folder named relative to the working folder, a
// scenario per part. kt-play follows the hand-over and returns once the last
// part has written the archive; a part whose scenario fails makes it fail.
TEST_F(KtPlay, PerPartScenarioPlaysEveryPartToTheArchive) {
  fs::create_directories(root() / "venue");
  make("venue/good", "--knowledge-only --real");
  make("venue/bad", "--knowledge-only --real");
  copyScenario("knowledge-only-exam.txt", "part1.txt");
  copyScenario("knowledge-only-exam-2.txt", "part2.txt");
  const ToolRun good = run(QString::fromUtf8(KT_PLAY_TOOL), {"venue/good", "scenarios/part{part}.txt"}, 300000, dir_.path());
  EXPECT_EQ(good.exitCode, 0) << good.output;
  EXPECT_EQ(archives(root() / "venue"), 1) << good.output;
  EXPECT_NE(good.output.find("kt-play: answer archive "), std::string::npos) << good.output;
  EXPECT_EQ(good.output.find("ERR_FILE_NOT_FOUND"), std::string::npos) << good.output;

  copyScenario("knowledge-only-exam-2.txt", "part2.txt", "expect BuNameLbl 別の部\n");
  const ToolRun bad = run(QString::fromUtf8(KT_PLAY_TOOL), {"venue/bad", "scenarios/part{part}.txt"}, 300000, dir_.path());
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  EXPECT_NE(bad.output.find("kt-play: part 2, line 1"), std::string::npos) << bad.output;
  EXPECT_EQ(archives(root() / "venue"), 1) << bad.output;
}

// ktexam-preview pages through a part of a folder named relative to the working folder.
TEST_F(KtPlay, PreviewWalksAFolderNamedRelative) {
  const ToolRun r = run(QString::fromUtf8(KT_PREVIEW_TOOL), {"exam", "--walk"}, 120000, dir_.path());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("0 page(s) failed"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("MISSING"), std::string::npos) << r.output;
}

}  // namespace
