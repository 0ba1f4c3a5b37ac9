// kt-play as a preparer runs it for a dry run of a folder: the named controls
// of the screen in front, and a hand-over that is reported, not started, when
// the scenario is for one part only.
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

ToolRun run(const QString& program, const QStringList& args, int timeoutMs = 120000) {
  QProcess p;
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
    exam_ = QString::fromStdString((fs::path(dir_.path().toStdString()) / "exam").string());
    const ToolRun gen = run(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), {exam_, "--knowledge-only"});
    ASSERT_EQ(gen.exitCode, 0) << gen.output;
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

}  // namespace
