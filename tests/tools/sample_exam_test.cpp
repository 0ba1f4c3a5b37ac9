// The sample exam folder that tests and the demo run on: what later code
// reads from it, read back with the project's own INI reader.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ini_store.h"
#include "foundation/text_codec.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode so CR bytes survive for the CRLF check, and a file that
// cannot be opened yields an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ToolRun {
  int exitCode = -1;
  std::string output;
};

// Runs the sample exam tool with the offscreen platform so no display is needed, and merges stderr
// into the output. If the tool has not finished after 120 s the result stays at exitCode -1 with
// empty output, and a crash also reports -1, so every caller's exit-code check fails.
ToolRun runTool(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), args);
  if (!p.waitForFinished(120000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
}

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Question structure as the test screens derive it from the page tree.
std::vector<int> subQuestionCounts(const fs::path& htmlQ) {
  // The question count is the number of directories under mondai. Each setsumon entry named "i-j"
  // then adds one to question i, with i read as the text before the '-'. For example, three mondai
  // folders and setsumon entries 1-1, 1-2, 2-1 give {2, 1, 0}.
  int questions = 0;
  for (const auto& e : fs::directory_iterator(htmlQ / "mondai")) questions += e.is_directory() ? 1 : 0;
  std::vector<int> counts(static_cast<std::size_t>(questions), 0);
  for (const auto& e : fs::directory_iterator(htmlQ / "setsumon")) {
    const std::string name = e.path().filename().string();
    const int i = std::atoi(name.substr(0, name.find('-')).c_str());
    // Names that do not start with a number parse as 0 and are skipped, as are numbers above the
    // question count, so stray entries cannot index past the vector.
    if (i >= 1 && i <= questions) ++counts[static_cast<std::size_t>(i - 1)];
  }
  return counts;
}

// Both the name= and the id= attribute must appear, though not necessarily on the same element.
// The closing quote in the pattern keeps "t1" from matching inside "t1s1".
bool hasAnchor(const std::string& html, const std::string& name) {
  return html.find("name=\"" + name + "\"") != std::string::npos && html.find("id=\"" + name + "\"") != std::string::npos;
}

// One exam folder is generated per suite and shared read-only by the tests, except
// OptionsAndTargetChecks, which builds its own folders beside it under the same scratch directory.
class SampleExamFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array rather than
    // a string literal.
    char tmpl[] = "/tmp/kt-sample-exam-XXXXXX";
    scratch_ = new fs::path(mkdtemp(tmpl));
    // A small executable shell script is passed as --program. ProgramCopiesAreNamedByPartKind
    // later compares each per-part copy against these exact bytes.
    program_ = new fs::path(*scratch_ / "ktexam-stand-in");
    std::ofstream(*program_, std::ios::binary) << "#!/bin/sh\necho stand-in\n";
    fs::permissions(*program_, fs::perms::owner_all);
    root_ = new fs::path(*scratch_ / "exam");
    const ToolRun r = runTool({q(*root_), "--program", q(*program_)});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  static void TearDownTestSuite() {
    // Removing the scratch directory also removes the real and other folders that
    // OptionsAndTargetChecks creates.
    fs::remove_all(*scratch_);
    delete scratch_;
    delete program_;
    delete root_;
  }
  static const fs::path& root() { return *root_; }
  static fs::path sys(const std::string& rel) { return *root_ / "system" / rel; }

  static fs::path* scratch_;
  static fs::path* program_;
  static fs::path* root_;
};
fs::path* SampleExamFolder::scratch_ = nullptr;
fs::path* SampleExamFolder::program_ = nullptr;
fs::path* SampleExamFolder::root_ = nullptr;

