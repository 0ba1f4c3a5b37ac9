// The exam as venues run it: real program copies in real processes under X,
// a scripted candidate inside each copy, hand-over between parts, restarts,
// and copies killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "knowledge/answer_record.h"

namespace kt {
namespace {

// A count from the environment (scripts/soak sets them), else the default.
int countFromEnv(const char* name, int fallback) {
  const QByteArray v = qgetenv(name);
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok && n > 0 ? n : fallback;
}

// SIGKILL, then wait until the copy is gone: until then it holds the instance
// lock, and a copy started again would end at once (it takes seconds when the
// kill comes in the middle of an fsync on a busy disk).
bool killAndReap(QProcess& p) {
  ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
  return p.waitForFinished(60000);
}

// Whether a copy still runs, or how it ended.
std::string howItStands(QProcess& p) {
  p.waitForFinished(0);  // no event loop runs here: let it notice an end
  if (p.state() != QProcess::NotRunning) return "the copy still runs";
  if (p.exitStatus() == QProcess::CrashExit) return "the copy crashed (" + p.errorString().toStdString() + ")";
  return "the copy ended with status " + std::to_string(p.exitCode());
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (done()) return true;
    QThread::msleep(50);
  }
  return done();
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int shell(const std::string& cmd) { return std::system(cmd.c_str()); }

std::string readBytesOf(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// Sub-questions of the sample's knowledge part, by answer panel: the record
// position of its answer and its number of choices.
const std::map<int, std::pair<int, int>> kPanels = {{2, {0, 4}}, {3, {1, 4}}, {5, {2, 4}},
                                                    {6, {3, 5}}, {7, {4, 4}}, {9, {5, 3}}};

const char* const kToTheTest = R"(wait KaiCdEdt
click NextBtn
wait WebBrowser
click NextBtn
click NextBtn
wait StartBtn
click StartBtn
wait frmKTMainT 30000
)";

// Answer-file mode's steps: confirm the candidate, tick, write, leave the final screen.
const char* const kWriteTheArchives =
    "wait KaiCdEdt\nclick NextBtn\nwait Tishiki1Chk\nclick Tishiki1Chk\nclick frmKTTF0010/OkBtn\n"
    "wait TouanFileNameLbl 60000\nclick OkBtn\n";

class RealExam : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/test runs one)";
    dir_ = fs::temp_directory_path() / ("ktreal-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenarios");
    exam_ = dir_ / "exam";
    runtime_ = dir_ / "run";
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
    ASSERT_EQ(shell("'" KT_SAMPLE_EXAM_TOOL "' '" + exam_.string() + "' --knowledge-only --real --program '" KT_PROGRAM
                    "' >/dev/null"),
              0);
    ExamFolder::setRoot(exam_);
  }
  void TearDown() override {
    for (QProcess* p : running_) {
      p->kill();
      p->waitForFinished(5000);
      delete p;
    }
    shell("pkill -KILL -f '" + exam_.string() + "/\\[' 2>/dev/null");
    fs::remove_all(dir_);
  }
  void fillCandidate() {
    for (auto [k, v] : {std::pair{"会場コード", "12345"}, {"受験番号", "1001"}, {"姓", "山田"}, {"名", "花子"},
                        {"年", "1996"}, {"月", "4"}, {"日", "15"}, {"性別", "2"}})
      WriteIni("system/shiken.ini", "受験者情報", k, false, v);
  }
  // What a candidate who answered both parts leaves in their records.
  void recordAnswers() {
    AnswerRecordHeader header{"2", "1", "12345", "1001"};
    writeFileAtomically(answerRecordFile("1"), formatAnswerRecord(header, {"2", "1", "4", "5", "", "3"}));
    header.part = "2";
    writeFileAtomically(answerRecordFile("2"), formatAnswerRecord(header, {"1", "1", "1", "1", "1", "1"}));
  }
  fs::path scenario(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / "scenarios" / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
  }
  // Starts a copy playing scenarios/<pattern with {part}>, recording progress.
  QProcess* start(const std::string& copy, const QStringList& args, const std::string& scenarioPattern) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KTEXAM_SCENARIO", QString::fromStdString((dir_ / "scenarios" / scenarioPattern).string()));
    env.insert("KTEXAM_SCENARIO_PROGRESS", QString::fromStdString((dir_ / "progress-{part}.txt").string()));
    // The instance lock lives in the runtime folder: one of its own, as on an
    // exam PC, keeps copies of other tests running at the same time out of it.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
    for (const auto& [k, v] : extraEnv_) env.insert(k, v);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QString::fromStdString((exam_ / copy).string()), args);
    running_.push_back(p);
    return p;
  }
  // The last scenario line whose action had taken effect.
  int done(const std::string& part) {
    std::istringstream in(readBytes(dir_ / ("progress-" + part + ".txt")));
    std::string word;
    int line = 0, last = 0;
    while (in >> word >> line) last = line;
    return last;
  }
  std::vector<std::string> answers(const std::string& part) {
    const std::string bytes = readBytes(answerRecordFile(part));
    if (bytes.empty()) return std::vector<std::string>(6);
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) << "torn a.csv: " << bytes;
    const auto items = parseAnswerRecord(bytes);
    EXPECT_EQ(items.size(), 10u) << bytes;
    return std::vector<std::string>(items.begin() + std::min<std::size_t>(4, items.size()), items.end());
  }
  fs::path dir_, exam_, runtime_;
  std::vector<QProcess*> running_;
  std::vector<std::pair<QString, QString>> extraEnv_;
};

