// Real program copies in real processes: one instance per copy, any number of copies.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "foundation/text_codec.h"
#include "../support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return kt::cp932ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (done()) return true;
    QThread::msleep(100);
  }
  return done();
}

class ProgramCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/test runs one)";
    dir_ = fs::temp_directory_path() / ("ktproc-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    QProcess gen;
    gen.start(QStringLiteral(KT_SAMPLE_EXAM_TOOL),
              {QString::fromStdString((dir_ / "exam").string()), QStringLiteral("--program"), QStringLiteral(KT_PROGRAM)});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    exam_ = dir_ / "exam";
  }
  void TearDown() override {
    for (QProcess* p : running_) {
      p->kill();
      p->waitForFinished(5000);
      delete p;
    }
    fs::remove_all(dir_);
  }
  QProcess* start(const char* copy, QStringList args) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Instance locks of their own: copies of the same name in other tests
    // running at the same time must not count as a second start.
    fs::create_directories(dir_ / "runtime");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_ / "runtime").string()));
    p->setProcessEnvironment(env);
    p->start(QString::fromStdString((exam_ / copy).string()), args);
    running_.push_back(p);
    return p;
  }
  fs::path dir_, exam_;
  std::vector<QProcess*> running_;
};

TEST_F(ProgramCopies, SecondStartOfACopyEndsAtOnceAnotherCopyRuns) {
  QProcess* first = start("[1]知識試験", {"-debug"});
  ASSERT_TRUE(first->waitForStarted(10000));
  const fs::path log1 = exam_ / "system/1/log.txt";
  ASSERT_TRUE(waitFor([&] { return count(readText(log1), "KTBG0010：受験プログラム表示処理") == 1; }, 30000));

  QProcess* again = start("[1]知識試験", {"-debug"});
  ASSERT_TRUE(again->waitForFinished(10000)) << "the second start of the same copy kept running";
  EXPECT_EQ(again->exitCode(), 0);
  EXPECT_EQ(count(readText(exam_ / "system/log.txt"), "KTBG0010：受験プログラムを開始"), 1)
      << readText(exam_ / "system/log.txt");

  QProcess* other = start("[2]実技試験", {"-debug"});
  ASSERT_TRUE(other->waitForStarted(10000));
  ASSERT_TRUE(waitFor([&] { return count(readText(exam_ / "system/2/log.txt"), "受験プログラム表示処理") == 1; }, 30000));
  EXPECT_EQ(other->state(), QProcess::Running);
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_FALSE(fs::exists(exam_ / "system/Error.log"));
}

// Every file of a folder with its bytes (the instance locks aside).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).string();
    if (e.is_regular_file() && !rel.starts_with("runtime/")) files[rel] = kt::test::readBytes(e.path());
  }
  return files;
}

// True once the process has written that text on its standard error.
bool saysOnStderr(QProcess* p, std::string& err, const std::string& text) {
  return waitFor([&] {
    p->waitForReadyRead(100);
    err += p->readAllStandardError().toStdString();
    return err.find(text) != std::string::npos;
  }, 30000);
}

// A system.ini saved as UTF-8 without a mark reads as a folder without 部数:
// the copy of part 1 must not fall into answer-file mode (archive, then the
// practical folder deleted). It stops, says which file, and changes nothing.
TEST_F(ProgramCopies, MisreadSystemIniStopsTheCopyAndChangesNothing) {
  const fs::path sys = exam_ / "system/system.ini";
  kt::test::writeBytes(sys, kt::cp932ToUtf8(kt::test::readBytes(sys)));
  const auto before = snapshot(dir_);
  ASSERT_TRUE(before.count("exam/実技用/売上データ.fods"));

  QProcess* copy = start("[1]知識試験", {"-debug"});
  const fs::path errors = exam_ / "system/Error.log";
  ASSERT_TRUE(waitFor([&] { return count(readText(errors), "E11試験フォルダーの設定ファイルが読めない") == 1; }, 30000))
      << readText(exam_ / "system/1/log.txt");
  const std::string line = readText(errors);
  EXPECT_NE(line.find("system/system.ini：BOM のない UTF-8"), std::string::npos) << line;
  std::string err;
  EXPECT_TRUE(saysOnStderr(copy, err, "system/system.ini")) << err;

  auto after = snapshot(dir_);
  after.erase("exam/system/Error.log");
  for (const auto& [file, bytes] : before) {
    ASSERT_TRUE(after.count(file)) << file << " was deleted";
    EXPECT_EQ(after[file], bytes) << file << " was changed";
  }
  for (const auto& [file, bytes] : after) EXPECT_TRUE(before.count(file)) << file << " was written";
}