TEST_F(SampleExamFolder, IniFilesAreCp932WithCrLf) {
  std::vector<fs::path> inis;
  for (const auto& e : fs::recursive_directory_iterator(root()))
    if (e.path().extension() == ".ini") inis.push_back(e.path());
  // shiken.ini is empty but still counts toward the six files, and its encoding check is made on
  // zero bytes.
  EXPECT_EQ(inis.size(), 6u);  // system, shiken, seito[1], two setup.ini, update_check
  for (const fs::path& f : inis) {
    SCOPED_TRACE(f.string());
    const std::string bytes = readBytes(f);
    EXPECT_EQ(kt::detectEncoding(bytes), kt::TextEncoding::Cp932);
    // The k > 0 guard also rejects an LF as the very first byte, which has no CR in front of it.
    for (std::size_t k = bytes.find('\n'); k != std::string::npos; k = bytes.find('\n', k + 1))
      ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r') << "bare LF at byte " << k;
    EXPECT_EQ(kt::cp932ToUtf8(bytes).find("\xEF\xBF\xBD"), std::string::npos) << "not valid CP932";
  }
  // The search runs on raw bytes, so it passes only if the section header is immediately followed
  // by 部数=2, with CRLF endings, in CP932.
  EXPECT_NE(readBytes(sys("system.ini")).find(kt::utf8ToCp932("[基本情報]\r\n部数=2\r\n")), std::string::npos);
  ASSERT_TRUE(fs::exists(sys("shiken.ini")));
  EXPECT_EQ(fs::file_size(sys("shiken.ini")), 0u);
}

