#include "exam_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "knowledge/question_structure.h"

namespace kt {
namespace {

constexpr int kMaxAnswerPanels = 100;
constexpr int kMaxChoices = 5;

const char* const kAlwaysIcons[] = {"CloseBtn.png", "kestrin_logo.bmp", "minus.png", "plus.png", "percent100.png"};
const char* const kPracticalIcons[] = {
    "LeftBtn.png",  "BottomBtn.png",      "MimBtn.png",      "MaxBtn.png",      "TateBtn.png",   "YokoBtn.png",
    "ShitaBtn.png", "UeBtn.png",          "UpImg.png",       "DownImg.png",     "RightImg.png",  "LeftImg.png",
    "pagewindow_on.png", "pagewindow_off.png", "page1_on.png", "page1_off.png", "save.png",    "load.png",
    "PosAuto.png",  "PosManu.png",        "ZFolder.png",     "ZitugiFolder.png", "UpdateFile.png"};
const char* const kRequiredSystemKeys[] = {"部数", "試験コード", "級コード", "試験名", "級名", "固有キー", "ファイル名称"};

class Checker {
 public:
  explicit Checker(fs::path root) : root_(std::move(root)) {}

  std::vector<ExamFolderProblem> run() {
    ExamFolder::setRoot(root_);
    const std::string sys = "system/system.ini";
    if (!exists(sys)) {
      add(sys, "ファイルがありません", "試験全体の設定ファイル system.ini を用意してください");
      return problems_;
    }
    checkEncoding(sys);
    for (const char* key : kRequiredSystemKeys)
      if (ReadIni(sys, "基本情報", key).empty())
        add(sys, std::string("[基本情報] ") + key + " が空です", "値を設定してください");
    const std::string partsText = ReadIni(sys, "基本情報", "部数");
    const auto parts = toInt32(partsText);
    if (!partsText.empty() && (!parts || *parts < 1))
      add(sys, "[基本情報] 部数「" + partsText + "」が1以上の整数ではありません", "部の数を半角数字で設定してください");
    if (parts && *parts > 9)
      add(sys, "[基本情報] 部数 " + partsText + " は 9 を超えています",
          "プログラム名の2文字目が部の番号なので、部は 9 までにしてください");
    checkEras(sys);
    checkImages(sys);

    bool anyPractical = false;
    for (int k = 1; parts && k <= std::min(*parts, 9); ++k) anyPractical |= checkPart(k);
    for (const char* icon : kAlwaysIcons) checkPicture(std::string("system/Image/") + icon);
    if (anyPractical)
      for (const char* icon : kPracticalIcons) checkPicture(std::string("system/Image/") + icon);
    if (ReadIni(sys, "基本情報", "連携未実行") == "1") {
      const std::string tool = "system/CorrectExample/seitoureisakusei";
      if (!isExecutable(tool))
        add(tool, "連携未実行が \"1\" なのに採点データ作成ツールがないか実行できません",
            "ツールを置くか、連携未実行を空にしてください");
    }
    return problems_;
  }

