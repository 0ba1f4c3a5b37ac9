#include "sample_exam.h"

#include <unistd.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content.h"
#include "foundation/ini_store.h"
#include "html_pages.h"
#include "images.h"

namespace ktsample {

namespace fs = std::filesystem;

namespace {

// Collects one INI file in memory with the project's own writer, so the file
// has exactly the bytes the exam program writes: CP932, CR LF.
class IniFile {
 public:
  // Each call passes the whole buffer through kt::iniApplyWrite and keeps the result, so chained
  // calls build the file in call order. Returning *this lets settings be chained; nothing is
  // written until save.
  IniFile& set(std::string_view section, std::string_view key, std::string_view value) {
    bytes_ = kt::iniApplyWrite(bytes_, section, key, value);
    return *this;
  }
  void save(const fs::path& file) const { writeTextFile(file, bytes_); }

 private:
  std::string bytes_;
};

const char* kExamName = "表計算ソフト技能認定試験";
const char* kLevelName = "２級";

// The whole [基本情報] block plus the era and birth-date sections. With real = true, 冊子名称 becomes
// "表計算ソフト技能認定試験 ２級 問題" and 固有キー becomes "K2E01". With real = false they are "… サンプル問題" and
// "S2E01".
void writeSystemIni(const fs::path& file, bool real) {
  IniFile ini;
  const char* s = "基本情報";
  ini.set(s, "部数", "2")
      .set(s, "サンプル問題", real ? "0" : "1")
      .set(s, "タイムコントロール", "1")
      // No scoring-data tool ships with the folder: its step counts as done.
      .set(s, "連携未実行", "E")
      .set(s, "試験コード", "EL")
      .set(s, "級コード", "2")
      .set(s, "バージョン", "74")
      .set(s, "OS", "LX")
      .set(s, "パターン", "A")
      .set(s, "試験名", kExamName)
      .set(s, "試験画像拡張子", ".png")
      .set(s, "メーカー画像拡張子", ".png")
      .set(s, "級TOP画像拡張子", ".png")
      .set(s, "級個人情報画像拡張子", ".png")
      .set(s, "級名", kLevelName)
      .set(s, "バージョン表示", "1")
      .set(s, "バージョン名", "Ver.7.4")
      .set(s, "パターン表示", "0")
      .set(s, "パターン名", "Aパターン")
      .set(s, "冊子名称", std::string(kExamName) + " " + kLevelName + (real ? " 問題" : " サンプル問題"))
      .set(s, "委員会名", "表計算ソフト技能認定委員会")
      .set(s, "固有キー", real ? "K2E01" : "S2E01")
      .set(s, "ファイル名称", "表計算2級")
      .set(s, "設問個別表示", "0")
      .set(s, "APP", "Excel.Application")
      .set(s, "APP検索名", "libreoffice-calc")
      .set(s, "APPVERチェック文字", "7.4");
  // Each key in [年度] is a start year and its value is the era name, written from oldest to newest.
  for (auto [year, era] : {std::pair{"1868", "明治"}, {"1912", "大正"}, {"1926", "昭和"}, {"1989", "平成"}, {"2019", "令和"}})
    ini.set("年度", year, era);
  ini.set("生年月日", "開始", "1900");
  ini.save(file);
}

// Five characters, one per choice letter of アイウエオ, with '1' at the correct position: correct 3
// gives "00100". A value outside 1..5 makes at() throw std::out_of_range.
std::string letterPattern(int correct) {
  std::string p(5, '0');
  p.at(static_cast<std::size_t>(correct - 1)) = '1';
  return p;
}

// Writes system/<n>/setup.ini, system/seito[<n>].ini and the part's pages. Questions and
// sub-questions are numbered from 1: question 2, sub 1 becomes key "2-1" in setup.ini and section
// "2_1" in the seito file.
void writeKnowledgePart(const fs::path& root, const PartContent& part, int n) {
  const fs::path dir = root / "system" / std::to_string(n);
  IniFile setup;
  const char* s = "基本情報";
  setup.set(s, "試験区分", "1")
      .set(s, "部種名称", part.kindName)
      .set(s, "試験開始", "")
      .set(s, "正常終了", "")
      .set(s, "全体", "1")
      .set(s, "問題別", "1")
      .set(s, "設問別", "1")
      .set(s, "問題表示名", "問題")
      .set(s, "設問表示名", "")
      .set(s, "知識選択肢名称", "アイウエオ");
  // The part's time is given once for the whole part, under key "all".
  setup.set("試験時間", "all", "30");

  IniFile seito;
  for (std::size_t i = 1; i <= part.questions.size(); ++i) {
    const Question& q = part.questions[i - 1];
    for (std::size_t j = 1; j <= q.subs.size(); ++j) {
      const SubQuestion& sub = q.subs[j - 1];
      const std::string id = std::to_string(i) + "-" + std::to_string(j);
      // Only where the caption differs from the usual 問題<i>-<j>.
      if (sub.name != "問題" + id) setup.set("設問表示名", id, sub.name);
      setup.set("選択数", id, std::to_string(sub.choices.size()));
      seito.set(std::to_string(i) + "_" + std::to_string(j), "正答", letterPattern(sub.correct));
    }
  }
  setup.save(dir / "setup.ini");
  seito.save(root / "system" / ("seito[" + std::to_string(n) + "].ini"));
  writePartPages(dir, part, std::string(kExamName) + " " + kLevelName);
}

// A flat OpenDocument spreadsheet: one XML file the office application opens
// directly.
std::string flatSpreadsheet(const std::string& sheetName, const std::vector<std::vector<std::string>>& rows) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"\n"
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
      " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
      "<office:body><office:spreadsheet>\n<table:table table:name=\"" +
      sheetName + "\">\n";
  for (const auto& row : rows) {
    x += "<table:table-row>";
    for (const auto& cell : row) {
      // Only all-digit text counts as a number: "120" becomes a float cell, while "-5", "1.5" and
      // "単位：万円" stay strings.
      const bool number = !cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos;
      // An empty cell is still emitted, so later cells keep their columns. In the unit row, nine
      // empty cells put 単位：万円 in the tenth column.
      if (cell.empty())
        x += "<table:table-cell/>";
      else if (number)
        x += "<table:table-cell office:value-type=\"float\" office:value=\"" + cell + "\"><text:p>" + cell +
             "</text:p></table:table-cell>";
      else
        x += "<table:table-cell office:value-type=\"string\"><text:p>" + cell + "</text:p></table:table-cell>";
    }
    x += "</table:table-row>\n";
  }
  return x + "</table:table>\n</office:spreadsheet></office:body>\n</office:document>\n";
}

void writePracticalMaterial(const fs::path& root) {
  // Row order is: title, unit row, header (支店, the months, 上期合計, 月平均, 判定), one row per branch, a
  // blank row, and then the target.
  std::vector<std::vector<std::string>> rows = {{"上期 支店別売上表"}, {"", "", "", "", "", "", "", "", "", "単位：万円"}};
  std::vector<std::string> header = {"支店"};
  for (const auto& m : kMonthNames) header.push_back(m);
  for (const char* h : {"上期合計", "月平均", "判定"}) header.push_back(h);
  rows.push_back(header);
  for (const Branch& b : salesData()) {
    std::vector<std::string> row = {b.name};
    for (int v : b.months) row.push_back(std::to_string(v));
    rows.push_back(row);
  }
  // An empty row vector becomes an empty table-row, which shows as a blank line above 目標額.
  rows.push_back({});
  rows.push_back({"目標額", std::to_string(kSalesTarget)});
  const fs::path practical = root / "実技用";
  // The material goes under <root>/実技用, outside system. update_check.ini names these same two
  // files relative to that folder.
  writeTextFile(practical / "売上データ.fods", flatSpreadsheet("売上集計", rows));
  writeTextFile(practical / "参考" / "支店一覧.fods",
                flatSpreadsheet("支店一覧", {{"支店コード", "支店名", "所在地"},
                                             {"101", "札幌", "北海道札幌市"},
                                             {"102", "仙台", "宮城県仙台市"},
                                             {"201", "東京", "東京都千代田区"},
                                             {"301", "名古屋", "愛知県名古屋市"},
                                             {"401", "大阪", "大阪府大阪市"},
                                             {"501", "福岡", "福岡県福岡市"}}));
}

// The figures are drawn first because their file names must be listed in setup.ini.
void writePracticalPart(const fs::path& root, const PartContent& part) {
  const fs::path dir = root / "system" / "2";
  const auto figures = writeFiguresAndSamples(dir / "html" / "z", dir / "html" / "s");
  IniFile setup;
  const char* s = "基本情報";
  setup.set(s, "試験区分", "2")
      .set(s, "部種名称", part.kindName)
      .set(s, "試験開始", "")
      .set(s, "正常終了", "")
      .set(s, "全体", "1")
      .set(s, "問題別", "1")
      .set(s, "設問別", "1")
      .set(s, "問題表示名", "問題")
      .set(s, "設問表示名", "設問")
      .set(s, "図名称", "図")
      .set(s, "図項目名称", "図#数#")
      .set(s, "見本名称", "仕上り見本")
      .set(s, "見本項目名称", "見本#数#")
      .set(s, "見本ボタン名", "図・仕上り見本");
  setup.set("試験時間", "all", "60");
  // Numbering starts at 1, so figures[0] is stored as 図1, figures[1] as 図2, and so on.
  for (std::size_t n = 1; n <= figures.size(); ++n) setup.set("図ファイル名称", "図" + std::to_string(n), figures[n - 1]);
  setup.save(dir / "setup.ini");

  // Material handed out with the part never counts as an answer file. The
  // values are written with "\" as in folders prepared on Windows.
  IniFile check;
  check.set("更新チェック", "1", "売上データ.fods").set("更新チェック", "2", "参考\\支店一覧.fods");
  check.save(dir / "update_check.ini");

  writePartPages(dir, part, std::string(kExamName) + " " + kLevelName);
  writePracticalMaterial(root);
}

// A symlink is rejected even when it points to a directory, because is_symlink tests the link
// itself. A missing or empty target is simply created. A non-empty target needs --force and must
// already contain system/system.ini.
void prepareTarget(const Options& o) {
  if (fs::is_symlink(o.dir) || (fs::exists(o.dir) && !fs::is_directory(o.dir)))
    throw UsageError(o.dir.string() + " exists and is not a directory");
  if (!fs::exists(o.dir) || fs::is_empty(o.dir)) {
    fs::create_directories(o.dir);
    return;
  }
  if (!o.force) throw UsageError(o.dir.string() + " is not empty (--force replaces an earlier sample exam folder)");
  // Only a folder that already is an exam folder is emptied.
  if (!fs::exists(o.dir / "system" / "system.ini"))
    throw UsageError(o.dir.string() + " is not empty and holds no system/system.ini; not replacing it");
  // Only the contents are removed; DIR itself stays.
  for (const auto& entry : fs::directory_iterator(o.dir)) fs::remove_all(entry.path());  // links are removed, not followed
}

// Hard links keep the folder small; a copy is made where linking is not possible.
void installCopy(const fs::path& program, const fs::path& target) {
  // The error_code overload keeps a failed link, for example across file systems, from throwing.
  // The copy then overwrites any existing target and gets execute bits added; a hard link already
  // shares the program's permissions.
  std::error_code ec;
  fs::create_hard_link(program, target, ec);
  if (!ec) return;
  fs::copy_file(program, target, fs::copy_options::overwrite_existing);
  fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
}

// The stand-in for the scoring-data tool, built beside this generator.
fs::path scoringToolStub() {
  std::error_code ec;
  // If reading the link fails, ec is set and the throw below fires whatever the path looks like.
  const fs::path stub = fs::read_symlink("/proc/self/exe", ec).parent_path() / "kt-scoring-tool-stub";
  if (ec || !fs::is_regular_file(stub))
    throw UsageError("scoring tool " + stub.string() + " not found (build the target kt-scoring-tool-stub)");
  return stub;
}

// The scoring-data step: 連携未実行 "1" and the stand-in tool, which reports
// `result` after a short while.
void writeScoringStep(const fs::path& root, const fs::path& stub, const std::string& result) {
  const fs::path dir = root / "system" / "CorrectExample";
  fs::create_directories(dir);
  installCopy(stub, dir / "seitoureisakusei");
  IniFile().set("Information", "status", "").save(dir / "system.ini");
  IniFile().set("Behaviour", "result", result).set("Behaviour", "delay_ms", "800").save(dir / "seitoureisakusei.ini");
  // This changes the "E" that writeSystemIni stored into "1", so it must run after system.ini has
  // been written.
  kt::iniWriteOnce(root / "system" / "system.ini", "基本情報", "連携未実行", "1");
}

}  // namespace