TEST_F(RealExam, WholeExamHandsOverBetweenCopiesAndWritesTheArchive) {
  for (const char* part : {"1", "2"}) {
    const std::string name = std::string("knowledge-only-exam") + (part[0] == '2' ? "-2" : "") + ".txt";
    scenario(std::string("part") + part + ".txt", readBytes(fs::path(KT_SOURCE_DIR) / "tools/scenarios" / name));
  }
  QProcess* first = start("[1]知識試験", {}, "part{part}.txt");
  ASSERT_TRUE(first->waitForFinished(180000)) << "part 1 did not end";
  EXPECT_EQ(first->exitCode(), 0);
  // The copy of part 2 was started with "-next" by part 1 and ends after the archive.
  ASSERT_TRUE(waitFor([&] { return shell("pgrep -f '" + exam_.string() + "/\\[2\\]' >/dev/null") != 0; }, 180000));
  EXPECT_EQ(ReadIni("system/1/setup.ini", "基本情報", "正常終了"), "E");
  EXPECT_EQ(ReadIni("system/2/setup.ini", "基本情報", "正常終了"), "E");
  // Part 2's scenario ran to its end: its last action (leaving the final screen)
  // may end the program before it is recorded.
  int lastAction = 0, n = 0;
  std::istringstream lines(readBytes(dir_ / "scenarios/part2.txt"));
  for (std::string l; std::getline(lines, l);) {
    ++n;
    if (!l.empty() && l[0] != '#') lastAction = n;
  }
  EXPECT_GE(done("2"), lastAction - 1) << "part 2's scenario stopped after line " << done("2");
  bool found = false;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().extension() != ".jkp") continue;
    found = true;
    EXPECT_EQ(shell("unzip -tq -P 'Wq7!mZr2%Lx9' '" + e.path().string() + "' >/dev/null"), 0);
  }
  EXPECT_TRUE(found) << "no answer archive beside the exam folder";
  EXPECT_FALSE(fs::exists(exam_ / "system/1/a.csv"));  // cleaned up after the archive
}