 private:
  void add(const std::string& file, const std::string& problem, const std::string& fix) {
    problems_.push_back({file, problem, fix});
  }
  fs::path path(const std::string& rel) const { return ExamFolder::resolve(rel); }
  bool exists(const std::string& rel) const {
    std::error_code ec;
    return fs::exists(path(rel), ec);
  }
  bool isExecutable(const std::string& rel) const {
    std::error_code ec;
    const fs::path p = path(rel);
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
  }
  std::string bytes(const std::string& rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Files without a byte-order mark must be clean CP932.
  void checkEncoding(const std::string& rel) {
    const std::string b = bytes(rel);
    if (detectEncoding(b) != TextEncoding::Cp932) return;
    if (cp932ToUtf8(b).find("\xEF\xBF\xBD") != std::string::npos)
      add(rel, "CP932 として読めない文字があります", "Shift_JIS（CP932）で保存し直してください");
  }

  void checkEras(const std::string& sys) {
    for (const auto& [year, name] : iniSectionEntries(path(sys), "年度"))
      if (!toInt32(year))
        add(sys, "[年度] のキー「" + year + "」が西暦年ではありません", "元年の西暦年（例 1989）をキーにしてください");
    const std::string start = ReadIni(sys, "生年月日", "開始");
    if (!start.empty() && !toInt32(start))
      add(sys, "[生年月日] 開始「" + start + "」が整数ではありません", "生年の最初の年を半角数字で設定してください");
  }

  void checkPicture(const std::string& rel) {
    if (!exists(rel)) {
      add(rel, "画像がありません", "画像ファイルを置いてください");
      return;
    }
    const std::string b = bytes(rel).substr(0, 8);
    const bool known = b.starts_with("\x89PNG") || b.starts_with("BM") || b.starts_with("\xFF\xD8");
    if (!known) add(rel, "PNG・BMP・JPEG の画像ではありません", "画像ファイルを正しい形式で保存してください");
  }

  void checkImages(const std::string& sys) {
    const std::pair<const char*, const char*> keys[] = {{"試験画像拡張子", "ShikenImage"},
                                                         {"メーカー画像拡張子", "MakerImage"},
                                                         {"級TOP画像拡張子", "KyuTopImage"},
                                                         {"級個人情報画像拡張子", "KyuInfoImage"}};
    for (auto [key, name] : keys) {
      const std::string ext = ReadIni(sys, "基本情報", key);
      if (!ext.empty()) checkPicture(std::string("system/Image/") + name + ext);
    }
  }

  // Pages numbered 1, 2, …: a page after a missing number is never shown.
  void checkNumbering(const std::function<std::string(int)>& page, const std::string& what) {
    int last = 0;
    while (exists(page(last + 1))) ++last;
    for (int k = last + 2; k <= last + 30; ++k) {
      if (exists(page(k))) {
        add(page(k), what + " " + std::to_string(last + 1) + " がないため、このページは表示されません",
            "ページ番号を 1 から続けて付けてください");
        break;
      }
    }
  }

  // Returns true for a practical part.
  bool checkPart(int k) {
    const std::string part = std::to_string(k);
    const std::string setup = partFile(part, "setup.ini");
    if (!exists("system/" + part)) {
      add("system/" + part, "部のフォルダがありません", "部 " + part + " のフォルダと setup.ini を用意してください");
      return false;
    }
    if (!exists(setup)) {
      add(setup, "ファイルがありません", "部の設定ファイル setup.ini を用意してください");
      return false;
    }
    checkEncoding(setup);
    const std::string kind = ReadIni(setup, "基本情報", "試験区分");
    const std::string name = ReadIni(setup, "基本情報", "部種名称");
    if (kind.empty()) add(setup, "[基本情報] 試験区分 が空です", "知識試験は \"1\"、実技試験はそれ以外を設定してください");
    if (name.empty()) add(setup, "[基本情報] 部種名称 が空です", "部の名前（例 知識試験）を設定してください");
    const std::string all = ReadIni(setup, "試験時間", "all");
    const auto minutes = toInt32(all);
    if (!minutes || *minutes <= 0) add(setup, "[試験時間] all「" + all + "」が正の整数ではありません", "試験時間を分で設定してください");

    if (!name.empty()) {
      const std::string copy = "[" + part + "]" + name;
      std::error_code ec;
      const fs::path p = root_ / copy;
      if (fs::is_symlink(fs::symlink_status(p, ec)))
        add(copy, "プログラムがシンボリックリンクです", "プログラムをコピーするかハードリンクにしてください");
      else if (!isExecutable(copy))
        add(copy, "部のプログラムがないか実行できません", "プログラムを「" + copy + "」という名前で置いてください");
    }

    const auto modes = ReadDisplayModes(part);
    if (modes.empty()) add(setup, "表示モード（全体・問題別・設問別）がどれも \"1\" ではありません", "少なくとも一つを \"1\" にしてください");
    for (DisplayMode m : modes) {
      const PageAddress first = FirstPageAddress(part, m);
      if (!PageExists(first))
        add(first.path, std::string("表示モード「") + std::string(displayModeText(m)) + "」の最初のページがありません",
            "問題ページを用意してください");
    }
    checkNumbering([&](int n) { return "system/" + part + "/html/c/index" + std::to_string(n) + ".html"; },
                   "注意事項ページ");
    checkNumbering([&](int n) { return MidashiPageAddress(part, n).path; }, "導入ページ");

    const bool knowledge = kind == "1";
    if (knowledge) checkKnowledgePart(part, setup);
    else checkPracticalPart(part);
    return !knowledge && !kind.empty();
  }

  void checkKnowledgePart(const std::string& part, const std::string& setup) {
    const QuestionStructure s = ReadQuestionStructure(part);
    int subQuestions = 0;
    std::set<std::string> expected;
    for (int i = 1; i <= s.questionCount(); ++i) {
      const int n = s.subQuestionCount(i);
      if (n == 0)
        add("system/" + part + "/html/q/setsumon", "問題 " + std::to_string(i) + " に設問がありません",
            "設問ページ " + std::to_string(i) + "-1 を用意してください");
      for (int j = 1; j <= n; ++j) {
        ++subQuestions;
        expected.insert(std::to_string(i) + "_" + std::to_string(j));
        const std::string key = std::to_string(i) + "-" + std::to_string(j);
        const std::string choices = ReadIni(setup, "選択数", key);
        const auto c = toInt32(choices);
        if (!c || *c < 0 || *c > kMaxChoices)
          add(setup, "[選択数] " + key + "「" + choices + "」が 0〜5 の整数ではありません", "選択肢の数を設定してください");
      }
    }
    if (s.questionCount() == 0) add("system/" + part + "/html/q/mondai", "問題がありません", "問題フォルダを用意してください");
    if (s.questionCount() + subQuestions > kMaxAnswerPanels)
      add("system/" + part + "/html/q", "問題数と設問数の合計 " + std::to_string(s.questionCount() + subQuestions) + " が 100 を超えています",
          "一つの部の問題と設問は合わせて 100 までにしてください");

    const std::string seito = "system/seito[" + part + "].ini";
    const bool sample = ReadIni("system/system.ini", "基本情報", "サンプル問題") == "1";
    if (!exists(seito)) {
      if (sample) add(seito, "サンプル試験なのに正答ファイルがありません", "正答ファイルを用意してください");
      return;
    }
    checkEncoding(seito);
    std::set<std::string> found;
    for (const auto& section : iniSectionNames(path(seito))) {
      found.insert(section);
      if (!expected.count(section))
        add(seito, "セクション [" + section + "] に当たる設問がありません", "問題番号_設問番号 のセクションだけにしてください");
      else if (iniRead(path(seito), section, "正答").empty())
        add(seito, "[" + section + "] 正答 が空です", "正答を設定してください");
    }
    for (const auto& e : expected)
      if (!found.count(e)) add(seito, "設問 " + e + " の正答がありません", "セクション [" + e + "] を追加してください");
  }

  void checkPracticalPart(const std::string& part) {
    const std::string update = partFile(part, "update_check.ini");
    if (exists(update)) {
      checkEncoding(update);
      const fs::path practical = root_ / "実技用";
      for (const auto& [key, value] : iniSectionEntries(path(update), "更新チェック")) {
        std::string rel = value;
        for (char& c : rel)
          if (c == '\\') c = '/';
        if (!resolveInside(practical, rel))
          add(update, "[更新チェック] " + key + "「" + value + "」が実技用フォルダの外を指しています",
              "実技用フォルダからの相対パスにしてください");
      }
    }
    const std::string setup = partFile(part, "setup.ini");
    for (const auto& [key, value] : iniSectionEntries(path(setup), "図ファイル名称")) {
      std::string rel = value;
      for (char& c : rel)
        if (c == '\\') c = '/';
      const auto z = resolveInside(root_ / ("system/" + part + "/html/z"), rel);
      const auto s = resolveInside(root_ / ("system/" + part + "/html/s"), rel);
      std::error_code ec;
      if (!z && !s)
        add(setup, "[図ファイル名称] " + key + "「" + value + "」が部のフォルダの外を指しています", "html/z か html/s の中のファイル名にしてください");
      else if (!(z && fs::exists(*z, ec)) && !(s && fs::exists(*s, ec)))
        add(setup, "[図ファイル名称] " + key + " のファイル「" + value + "」がありません", "図・見本のファイルを置いてください");
    }
  }

  fs::path root_;
  std::vector<ExamFolderProblem> problems_;
};

}  // namespace

std::vector<ExamFolderProblem> checkExamFolder(const fs::path& examFolder) { return Checker(examFolder).run(); }

}  // namespace kt