TEST_F(SampleExamFolder, SystemIniHoldsEveryKey) {
  const fs::path ini = sys("system.ini");
  const auto keys = kt::iniSectionKeys(ini, "基本情報");
  for (const char* key : {"部数", "サンプル問題", "タイムコントロール", "連携未実行", "試験コード", "級コード", "バージョン",
                          "OS", "パターン", "試験名", "試験画像拡張子", "メーカー画像拡張子", "級TOP画像拡張子",
                          "級個人情報画像拡張子", "級名", "バージョン表示", "バージョン名", "パターン表示", "パターン名",
                          "冊子名称", "委員会名", "固有キー", "ファイル名称", "設問個別表示", "APP", "APP検索名",
                          "APPVERチェック文字"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

  const std::map<std::string, std::string> values = {
      {"部数", "2"}, {"サンプル問題", "1"}, {"タイムコントロール", "1"}, {"試験コード", "EL"}, {"設問個別表示", "0"}};
  for (const auto& [key, value] : values) EXPECT_EQ(kt::iniRead(ini, "基本情報", key), value) << key;
  // size() counts the bytes of the string that iniRead returns, not characters.
  EXPECT_EQ(kt::iniRead(ini, "基本情報", "固有キー").size(), 5u);

  const std::vector<std::pair<std::string, std::string>> eras = {
      {"1868", "明治"}, {"1912", "大正"}, {"1926", "昭和"}, {"1989", "平成"}, {"2019", "令和"}};
  // The comparison is against an ordered vector, so the section must hold exactly these five
  // entries in this order.
  EXPECT_EQ(kt::iniSectionEntries(ini, "年度"), eras);
  EXPECT_EQ(kt::iniRead(ini, "生年月日", "開始"), "1900");
}

TEST_F(SampleExamFolder, PartSettings) {
  struct Case {
    const char* part;
    const char* kind;
    const char* name;
    const char* minutes;
  };
  for (const Case& c : {Case{"1", "1", "知識試験", "30"}, Case{"2", "2", "実技試験", "60"}}) {
    SCOPED_TRACE(c.part);
    const fs::path ini = sys(std::string(c.part) + "/setup.ini");
    EXPECT_EQ(kt::iniRead(ini, "基本情報", "試験区分"), c.kind);
    EXPECT_EQ(kt::iniRead(ini, "基本情報", "部種名称"), c.name);
    EXPECT_EQ(kt::iniRead(ini, "試験時間", "all"), c.minutes);
    for (const char* mode : {"全体", "問題別", "設問別"}) EXPECT_EQ(kt::iniRead(ini, "基本情報", mode), "1") << mode;
    // 正常終了 is expected to be an empty value in both freshly generated parts.
    EXPECT_EQ(kt::iniRead(ini, "基本情報", "正常終了"), "");
  }
}

// seito[1].ini, [選択数] and the page tree describe the same 3 questions.
TEST_F(SampleExamFolder, AnswerKeyMatchesKnowledgeQuestions) {
  // Three questions with 2, 3 and 1 sub-questions give the six sections listed next.
  EXPECT_EQ(subQuestionCounts(sys("1/html/q")), (std::vector<int>{2, 3, 1}));
  const fs::path seito = sys("seito[1].ini");
  const std::vector<std::string> expected = {"1_1", "1_2", "2_1", "2_2", "2_3", "3_1"};
  ASSERT_EQ(kt::iniSectionNames(seito), expected);
  for (const std::string& section : expected) {
    SCOPED_TRACE(section);
    const std::string answer = kt::iniRead(seito, section, "正答");
    ASSERT_EQ(answer.size(), 5u);
    ASSERT_EQ(answer.find_first_not_of("01"), std::string::npos);
    // Together with the two checks above, this requires the 正答 value to be five 0/1 characters
    // with exactly one 1.
    ASSERT_EQ(std::count(answer.begin(), answer.end(), '1'), 1);
    std::string id = section;
    // Section "2_3" becomes id "2-3", the form used both as the [選択数] key and as the setsumon
    // folder name. Replacing only index 1 works because every question number here has one digit.
    id[1] = '-';
    const int choices = std::atoi(kt::iniRead(sys("1/setup.ini"), "選択数", id).c_str());
    EXPECT_GE(choices, 1);
    EXPECT_LE(choices, 5);
    // The position of the 1 is the correct choice, so for example "00100" needs at least 3
    // choices.
    EXPECT_LT(static_cast<int>(answer.find('1')), choices) << "correct choice beyond the choices shown";
    // The radio buttons must match the choices the page lists.
    const std::string page = readBytes(sys("1/html/q/setsumon/" + id + "/index.html"));
    int listed = 0;
    // A plain substring count, so only bare "<li>" tags are counted as choices.
    for (std::size_t k = page.find("<li>"); k != std::string::npos; k = page.find("<li>", k + 1)) ++listed;
    EXPECT_EQ(listed, choices);
  }
}

// Every page the three display modes and the lead-in open, with its anchors.
TEST_F(SampleExamFolder, EveryPageAddressExists) {
  struct Case {
    const char* part;
    std::vector<int> counts;
    int leadIns;
    int precautions;
  };
  for (const Case& c : {Case{"1", {2, 3, 1}, 2, 2}, Case{"2", {3, 2}, 0, 1}}) {
    SCOPED_TRACE(std::string("part ") + c.part);
    const fs::path html = sys(std::string(c.part) + "/html");
    const fs::path qdir = html / "q";
    ASSERT_EQ(subQuestionCounts(qdir), c.counts);
    const std::string all = readBytes(qdir / "all/index.html");
    // For question i and sub-question j, the anchors are "t{i}" and "t{i}s{j}" in both the all
    // page and the question's own page, and the folder is "{i}-{j}". For example, question 2,
    // sub-question 3 gives t2s3 and 2-3.
    for (int i = 1; i <= static_cast<int>(c.counts.size()); ++i) {
      const std::string ti = "t" + std::to_string(i);
      const std::string mondai = readBytes(qdir / "mondai" / std::to_string(i) / "index.html");
      EXPECT_TRUE(hasAnchor(all, ti)) << ti;
      EXPECT_TRUE(hasAnchor(mondai, ti)) << ti;
      for (int j = 1; j <= c.counts[static_cast<std::size_t>(i - 1)]; ++j) {
        const std::string tij = ti + "s" + std::to_string(j);
        EXPECT_TRUE(hasAnchor(all, tij)) << tij;
        EXPECT_TRUE(hasAnchor(mondai, tij)) << tij;
        EXPECT_TRUE(fs::is_regular_file(qdir / "setsumon" / (std::to_string(i) + "-" + std::to_string(j)) / "index.html"))
            << tij;
      }
    }
    // The loop runs one past the expected count so that the page after the last one must be
    // absent. With 2 lead-ins it checks that 1 and 2 exist and 3 does not, and with 0 lead-ins
    // only that 1 does not exist.
    for (int k = 1; k <= c.leadIns + 1; ++k)
      EXPECT_EQ(fs::exists(qdir / "midashi" / std::to_string(k) / "index.html"), k <= c.leadIns) << "lead-in " << k;
    EXPECT_EQ(fs::exists(qdir / "midashi/all/index.html"), c.leadIns > 0);
    EXPECT_EQ(hasAnchor(all, "midashi1"), c.leadIns > 0);
    // The same one-past check applies to the precaution pages, index1.html and upward.
    for (int k = 1; k <= c.precautions + 1; ++k)
      EXPECT_EQ(fs::exists(html / "c" / ("index" + std::to_string(k) + ".html")), k <= c.precautions)
          << "precaution page " << k;
  }
  EXPECT_NE(readBytes(sys("2/html/q/mondai/1/index.html")).find("name=\"FOLDER\""), std::string::npos);
}

TEST_F(SampleExamFolder, EveryNamedPictureDecodes) {
  std::vector<std::string> names = {
      "CloseBtn.png",   "kestrin_logo.bmp", "LeftBtn.png",        "BottomBtn.png",      "MimBtn.png",
      "MaxBtn.png",     "TateBtn.png",      "YokoBtn.png",        "ShitaBtn.png",       "UpImg.png",
      "DownImg.png",    "RightImg.png",     "LeftImg.png",        "minus.png",          "plus.png",
      "percent100.png", "pagewindow_on.png", "pagewindow_off.png", "page1_on.png",      "page1_off.png",
      "save.png",       "load.png",         "PosAuto.png",        "PosManu.png",        "ZFolder.png",
      "UeBtn.png",      "ZitugiFolder.png", "UpdateFile.png"};
  // Title images are found through their extension keys; white is their colour key.
  std::vector<std::string> whiteKeyed = {"CloseBtn.png", "kestrin_logo.bmp"};
  // The four title images take their extension from system.ini, so their file names are only known
  // at run time. An empty extension stops the test before it looks for a file with no suffix.
  for (auto [base, key] : {std::pair{"ShikenImage", "試験画像拡張子"}, {"MakerImage", "メーカー画像拡張子"},
                           {"KyuTopImage", "級TOP画像拡張子"}, {"KyuInfoImage", "級個人情報画像拡張子"}}) {
    const std::string ext = kt::iniRead(sys("system.ini"), "基本情報", key);
    ASSERT_FALSE(ext.empty()) << key;
    names.push_back(base + ext);
    whiteKeyed.push_back(base + ext);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path file = sys("Image/" + name);
    const std::string head = readBytes(file).substr(0, 4);
    // A BMP is checked on its first two bytes and a PNG on its four-byte signature. substr does
    // not throw on a shorter file, so the check simply fails.
    EXPECT_EQ(head.substr(0, name.ends_with(".bmp") ? 2 : 4), name.ends_with(".bmp") ? "BM" : "\x89PNG");
    const QImage img(q(file));
    ASSERT_FALSE(img.isNull());
    if (std::find(whiteKeyed.begin(), whiteKeyed.end(), name) != whiteKeyed.end()) {
      // qRgb gives an opaque colour, so a transparent top-left pixel fails here even if its colour
      // channels are white.
      EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    }
  }
  const QImage logo(q(sys("Image/kestrin_logo.bmp")));
  // 136 / 27 is about 5.04, and a tolerance of 0.1 allows a logo at another scale with the same
  // shape.
  EXPECT_NEAR(double(logo.width()) / logo.height(), 136.0 / 27.0, 0.1);  // drawn at 136 x 27
}

TEST_F(SampleExamFolder, FiguresSamplesAndMaterialExist) {
  const auto figures = kt::iniSectionEntries(sys("2/setup.ini"), "図ファイル名称");
  ASSERT_FALSE(figures.empty());
  // Each value in [図ファイル名称] is a file name under 2/html/z that must decode as an image.
  for (const auto& [key, file] : figures) EXPECT_FALSE(QImage(q(sys("2/html/z/" + file))).isNull()) << key << "=" << file;
  int samples = 0;
  // Every entry in 2/html/s is counted and must decode, so a non-image file there also fails the
  // test.
  for (const auto& e : fs::directory_iterator(sys("2/html/s"))) {
    ++samples;
    EXPECT_FALSE(QImage(q(e.path())).isNull()) << e.path();
  }
  EXPECT_GE(samples, 1);
  const auto excluded = kt::iniSectionEntries(sys("2/update_check.ini"), "更新チェック");
  ASSERT_FALSE(excluded.empty());
  for (auto [key, rel] : excluded) {
    // Values use backslash separators and are converted to slashes before being joined under the
    // 実技用 folder, so "x\\y" becomes "x/y".
    std::replace(rel.begin(), rel.end(), '\\', '/');
    EXPECT_TRUE(fs::is_regular_file(root() / "実技用" / rel)) << rel;
  }
}

TEST_F(SampleExamFolder, ProgramCopiesAreNamedByPartKind) {
  const std::string program = readBytes(*program_);
  for (const char* part : {"1", "2"}) {
    // A copy is named "[" + part number + "]" + 部種名称 from that part's setup.ini, for example
    // "[1]知識試験".
    const fs::path copy =
        root() / (std::string("[") + part + "]" + kt::iniRead(sys(std::string(part) + "/setup.ini"), "基本情報", "部種名称"));
    SCOPED_TRACE(copy.string());
    // symlink_status is used so that a symbolic link to the program fails; the copy must be a real
    // file.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
    EXPECT_EQ(readBytes(copy), program);
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_exec, fs::perms::none);
  }
}

TEST_F(SampleExamFolder, OptionsAndTargetChecks) {
  // The steps share the real folder and must run in this order: --real first, then the leftover
  // file, then --force.
  const fs::path real = *scratch_ / "real";
  ToolRun r = runTool({q(real), "--real", "--program", q(*program_)});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(kt::iniRead(real / "system/system.ini", "基本情報", "サンプル問題"), "0");

  // A folder with other content is never overwritten.
  const fs::path other = *scratch_ / "other";
  fs::create_directories(other);
  std::ofstream(other / "keep.txt") << "x";
  // Exit code 2 is expected both without and with --force, because --force only replaces a folder
  // that already holds an earlier exam.
  EXPECT_EQ(runTool({q(other), "--program", q(*program_)}).exitCode, 2);
  EXPECT_EQ(runTool({q(other), "--force", "--program", q(*program_)}).exitCode, 2);
  EXPECT_TRUE(fs::exists(other / "keep.txt"));

  // --force replaces an earlier exam folder, leftovers included.
  std::ofstream(real / "system/1/a.csv") << "2,1,12345,1,1";
  r = runTool({q(real), "--force", "--program", q(*program_)});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(real / "system/1/a.csv"));
  // This run omits --real, so the regenerated folder is back to 1.
  EXPECT_EQ(kt::iniRead(real / "system/system.ini", "基本情報", "サンプル問題"), "1");

  // A --program path that does not exist also ends with exit code 2.
  EXPECT_EQ(runTool({q(*scratch_ / "missing-program"), "--program", q(*scratch_ / "no-such-file")}).exitCode, 2);
}