TEST_F(RealExam, RestartResumesTheAnswersAndTheMinutes) {
  fillCandidate();
  scenario("answer.txt", std::string(kToTheTest) + "click Setu2RBtn2\nclick Setu3RBtn6\npause 600000\n");
  QProcess* p = start("[1]知識試験", {}, "answer.txt");
  ASSERT_TRUE(waitFor([&] { return done("1") >= 10; }, 60000)) << "stopped at line " << done("1");
  ASSERT_TRUE(killAndReap(*p));
  EXPECT_EQ(answers("1"), (std::vector<std::string>{"2", "", "", "3", "", ""}));

  WriteIni("system/1/setup.ini", "試験時間", "now", false, "12");
  fs::remove(dir_ / "progress-1.txt");
  scenario("resume.txt", std::string(kToTheTest) +
                             "checked Setu2RBtn2\nchecked Setu3RBtn6\npause 2500\nexpect TimeProgressLbl 12/30分\n"
                             "pause 600000\n");
  QProcess* again = start("[1]知識試験", {}, "resume.txt");
  EXPECT_TRUE(waitFor([&] { return done("1") >= 12; }, 60000)) << "resume stopped at line " << done("1");
  EXPECT_NE(again->state(), QProcess::NotRunning);
}

TEST_F(RealExam, EndedPartRefusesToStartAgain) {
  WriteIni("system/1/setup.ini", "基本情報", "正常終了", false, "E");
  scenario("refused.txt", "answer OK 試験は終了しています。\n");
  QProcess* p = start("[1]知識試験", {}, "refused.txt");
  // Ending on its own means the scenario found and answered the message.
  ASSERT_TRUE(p->waitForFinished(60000)) << "the refused copy kept running";
  EXPECT_EQ(ReadIni("system/1/setup.ini", "基本情報", "試験開始"), "1");
}

// The archives after the last part could not be written (a full disk): every
// part is ended and the answers are still in the folder. Starting the last
// part's copy again writes them, where it used to refuse the ended part.
TEST_F(RealExam, ArchivesThatFailedAreWrittenByStartingTheLastCopyAgain) {
  fillCandidate();
  recordAnswers();
  for (const char* setup : {"system/1/setup.ini", "system/2/setup.ini"})
    WriteIni(setup, "基本情報", "正常終了", false, "E");
  std::string copy;
  for (const auto& e : fs::directory_iterator(exam_))
    if (e.path().filename().string().rfind("[2]", 0) == 0) copy = e.path().filename().string();
  ASSERT_FALSE(copy.empty());
  scenario("again.txt", kWriteTheArchives);
  QProcess* p = start(copy, {}, "again.txt");
  ASSERT_TRUE(p->waitForFinished(120000)) << howItStands(*p) << " at scenario line " << done("2");
  std::vector<fs::path> archives;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".jkp") archives.push_back(e.path());
  ASSERT_EQ(archives.size(), 1u) << "scenario line " << done("2");
  EXPECT_EQ(readBytesOf("unzip -p -P 'Wq7!mZr2%Lx9' '" + archives[0].string() + "' 2/a.csv"),
            "2,2,12345,1001,1,1,1,1,1,1\r\n");
  EXPECT_FALSE(fs::exists(exam_ / "system/1/a.csv"));  // cleaned up once both archives were written
}