// A technician starting the installed program by its own name: the start rules'
// error, on the terminal and in a box, and no full-screen launcher.
TEST_F(ProgramCopies, ProgramUnderANameThatIsNoCopyTellsWhy) {
  fs::copy_file(KT_PROGRAM, exam_ / "ktexam");
  QProcess* copy = start("ktexam", {});
  std::string err;
  ASSERT_TRUE(saysOnStderr(copy, err, "受験プログラムのコピーではありません")) << err;
  EXPECT_NE(err.find("「ktexam」"), std::string::npos) << err;
  EXPECT_NE(readText(exam_ / "system/Error.log").find("例外発生：「ktexam」は受験プログラムのコピーではありません"),
            std::string::npos);
  EXPECT_EQ(readText(exam_ / "system/log.txt").find("KTBG0010：受験プログラムを開始"), std::string::npos)
      << "the launcher was created";
}

}  // namespace

// The program venues install can be driven by no script: it holds neither the
// scenario variable nor the X test extension, and a copy started with a
// scenario in its environment plays none of it. The test build of the program
// (the control) plays the same scenario.
TEST(ShippedProgram, HoldsNoScriptedCandidate) {
  const std::string shipped = kt::test::readBytes(KT_PROGRAM);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(shipped.find("KTEXAM_SCENARIO"), std::string::npos);
  EXPECT_EQ(shipped.find("libXtst.so"), std::string::npos);
  const std::string scripted = kt::test::readBytes(KT_SCRIPTED_PROGRAM);
  EXPECT_NE(scripted.find("KTEXAM_SCENARIO"), std::string::npos);
  EXPECT_NE(scripted.find("libXtst.so"), std::string::npos);
}

TEST_F(ProgramCopies, AScenarioInTheEnvironmentDrivesOnlyTheTestBuild) {
  for (const char* program : {KT_PROGRAM, KT_SCRIPTED_PROGRAM}) {
    SCOPED_TRACE(program);
    const bool scripted = std::string(program) == KT_SCRIPTED_PROGRAM;
    const fs::path copy = exam_ / "[1]知識試験";
    fs::remove(copy);
    fs::copy_file(program, copy);
    const fs::path scenario = dir_ / "scenario.txt", progress = dir_ / "progress.txt";
    std::ofstream(scenario) << "pause 1\npause 1\npause 1\n";
    fs::remove(progress);
    ::setenv("KTEXAM_SCENARIO", scenario.c_str(), 1);
    ::setenv("KTEXAM_SCENARIO_PROGRESS", progress.c_str(), 1);
    QProcess* p = start("[1]知識試験", {"-debug"});
    ::unsetenv("KTEXAM_SCENARIO");
    ::unsetenv("KTEXAM_SCENARIO_PROGRESS");
    ASSERT_TRUE(p->waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return count(readText(exam_ / "system/1/log.txt"), "受験プログラム表示処理") >= 1; },
                        30000));
    // The test build records its actions at once; the shipped one must not in
    // a while that is long for a scenario of pauses.
    EXPECT_EQ(waitFor([&] { return fs::exists(progress); }, scripted ? 30000 : 3000), scripted);
    EXPECT_EQ(p->state(), QProcess::Running);
    p->kill();
    p->waitForFinished(5000);
    fs::remove(exam_ / "system/1/log.txt");
  }
}