// Two knowledge parts and nothing practical: an exam that ends without the office application.
TEST(SampleExamKnowledgeOnly, TwoKnowledgePartsWithTheirOwnAnswerKeys) {
  // Uses its own scratch folder instead of the suite's shared exam, since it needs the
  // --knowledge-only layout.
  char tmpl[] = "/tmp/kt-sample-knowledge-XXXXXX";
  const fs::path scratch = mkdtemp(tmpl);
  const fs::path program = scratch / "ktexam-stand-in";
  std::ofstream(program, std::ios::binary) << "#!/bin/sh\n";
  fs::permissions(program, fs::perms::owner_all);
  const fs::path root = scratch / "exam";
  const ToolRun r = runTool({q(root), "--knowledge-only", "--program", q(program)});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  EXPECT_EQ(kt::iniRead(root / "system/system.ini", "基本情報", "部数"), "2");
  const char* names[] = {"知識試験", "知識試験2"};
  for (int n = 1; n <= 2; ++n) {
    const fs::path dir = root / "system" / std::to_string(n);
    SCOPED_TRACE(dir.string());
    EXPECT_EQ(kt::iniRead(dir / "setup.ini", "基本情報", "試験区分"), "1");
    EXPECT_EQ(kt::iniRead(dir / "setup.ini", "基本情報", "部種名称"), names[n - 1]);
    // Both parts get the same 2, 3, 1 question tree, but each has its own answer key file,
    // seito[n].ini.
    EXPECT_EQ(subQuestionCounts(dir / "html/q"), (std::vector<int>{2, 3, 1}));
    const fs::path seito = root / "system" / ("seito[" + std::to_string(n) + "].ini");
    EXPECT_EQ(kt::iniSectionNames(seito).size(), 6u);
    EXPECT_TRUE(fs::is_regular_file(root / ("[" + std::to_string(n) + "]" + names[n - 1])));
  }
  // With no practical part there is no 実技用 folder and no update_check.ini for part 2.
  EXPECT_FALSE(fs::exists(root / "実技用"));
  EXPECT_FALSE(fs::exists(root / "system/2/update_check.ini"));
  fs::remove_all(scratch);
}

}  // namespace