// A copy killed at random moments while the candidate answers, started again
// each time: every file still reads, and no answer that had been recorded
// before the kill is gone.
TEST_F(RealExam, KilledWhileAnsweringLosesNoRecordedAnswer) {
  fillCandidate();
  std::mt19937 rng(static_cast<unsigned>(countFromEnv("KT_SOAK_SEED", 1212)));
  std::vector<std::pair<int, int>> clicks;  // (panel, choice)
  std::string text = kToTheTest;
  std::vector<int> panels;
  for (const auto& [panel, info] : kPanels) panels.push_back(panel);
  for (int i = 0; i < 60; ++i) {
    const int panel = panels[rng() % panels.size()];
    const int choice = 1 + static_cast<int>(rng() % static_cast<unsigned>(kPanels.at(panel).second));
    clicks.emplace_back(panel, choice);
    text += "click Setu" + std::to_string(choice) + "RBtn" + std::to_string(panel) + "\npause 20\n";
  }
  text += "pause 600000\n";
  scenario("clicks.txt", text);
  const int firstClickLine = 9;  // the line after "wait frmKTMainT"

  std::vector<std::string> state(6);
  const int kills = countFromEnv("KT_SOAK_KILLS", 20);
  int survived = 0, torn = 0, lost = 0;
  for (int round = 0; round < kills; ++round) {
    fs::remove(dir_ / "progress-1.txt");
    QProcess* p = start("[1]知識試験", {}, "clicks.txt");
    ASSERT_TRUE(waitFor([&] { return done("1") >= firstClickLine - 1; }, 60000))
        << "round " << round << ": the scenario stopped after line " << done("1") << "; " << howItStands(*p);
    QThread::msleep(std::uniform_int_distribution<int>(0, 1500)(rng));
    ASSERT_TRUE(killAndReap(*p)) << "round " << round << ": the killed copy did not end";

    // What the candidate had seen recorded: the clicks up to the last action done;
    // the click after it may or may not have been written when the kill came.
    const int last = done("1");
    auto applyUpTo = [&](int line) {
      std::vector<std::string> s = state;
      for (int l = firstClickLine; l <= line; l += 2) {
        const std::size_t k = static_cast<std::size_t>((l - firstClickLine) / 2);
        if (k >= clicks.size()) break;
        s[static_cast<std::size_t>(kPanels.at(clicks[k].first).first)] = std::to_string(clicks[k].second);
      }
      return s;
    };
    // One complete line, holding the last state the candidate saw done (or the click in flight).
    const std::string bytes = readBytes(answerRecordFile("1"));
    if (!bytes.empty() && (bytes.find("\r\n") != bytes.size() - 2 || parseAnswerRecord(bytes).size() != 10u)) {
      ++torn;
      ADD_FAILURE() << "round " << round << ": torn a.csv: " << bytes;
      continue;
    }
    const std::vector<std::string> actual = answers("1");
    const bool ok = actual == applyUpTo(last) || actual == applyUpTo(last + 1) || actual == applyUpTo(last + 2);
    if (!ok) {
      ++lost;
      ADD_FAILURE() << "round " << round << ": last done line " << last;
    }
    EXPECT_EQ(ReadIni("system/shiken.ini", "受験者情報", "姓"), "山田");
    EXPECT_EQ(ReadIni("system/1/setup.ini", "基本情報", "部種名称"), "知識試験");
    EXPECT_EQ(ReadIni("system/system.ini", "基本情報", "部数"), "2");
    state = actual;
    ++survived;
  }
  RecordProperty("kills_survived", survived);
  std::printf("killed %d times while answering: %d torn, %d lost\n", kills, torn, lost);
}