// Candidates are tried in order: the compile-time KT_DEFAULT_PROGRAM if it is a regular file, then
// <parent of tool dir>/ktexam, then ktexam beside the tool. Returns none if no candidate is found.
std::optional<fs::path> defaultProgram() {
#ifdef KT_DEFAULT_PROGRAM
  if (fs::path built = KT_DEFAULT_PROGRAM; fs::is_regular_file(built)) return built;
#endif
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The tool lives in <build>/tools, the program in <build>.
    for (const fs::path& p : {self.parent_path().parent_path() / "ktexam", self.parent_path() / "ktexam"})
      if (fs::is_regular_file(p)) return p;
  }
  return std::nullopt;
}

void writeSampleExam(const Options& o, std::ostream& out, std::ostream& err) {
  std::optional<fs::path> program = o.program;
  // An explicit program that is missing is a usage error raised before any file is touched.
  // Without --program, a missing default only skips the copies at the end.
  if (program && !fs::is_regular_file(*program)) throw UsageError("program " + program->string() + " not found");
  if (!program) program = defaultProgram();

  // Called only for its check, so a missing stub throws before prepareTarget empties or creates
  // DIR. The path is looked up again when it is needed.
  if (!o.scoringStep.empty()) scoringToolStub();  // before anything is written
  prepareTarget(o);
  // Absolute, so the path reported on out is complete.
  const fs::path root = fs::absolute(o.dir);
  writeSystemIni(root / "system" / "system.ini", o.real);
  writeTextFile(root / "system" / "shiken.ini", "");
  // The maker text is "表計算ソフト", and ".png" matches the four image-extension keys in system.ini.
  writeSystemImages(root / "system" / "Image", {kExamName, kLevelName, "表計算ソフト"}, ".png");

  const PartContent knowledge = knowledgePart();
  // With --knowledge-only, part 2 has the same questions as part 1; only its kindName is changed
  // below.
  PartContent second = o.knowledgeOnly ? knowledgePart() : practicalPart();
  writeKnowledgePart(root, knowledge, 1);
  if (o.knowledgeOnly) {
    // The same questions once more, under a name of its own.
    second.kindName = "知識試験2";
    writeKnowledgePart(root, second, 2);
  } else {
    writePracticalPart(root, second);
  }
  // Runs after both parts so the rewrite of system.ini sees the finished file.
  if (!o.scoringStep.empty()) writeScoringStep(root, scoringToolStub(), o.scoringStep);

  out << (o.real ? "exam" : "sample exam") << " folder written: " << root.string() << "\n";
  // The folder is already complete at this point; returning normally leaves the exit status at 0.
  if (!program) {
    err << "make-sample-exam: ktexam program not found (build the target ktexam or pass --program PATH); "
           "program copies not installed\n";
    return;
  }
  int n = 1;
  // Copies are named "[" + number + "]" + kindName, for example "[1]知識試験" and "[2]知識試験2". The cast
  // gives both list elements the same pointer type so the braced list can be deduced.
  for (const PartContent* part : {&knowledge, static_cast<const PartContent*>(&second)}) {
    const fs::path copy = root / ("[" + std::to_string(n++) + "]" + part->kindName);
    installCopy(*program, copy);
    out << "program copy: " << copy.filename().string() << " <- " << program->string() << "\n";
  }
}

}  // namespace ktsample