// Answer-file mode killed at random moments while it writes the archives:
// an archive that exists is always whole, the answers stay until both are
// written, and the step can be repeated until it succeeds.
TEST_F(RealExam, KilledWhileWritingTheArchivesCanBeRepeated) {
  fillCandidate();
  recordAnswers();
  // A long operation log makes writing the archives take a while.
  ASSERT_EQ(shell("head -c 40000000 /dev/urandom >> '" + (exam_ / "system/1/log.txt").string() + "'"), 0);
  scenario("archive.txt", kWriteTheArchives);
  auto archivesWhole = [&] {
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".jkp" || e.path().extension() == ".zip")
        if (shell("unzip -tq -P 'Wq7!mZr2%Lx9' '" + e.path().string() + "' >/dev/null 2>&1") != 0) return false;
    return true;
  };
  std::mt19937 rng(static_cast<unsigned>(countFromEnv("KT_SOAK_SEED", 99)));
  int kills = 0, broken = 0;
  const int rounds = countFromEnv("KT_SOAK_ARCHIVE_KILLS", 8);
  for (int round = 0; round < rounds; ++round) {
    fs::remove(dir_ / "progress-3.txt");
    QProcess* p = start("[1]知識試験", {"3"}, "archive.txt");
    if (!waitFor([&] { return done("3") >= 4; }, 60000)) break;
    QThread::msleep(std::uniform_int_distribution<int>(0, 1500)(rng));
    ASSERT_TRUE(killAndReap(*p)) << "round " << round << ": the killed copy did not end";
    ++kills;
    if (!archivesWhole()) {
      ++broken;
      ADD_FAILURE() << "round " << round << ": a torn archive";
    }
    const bool cleaned = !fs::exists(exam_ / "system/1/a.csv");
    if (cleaned) {
      // That run had finished both archives before the kill: with more rounds
      // to go, the answers are put back and the step runs again.
      if (round + 1 < rounds) {
        recordAnswers();
        continue;
      }
      break;
    }
    EXPECT_EQ(parseAnswerRecord(readBytes(answerRecordFile("1"))).size(), 10u);
  }
  if (fs::exists(exam_ / "system/1/a.csv")) {
    fs::remove(dir_ / "progress-3.txt");
    QProcess* p = start("[1]知識試験", {"3"}, "archive.txt");
    ASSERT_TRUE(p->waitForFinished(120000)) << "the repeated archive step did not finish";
  }
  ASSERT_TRUE(archivesWhole());
  // The temporaries of the killed writers are gone too.
  for (const auto& e : fs::directory_iterator(exam_ / "system"))
    EXPECT_EQ(e.path().filename().string().find("temp.zip."), std::string::npos) << e.path();
  fs::path newest;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".jkp" && (newest.empty() || e.path().string() > newest.string())) newest = e.path();
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(readBytesOf("unzip -p -P 'Wq7!mZr2%Lx9' '" + newest.string() + "' 1/a.csv"), "2,1,12345,1001,2,1,4,5,,3\r\n");
  std::printf("killed %d times while writing the archives: %d torn archives; the repeated step wrote a whole archive\n",
              kills, broken);
}


// The whole sample exam: a knowledge part, then the practical part beside the
// side panel, its answer file saved into the practical folder as the office
// would save it.
class RealSampleExam : public RealExam {
 protected:
  void SetUp() override {
    RealExam::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(shell("'" KT_SAMPLE_EXAM_TOOL "' '" + exam_.string() + "' --real --force --program '" KT_PROGRAM
                    "' >/dev/null"),
              0);
  }
  std::string archiveListing() {
    std::string names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".jkp") names += readBytesOf("unzip -Z1 '" + e.path().string() + "'");
    return names;
  }
};

const char* const kToThePanel = R"(wait KaiCdEdt
click NextBtn
wait WebBrowser
click NextBtn
wait StartBtn
click StartBtn
wait frmKTMainZ 30000
)";

TEST_F(RealSampleExam, PracticalPartEndsInTheArchiveWithItsAnswerFile) {
  for (const char* part : {"1", "2"}) {
    const std::string name = std::string("sample-exam") + (part[0] == '2' ? "-2" : "") + ".txt";
    scenario(std::string("part") + part + ".txt", readBytes(fs::path(KT_SOURCE_DIR) / "tools/scenarios" / name));
  }
  QProcess* first = start("[1]知識試験", {}, "part{part}.txt");
  ASSERT_TRUE(first->waitForFinished(180000)) << "part 1 did not end";
  ASSERT_TRUE(waitFor([&] { return shell("pgrep -f '" + exam_.string() + "/\\[2\\]' >/dev/null") != 0; }, 240000));
  EXPECT_EQ(ReadIni("system/2/setup.ini", "基本情報", "正常終了"), "E");
  const std::string names = archiveListing();
  EXPECT_NE(names.find("実技用/売上集計.fods"), std::string::npos) << names;
  // Material handed out with the part goes into the archive too, once.
  EXPECT_NE(names.find("実技用/売上データ.fods"), std::string::npos) << names;
  EXPECT_EQ(names.find("実技用/売上集計.fods"), names.rfind("実技用/売上集計.fods")) << names;
  EXPECT_NE(names.find("cpu.txt"), std::string::npos) << names;
}

TEST_F(RealSampleExam, KilledDuringThePracticalPartKeepsItsFileAndResumesItsClock) {
  fillCandidate();
  WriteIni("system/1/setup.ini", "基本情報", "正常終了", false, "E");
  scenario("panel.txt", std::string(kToThePanel) + "pause 1100\nwritefile 売上集計.fods 途中まで\npause 600000\n");
  QProcess* p = start("[2]実技試験", {}, "panel.txt");
  ASSERT_TRUE(waitFor([&] { return done("2") >= 9; }, 90000)) << "stopped at line " << done("2");
  ASSERT_TRUE(killAndReap(*p));
  EXPECT_EQ(readBytes(exam_ / "実技用/売上集計.fods"), "途中まで");
  EXPECT_EQ(ReadIni("system/2/setup.ini", "基本情報", "試験開始"), "1");
  EXPECT_EQ(ReadIni("system/2/setup.ini", "基本情報", "正常終了"), "");

  WriteIni("system/2/setup.ini", "試験時間", "now", false, "7");
  fs::remove(dir_ / "progress-2.txt");
  scenario("resume.txt", std::string(kToThePanel) + "pause 2500\nexpect TimeProgressLbl 7/60分\npause 600000\n");
  QProcess* again = start("[2]実技試験", {}, "resume.txt");
  EXPECT_TRUE(waitFor([&] { return done("2") >= 9; }, 90000)) << "resume stopped at line " << done("2");
  EXPECT_NE(again->state(), QProcess::NotRunning);
  EXPECT_EQ(readBytes(exam_ / "実技用/売上集計.fods"), "途中まで");
}

// The same part in a real office: the answer file is saved by the office, the
// panel finds and places its window, and the end confirmation closes it.
TEST_F(RealSampleExam, PracticalPartInARealOfficeEndsWithTheFileTheOfficeSaved) {
  if (shell("command -v soffice >/dev/null") != 0 || std::string(KT_OFFICE_CANDIDATE).empty())
    GTEST_SKIP() << "no office, or no office SDK at build time";
  // The office's profile and ours in a home of the test's own.
  extraEnv_ = {{"XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config").string())},
               {"HOME", QString::fromStdString((dir_ / "home").string())},
               {"KTEXAM_OFFICE_CANDIDATE", KT_OFFICE_CANDIDATE}};
  fs::create_directories(dir_ / "home");
  // The office's windows are found in the window manager's lists: one runs
  // here as on every exam PC, on this test's display, until the test ends.
  QProcess wm;
  wm.start("openbox", {"--sm-disable"});
  ASSERT_TRUE(wm.waitForStarted(10000)) << "openbox did not start";
  ASSERT_TRUE(waitFor([] { return shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; },
                      10000));
  fillCandidate();
  WriteIni("system/1/setup.ini", "基本情報", "正常終了", false, "E");
  const std::string office = readBytes(fs::path(KT_SOURCE_DIR) / "tools/scenarios/sample-exam-2-office.txt");
  scenario("office.txt", std::string("wait KaiCdEdt\nclick NextBtn\n") + office);
  QProcess* p = start("[2]実技試験", {}, "office.txt");
  const std::string practical = (exam_ / "実技用").string();
  const bool ended = p->waitForFinished(180000);
  // The end confirmation closed the office (its command line names the material;
  // the bracket keeps pgrep from finding the shell that runs it).
  const bool officeGone =
      ended && waitFor([&] { return shell("pgrep -f 'soffice[.]bin.*" + practical + "' >/dev/null") != 0; }, 20000);
  shell("pkill -KILL -f '" + practical + "' 2>/dev/null");
  wm.kill();
  wm.waitForFinished(5000);
  ASSERT_TRUE(ended) << "the part did not end; scenario at line " << done("2");
  EXPECT_TRUE(officeGone) << "the office still runs after the part ended";
  EXPECT_EQ(ReadIni("system/2/setup.ini", "基本情報", "正常終了"), "E");
  // The practical folder is cleaned up after the archives: the file is looked for there.
  const std::string names = archiveListing();
  EXPECT_NE(names.find("実技用/売上集計.ods"), std::string::npos)
      << "scenario at line " << done("2") << ", exit " << p->exitCode() << "; archive:\n" << names;
}

}  // namespace
}  // namespace kt
