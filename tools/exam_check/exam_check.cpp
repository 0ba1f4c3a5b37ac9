/*
 * Checks an exam folder before use and collects a list of problems, each naming a file, a message
 * and the advised action. Checker::run reads system.ini first, then each part's setup.ini, its
 * question pages, its HTML files and program copy, and either its knowledge answers or its
 * practical material, and at the end checks for traces of an earlier exam. Several members record
 * what has already been reported (reportedPages_, badQuestions_, mondaiGap_, misspelt_,
 * explainedMaterial_), so that later checks do not repeat it; for that reason the order of calls
 * in run and checkPart matters. installProgramCopies puts a hard link or a copy of the program
 * under each part's name, through a temporary file and a rename.
 */
#include "exam_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <set>
#include <stdexcept>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "flow/folder_reset.h"
#include "platform/office_profile.h"
#include "practical/viewer/viewer_math.h"
#include "questions/question_structure.h"
#include "submission/answer_files.h"

namespace kt {
namespace {

// checkKnowledgePart holds a part's questions plus sub-questions to this total.
constexpr int kMaxAnswerPanels = 100;
// A [選択数] value must lie between 0 and this number, inclusive.
constexpr int kMaxChoices = 5;

// Checked under system/Image for every folder; the next list is checked only when the folder has a
// practical part.
const char* const kAlwaysIcons[] = {"CloseBtn.png", "kestrin_logo.bmp", "minus.png", "plus.png", "percent100.png"};
const char* const kPracticalIcons[] = {
    "LeftBtn.png",  "BottomBtn.png",      "MimBtn.png",      "MaxBtn.png",      "TateBtn.png",   "YokoBtn.png",
    "ShitaBtn.png", "UeBtn.png",          "UpImg.png",       "DownImg.png",     "RightImg.png",  "LeftImg.png",
    "pagewindow_on.png", "pagewindow_off.png", "page1_on.png", "page1_off.png", "save.png",    "load.png",
    "PosAuto.png",  "PosManu.png",        "ZFolder.png",     "ZitugiFolder.png", "UpdateFile.png"};
// run reports each of these keys of [基本情報] in system.ini when it is empty.
const char* const kRequiredSystemKeys[] = {"部数", "試験コード", "級コード", "試験名", "級名", "固有キー", "ファイル名称"};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per character: a
// three-character Japanese text of nine bytes gives 3.
std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Only ASCII letters are changed; the bytes of multi-byte characters pass through untouched.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "%E5%9B%B3" → the bytes it stands for.
std::string percentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A '%' without two hex digits after it is kept as it is: "a%2" and "50%" stay unchanged.
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The names the program reads, file by file: a section with no keys listed
// takes any key.
struct KnownSection {
  // Compared with file names, ignoring ASCII case, by checkNames.
  const char* name;
  // An empty list means the section accepts any key, and checkNames does not look at its keys.
  std::vector<const char*> keys;
};
const std::vector<KnownSection> kSystemIniNames = {
    {"基本情報",
     {"部数", "サンプル問題", "タイムコントロール", "連携未実行", "試験コード", "級コード", "バージョン", "OS", "パターン",
      "試験名", "試験画像拡張子", "メーカー画像拡張子", "級TOP画像拡張子", "級個人情報画像拡張子", "級名", "バージョン表示",
      "バージョン名", "パターン表示", "パターン名", "冊子名称", "委員会名", "固有キー", "ファイル名称", "設問個別表示", "APP",
      "APP検索名", "APPVERチェック文字"}},
    {"年度", {}},
    {"生年月日", {"開始"}},
};
const std::vector<KnownSection> kSetupIniNames = {
    {"基本情報",
     {"試験区分", "部種名称", "試験開始", "正常終了", "全体", "問題別", "設問別", "問題表示名", "設問表示名", "知識選択肢名称",
      "図名称", "図項目名称", "見本名称", "見本項目名称", "見本ボタン名"}},
    {"試験時間", {"all", "add", "now"}},
    {"画面情報",
     {"ウィンドウを並べて配置", "プレビュー表示フラグ", "仕上り見本状況", "仕上り見本縦横", "位置", "全体表示フラグ", "問題状況",
      "分離時サブ上", "分離時サブ左", "分離時サブ横幅", "分離時サブ縦幅", "格納前サブ横幅", "格納前サブ縦幅", "格納前フォーム横幅",
      "格納前フォーム縦幅", "格納前メイン横幅", "格納前メイン縦幅", "移動後サブ横幅", "移動後サブ縦幅", "移動後メイン横幅",
      "移動後メイン縦幅"}},
    {"図・仕上り見本", {"倍率", "図・仕上り名称", "表示方法", "表示番号"}},
    {"図ファイル名称", {}},
    {"問題表示名", {}},
    {"設問表示名", {}},
    {"選択数", {}},
};
const std::vector<KnownSection> kUpdateCheckNames = {{"更新チェック", {}}};

// Edit distance between two texts, character by character (UTF-8).
std::size_t editDistance(std::string_view a, std::string_view b) {
  // Splits the text into code points: a lead byte together with the continuation bytes after it.
  const auto chars = [](std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
      std::size_t n = 1;
      while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
      out.push_back(s.substr(i, n));
      i += n;
    }
    return out;
  };
  const auto x = chars(a), y = chars(b);
  // Keeps a single row of the table. diag holds the previous row's value at j - 1 before it is
  // overwritten. For example "abc" against "abd" gives 1.
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[y.size()];
}

template <typename Names>
std::string nearest(std::string_view name, const Names& names) {
  std::string best;
  std::size_t bestDistance = std::string::npos;
  for (const auto& n : names) {
    const std::size_t d = editDistance(name, n);
    // The comparison is strict, so the first name among equal distances wins; an empty list
    // returns an empty string.
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

// Width and height from a PNG, BMP or JPEG header.
std::optional<Size> pictureSize(std::string_view b) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  // PNG stores width and height as big-endian 32-bit numbers at offsets 16 and 20 of the file.
  if (b.size() >= 24 && b.starts_with("\x89PNG"))
    return Size{(at(16) << 24) | (at(17) << 16) | (at(18) << 8) | at(19), (at(20) << 24) | (at(21) << 16) | (at(22) << 8) | at(23)};
  if (b.size() >= 26 && b.starts_with("BM")) {
    const auto le = [&](std::size_t i) { return static_cast<std::int32_t>(at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (at(i + 3) << 24)); };
    // BMP stores them little-endian at offsets 18 and 22; the height is negative for pictures
    // stored top-down, hence the absolute values.
    return Size{std::abs(le(18)), std::abs(le(22))};
  }
  if (b.size() >= 4 && at(0) == 0xFF && at(1) == 0xD8) {
    // JPEG is walked segment by segment. The bound i + 9 < size keeps the reads at i + 8 inside
    // the buffer, and any byte other than 0xFF where a marker should be ends the search with no
    // size.
    for (std::size_t i = 2; i + 9 < b.size();) {
      if (at(i) != 0xFF) return std::nullopt;
      const unsigned char m = at(i + 1);
      // 0xFF followed by 0xFF is fill; the scan moves one byte and reads the marker again.
      if (m == 0xFF) {
        ++i;
        continue;
      }
      const std::size_t len = (at(i + 2) << 8) | at(i + 3);
      // Start-of-frame markers (C0 to CF, except C4, C8 and CC) hold the height at i + 5 and the
      // width at i + 7, both big-endian.
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
        return Size{(at(i + 7) << 8) | at(i + 8), (at(i + 5) << 8) | at(i + 6)};
      // Skips the marker's two bytes plus the segment, whose length field counts its own two
      // bytes.
      i += 2 + len;
    }
  }
  return std::nullopt;
}

// Text only the exam program holds: a copy without it is another program.
// Put together here, so that this tool does not hold it itself.
const std::string kProgramMark = std::string("KTBG0010：") + "受験プログラムを開始";

// Added to the advice of each program-copy problem, as the command that places correct copies.
const char* const kInstallHint = "ktexam-check --install-copies PROGRAM EXAMFOLDER";

class Checker {
 public:
  // With installed empty, checkProgramIdentity only looks for kProgramMark and does not compare
  // the copy with an installed program.
  explicit Checker(fs::path root, fs::path installed = {}) : root_(std::move(root)), installed_(std::move(installed)) {}

  std::vector<ExamFolderProblem> run() {
    // Sets the global root, so every ReadIni, partFile and ExamFolder::resolve call below is read
    // against this folder.
    ExamFolder::setRoot(root_);
    const std::string sys = "system/system.ini";
    if (!exists(sys)) {
      add(sys, "ファイルがありません", "試験全体の設定ファイル system.ini を用意してください");
      return problems_;
    }
    // Every later check reads values from system.ini: with a wrong encoding they
    // would only repeat the same fault as "empty" keys.
    if (!checkEncoding(sys)) return problems_;
    checkNames(sys, kSystemIniNames);
    for (const char* key : kRequiredSystemKeys)
      if (ReadIni(sys, "基本情報", key).empty())
        add(sys, std::string("[基本情報] ") + key + " が空です", "値を設定してください");
    const std::string partsText = ReadIni(sys, "基本情報", "部数");
    const auto parts = toInt32(partsText);
    // An empty 部数 was already reported as a required key, so here only a value that is set but is
    // not an integer of at least 1 is reported.
    if (!partsText.empty() && (!parts || *parts < 1))
      add(sys, "[基本情報] 部数「" + partsText + "」が1以上の整数ではありません", "部の数を半角数字で設定してください");
    if (parts && *parts > 9)
      add(sys, "[基本情報] 部数 " + partsText + " は 9 を超えています",
          "プログラム名の2文字目が部の番号なので、部は 9 までにしてください");
    checkEras(sys);
    checkImages(sys);

    bool anyPractical = false;
    // The loop stops at 9 even when more parts are declared, since that excess was reported just
    // above. Without a valid 部数 no part is checked.
    for (int k = 1; parts && k <= std::min(*parts, 9); ++k) anyPractical |= checkPart(k);
    if (parts) checkStaleCopies(std::min(*parts, 9));
    for (const char* icon : kAlwaysIcons) checkPicture(std::string("system/Image/") + icon);
    if (anyPractical) {
      // Office settings, practical icons and the practical folder are checked only when checkPart
      // reported at least one practical part.
      checkOffice(sys);
      for (const char* icon : kPracticalIcons) checkPicture(std::string("system/Image/") + icon);
      checkPracticalFolder();
    }
    if (ReadIni(sys, "基本情報", "連携未実行") == "1") {
      const std::string tool = "system/CorrectExample/seitoureisakusei";
      if (!isExecutable(tool))
        add(tool, "連携未実行が \"1\" なのに採点データ作成ツールがないか実行できません",
            "ツールを置くか、連携未実行を空にしてください");
    }
    // Runs last, so explainedMaterial_ already holds the files named by misspelt update_check.ini
    // values.
    checkUsed();
    return problems_;
  }

 private:
  // The practical parts find the office window by its class and compare the
  // office's version: values prepared for the Windows office match nothing here.
  void checkOffice(const std::string& sys) {
    const std::string app = ReadIni(sys, "基本情報", "APP");
    const std::string cls = ReadIni(sys, "基本情報", "APP検索名");
    const std::string version = ReadIni(sys, "基本情報", "APPVERチェック文字");
    // An empty class from officeWindowClassFor means the APP value names no supported application;
    // the class is checked only for a supported one.
    const std::string wanted = officeWindowClassFor(app);
    if (wanted.empty()) {
      add(sys, "[基本情報] APP「" + app + "」は使えるアプリではありません",
          "Excel.Application、Word.Application、PowerPoint.Application、Access.Application のどれかにしてください");
    } else if (cls != wanted) {
      add(sys,
          "[基本情報] APP検索名「" + cls + "」" +
              (isWindowsOfficeClass(cls) ? "は Windows の Office のウィンドウクラスで、" : "は ") +
              "この PC の " + app + " のウィンドウ（クラス " + wanted + "）に一致しません",
          "APP検索名を「" + wanted + "」にしてください");
    }
    // With no office version found on this machine the version cannot be compared, and that is
    // reported in its place.
    const auto installed = installedOfficeVersion();
    if (!installed) {
      add(sys, "この PC に LibreOffice がなく、APPVERチェック文字「" + version + "」を確かめられません",
          "試験に使う PC で確かめるか、LibreOffice を入れてください");
    } else if (version != *installed) {
      add(sys,
          "[基本情報] APPVERチェック文字「" + version + "」はこの PC の LibreOffice のバージョン「" + *installed +
              "」と一致しません（受験者の起動したアプリがすべて閉じられます）",
          "APPVERチェック文字を「" + *installed + "」にしてください");
    }
  }

  void checkPracticalFolder() {
    std::error_code ec;
    // A link to a missing target, or one whose target overlaps the exam folder, is reported and
    // ends the check. A link to an existing target, like a plain folder, still has to be a
    // directory.
    if (const auto link = practicalFolderLink(root_)) {
      if (link->target.empty()) {
        add(kPracticalFolder, "実技用はシンボリックリンクですが、指す先（" + fs::read_symlink(root_ / kPracticalFolder, ec).string() + "）がありません",
            "リンク先のフォルダを作るか、リンクを張り直してください");
        return;
      }
      if (link->overlapsExamFolder) {
        add(kPracticalFolder, "実技用のリンク先 " + link->target.string() + " が試験フォルダと重なっています（試験の終わりに空にできません）",
            "試験フォルダの外にある専用のフォルダを指すリンクにしてください");
        return;
      }
    }
    if (!fs::is_directory(root_ / kPracticalFolder, ec))
      add(kPracticalFolder, "実技用フォルダがありません（受験者が解答を保存するフォルダです）",
          "実技用フォルダを作り、配布する素材ファイルを入れてください");
  }

  void add(const std::string& file, const std::string& problem, const std::string& fix) {
    problems_.push_back({file, problem, fix});
  }
  fs::path path(const std::string& rel) const { return ExamFolder::resolve(rel); }
  bool exists(const std::string& rel) const {
    std::error_code ec;
    return fs::exists(path(rel), ec);
  }
  bool isFile(const fs::path& p) const {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
  }
  bool isExecutable(const std::string& rel) const {
    const fs::path p = path(rel);
    return isFile(p) && ::access(p.c_str(), X_OK) == 0;
  }
  // An unreadable or missing file gives an empty string, because the stream then yields no bytes.
  static std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string bytes(const std::string& rel) const { return bytesOf(path(rel)); }
  // Gives the file's path relative to the exam folder, with forward slashes, for use in messages.
  std::string rel(const fs::path& p) const { return p.lexically_relative(root_).generic_string(); }

  // Files without a byte-order mark must be clean CP932. False (reported once)
  // when the program would misread the file's names: every later finding
  // would only repeat that fault as "empty" keys.
  bool checkEncoding(const std::string& rel) {
    const IniTextFault fault = iniFileTextFault(path(rel));
    if (fault == IniTextFault::None) return true;
    const IniTextFaultText text = describe(fault);
    add(rel, text.problem, text.fix);
    // Only NotCp932 lets the checks go on; every other fault stops the checks of this file.
    return fault == IniTextFault::NotCp932;  // a stray byte spoils one value, not the names
  }

  void checkEras(const std::string& sys) {
    // Every key in [年度] must parse as an integer; the values are not checked.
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
    // Only the signature in the first 8 bytes is judged; a missing file gets its own message and
    // no format check.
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
      // The file name is the fixed stem plus the configured extension: ShikenImage with ".png"
      // gives system/Image/ShikenImage.png. An empty extension skips the picture.
      if (!ext.empty()) checkPicture(std::string("system/Image/") + name + ext);
    }
  }

  // Pages numbered 1, 2, …: a page after a missing number is never shown.
  void checkNumbering(const std::function<std::string(int)>& page, const std::string& what) {
    int last = 0;
    while (exists(page(last + 1))) ++last;
    // Looks at most 30 numbers past the gap and reports only the first page found, since every
    // later page is hidden by the same gap.
    for (int k = last + 2; k <= last + 30; ++k) {
      if (exists(page(k))) {
        add(page(k), what + " " + std::to_string(last + 1) + " がないため、このページは表示されません",
            "ページ番号を 1 から続けて付けてください");
        break;
      }
    }
  }

  // The copy of a part: what the hand-over starts and the proctor runs.
  void checkProgramCopy(const std::string& part, const std::string& name) {
    const std::string copy = "[" + part + "]" + name;
    std::error_code ec;
    const fs::path p = root_ / copy;
    // symlink_status does not follow a link, so a symbolic link is found here before the existence
    // test.
    const auto st = fs::symlink_status(p, ec);
    if (fs::is_symlink(st)) {
      add(copy, "プログラムがシンボリックリンクです", "プログラムをコピーするかハードリンクにしてください（" + std::string(kInstallHint) + "）");
      return;
    }
    if (!fs::exists(st)) {
      // Folders prepared on Windows carry copies named for it.
      std::string found;
      const std::string prefix = "[" + part + "]";
      // Lists the other entries starting with "[k]", so that a copy under a different name can be
      // shown in the message.
      for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.rfind(prefix, 0) == 0) found += (found.empty() ? "" : "、") + ("「" + n + "」");
      }
      if (!found.empty())
        add(copy, "部のプログラム「" + copy + "」がありません。見つかったのは " + found + " です",
            "それを消し、プログラムのコピーを「" + copy + "」という名前で置いてください（" + kInstallHint + "）");
      else
        add(copy, "部のプログラム「" + copy + "」がありません",
            "プログラムのコピーを「" + copy + "」という名前で置いてください（" + kInstallHint + "）");
      return;
    }
    if (!fs::is_regular_file(st)) {
      add(copy, "部のプログラムの名前で、ファイルでないものがあります", "それを消し、" + std::string(kInstallHint) + " でコピーを置いてください");
      return;
    }
    const std::string head = bytesOf(p).substr(0, 4);
    // A file starting with "MZ" has the executable format used on Windows and is not checked
    // further.
    if (head.starts_with("MZ")) {
      add(copy, "Windows 用のプログラムです", "このシステムのプログラムのコピーに置き換えてください（" + std::string(kInstallHint) + "）");
      return;
    }
    // A copy without execute permission is reported, but its identity is still checked.
    if (::access(p.c_str(), X_OK) != 0)
      add(copy, "実行の許可がありません", "chmod +x で許可するか、" + std::string(kInstallHint) + " でコピーを置き直してください");
    checkProgramIdentity(copy, p);
  }

  // A copy is the installed program itself (a hard link) or a byte-equal copy
  // of it: a real copy left from before a package upgrade keeps running the
  // old program, and another program under a part's name runs no exam at all.
  void checkProgramIdentity(const std::string& copy, const fs::path& p) {
    const std::string bytes = bytesOf(p);
    // A file without kProgramMark is another program under the part's name, and it is not compared
    // with the installed program.
    if (bytes.find(kProgramMark) == std::string::npos) {
      add(copy, "受験プログラムではありません（別のプログラムが部のプログラムの名前で置かれています）",
          "受験プログラムのコピーに置き換えてください（" + std::string(kInstallHint) + "）");
      return;
    }
    std::error_code ec;
    // Passes when the installed program is unknown, when the copy is the same file as it (such as
    // a hard link), or when the bytes are equal.
    if (installed_.empty() || fs::equivalent(p, installed_, ec) || bytes == bytesOf(installed_)) return;
    add(copy, "インストールされている受験プログラム " + installed_.string() + " と中身が違います（更新前の古いコピーです）",
        "ktexam-check --install-copies " + installed_.string() + " " + root_.string() + " で置き直してください");
  }

  // Files named as a part's copy but not with its 部種名称: left from a renamed
  // part or prepared for Windows; no hand-over ever starts them. Numbers above
  // 部数 are answer-file copies.
  void checkStaleCopies(int parts) {
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      const std::size_t close = n.find(']');
      if (!n.starts_with("[") || close == std::string::npos) continue;
      const auto k = toInt32(std::string_view(n).substr(1, close - 1));
      // Only names of the form "[k]…" with k from 1 to the part count are looked at; higher
      // numbers are left alone.
      if (!k || *k < 1 || *k > parts) continue;
      const std::string name = ReadIni(partFile(std::to_string(*k), "setup.ini"), "基本情報", "部種名称");
      const std::string copy = "[" + std::to_string(*k) + "]" + name;
      // A missing copy is reported with the names found instead.
      if (name.empty() || n == copy || !fs::exists(root_ / copy, ec)) continue;
      add(n, "使われないプログラムです。部 " + std::to_string(*k) + " のプログラムは「" + copy + "」です（部種名称を変える前のコピーか Windows 用のファイルです）",
          "このファイルを消してください");
    }
  }

  // Sections and keys the program does not read are as a rule typos: each is
  // named with the nearest name the program knows.
  void checkNames(const std::string& rel, const std::vector<KnownSection>& known) {
    // A file with a text fault is reported as such; its names would repeat it.
    if (iniFileTextFault(path(rel)) != IniTextFault::None) return;
    std::vector<std::string> sections;
    for (const KnownSection& k : known) sections.emplace_back(k.name);
    for (const std::string& section : iniSectionNames(path(rel))) {
      const auto it = std::find_if(known.begin(), known.end(),
                                   [&](const KnownSection& k) { return equalsIgnoreAsciiCase(section, k.name); });
      if (it == known.end()) {
        const std::string near = nearest(section, sections);
        // The pair of file and resembled section lets checkKnowledgePart stay silent about a
        // missing [選択数] when a misspelt one was reported here.
        misspelt_.insert(rel + "\n" + near);
        add(rel, "セクション [" + section + "] はプログラムが読みません（[" + near + "] の書き間違いではありませんか）",
            "[" + near + "] に直すか、このセクションを消してください");
        continue;
      }
      // Sections that accept any key need no key check.
      if (it->keys.empty()) continue;
      for (const auto& [key, value] : iniSectionEntries(path(rel), section)) {
        if (std::any_of(it->keys.begin(), it->keys.end(), [&](const char* k) { return equalsIgnoreAsciiCase(key, k); }))
          continue;
        const std::string near = nearest(key, it->keys);
        add(rel, "[" + section + "] のキー " + key + " はプログラムが読みません（" + near + " の書き間違いではありませんか）",
            "キーを " + near + " に直すか、この行を消してください");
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
    if (!checkEncoding(setup)) return false;
    checkNames(setup, kSetupIniNames);
    const std::string kind = ReadIni(setup, "基本情報", "試験区分");
    const std::string name = ReadIni(setup, "基本情報", "部種名称");
    if (kind.empty()) add(setup, "[基本情報] 試験区分 が空です", "知識試験は \"1\"、実技試験はそれ以外を設定してください");
    if (name.empty()) add(setup, "[基本情報] 部種名称 が空です", "部の名前（例 知識試験）を設定してください");
    const std::string all = ReadIni(setup, "試験時間", "all");
    const auto minutes = toInt32(all);
    if (!minutes || *minutes <= 0) add(setup, "[試験時間] all「" + all + "」が正の整数ではありません", "試験時間を分で設定してください");
    if (!name.empty()) checkProgramCopy(part, name);

    const bool knowledge = kind == "1";
    const auto modes = readDisplayModes(part);
    const QuestionStructure s = readStructure(part);
    // Both numbering records are reset for each part before its numbering is checked, so a gap in
    // one part does not hide findings in the next.
    badQuestions_.clear();
    mondaiGap_ = false;
    checkNumberingOfQuestions(part, s);
    // Pages are checked only when at least one display mode is on; the no-mode case is reported as
    // a single problem instead.
    if (modes.empty()) add(setup, "表示モード（全体・問題別・設問別）がどれも \"1\" ではありません", "少なくとも一つを \"1\" にしてください");
    else checkQuestionPages(part, modes, s, knowledge);
    checkNumbering([&](int n) { return "system/" + part + "/html/c/index" + std::to_string(n) + ".html"; },
                   "注意事項ページ");
    checkNumbering([&](int n) { return midashiPageAddress(part, n).path; }, "導入ページ");
    checkHtmlFiles(part);

    if (knowledge) checkKnowledgePart(part, setup, s);
    else checkPracticalPart(part);
    // A non-empty kind other than "1" is practical. An empty kind runs the practical checks but
    // does not count as practical in run.
    return !knowledge && !kind.empty();
  }

  // The structure as the test screens derive it, read without the log line
  // the program writes for a stray sub-question (the check changes nothing).
  QuestionStructure readStructure(const std::string& part) const {
    QuestionStructure s;
    const std::string qDir = "system/" + part + "/html/q";
    const int q = CountSubfolders(path(qDir + "/mondai"));
    int widest = q;
    std::error_code ec;
    for (fs::directory_iterator it(path(qDir + "/setsumon"), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // Sub-question folders may name questions beyond the mondai count; widest takes the largest
      // such number, capped at 10000.
      if (const auto i = toInt32(std::string_view(name).substr(0, name.find('-'))); i && *i > widest && *i <= 10000)
        widest = *i;
    }
    // The list is sized to widest so CountSubQuestions can count every entry. It is then cut to q:
    // with q = 2 and setsumon 1-1 and 3-1, three slots are counted and two are kept.
    s.setumonSuList.assign(static_cast<std::size_t>(widest), 0);
    CountSubQuestions(path(qDir + "/setsumon"), s.setumonSuList, part);
    s.setumonSuList.resize(static_cast<std::size_t>(q));
    s.maxMidashiPrintNo = countLeadInPages(part);
    return s;
  }

  // Questions are counted, not named: mondai/1, mondai/3 make two questions,
  // and everything of question 3 disappears. One message per gap; what follows
  // from it is not repeated.
  void checkNumberingOfQuestions(const std::string& part, const QuestionStructure& s) {
    const std::string qDir = "system/" + part + "/html/q";
    const int q = s.questionCount();
    // Without question folders nothing else depends on the numbering, so the gap flag is set and
    // the sub-question checks are skipped.
    if (q == 0) {
      add(qDir + "/mondai", "問題フォルダ（mondai/1, mondai/2, …）がありません。問題の数はこのフォルダの数から決まります",
          "問題ごとに mondai/<番号>/index.html を用意してください（問題別=0 でも必要です）");
      mondaiGap_ = true;
      return;
    }
    std::set<int> named;
    std::error_code ec;
    for (fs::directory_iterator it(path(qDir + "/mondai"), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code dec;
      if (!it->is_directory(dec)) continue;
      if (const auto i = toInt32(it->path().filename().string())) named.insert(*i);
    }
    // Only the first missing number is reported. With mondai/1 and mondai/3, q is 2, number 2 is
    // missing, and mondai/3 is named as the folder that will not show.
    for (int i = 1; i <= q; ++i) {
      if (named.count(i)) continue;
      std::string beyond;
      for (int k : named)
        if (k > q) beyond += (beyond.empty() ? "" : ", ") + ("mondai/" + std::to_string(k));
      add(qDir + "/mondai/" + std::to_string(i),
          "問題フォルダ mondai/" + std::to_string(i) + " がありません。問題の数は mondai/ のフォルダの数 " + std::to_string(q) +
              " で決まるため、" + (beyond.empty() ? std::string("番号が合いません") : beyond + " とその設問は表示されず、解答欄にも出ません"),
          "問題フォルダを 1 から続けて付けてください");
      mondaiGap_ = true;
      return;
    }
    // Sub-question entries: "i-j" with j = 1 … the count of question i.
    std::map<int, std::set<std::string>> entries;
    for (fs::directory_iterator it(path(qDir + "/setsumon"), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (const auto i = toInt32(std::string_view(name).substr(0, name.find('-')))) entries[*i].insert(name);
    }
    for (const auto& [i, names] : entries) {
      // Sub-questions of a question number outside 1..q are reported once per question number,
      // using the first name as the file.
      if (i < 1 || i > q) {
        add(qDir + "/setsumon/" + *names.begin(),
            "問題 " + std::to_string(i) + " のフォルダ mondai/" + std::to_string(i) + " がないため、この設問は数えられず表示されません",
            "問題フォルダを用意するか、この設問を消してください");
        badQuestions_.insert(i);
        continue;
      }
      const int n = s.subQuestionCount(i);
      // Reports only the first missing j of a question, and lists the entries whose number after
      // the dash is absent or lies outside 1..n.
      for (int j = 1; j <= n; ++j) {
        const std::string want = std::to_string(i) + "-" + std::to_string(j);
        if (names.count(want)) continue;
        std::string stray;
        for (const auto& nm : names) {
          const std::size_t dash = nm.find('-');
          const auto jj = dash == std::string::npos ? std::optional<std::int32_t>() : toInt32(std::string_view(nm).substr(dash + 1));
          if (!jj || *jj < 1 || *jj > n) stray += (stray.empty() ? "" : ", ") + ("setsumon/" + nm);
        }
        add(qDir + "/setsumon/" + want,
            "設問 " + want + " のページがありません。問題 " + std::to_string(i) + " の設問は " + std::to_string(n) + " 個と数えられ" +
                (stray.empty() ? std::string() : "、" + stray + " は表示されません"),
            "設問フォルダは「問題番号-設問番号」の名前で 1 から続けて付けてください");
        badQuestions_.insert(i);
        break;
      }
    }
  }

  // A missing page is reported once, however many modes open it.
  void missingPage(const std::string& page, const std::string& problem, const std::string& fix) {
    // reportedPages_ is never cleared, so a page path is reported at most once for the whole
    // folder.
    if (reportedPages_.insert(page).second) add(page, problem, fix);
  }

  void requireAnchors(const std::string& page, const std::vector<std::string>& names) {
    const fs::path file = path(page);
    if (!isFile(file)) return;
    const std::string text = pageText(file);
    std::string missing;
    for (const std::string& n : names) {
      // The name must be followed by a quote, white space, '>' or the end of the text, so "t1"
      // does not match an id of "t10"; case is ignored.
      const std::regex re("\\b(id|name)\\s*=\\s*[\"']?" + n + "([\"'\\s>]|$)", std::regex::icase);
      if (!std::regex_search(text, re)) missing += (missing.empty() ? "" : ", ") + n;
    }
    if (!missing.empty())
      add(page, "ページを開く位置（アンカー）" + missing + " がありません。その問題を選んでもページの先頭が表示されます",
          "<a id=\"t1\" name=\"t1\"></a> のように、問題 i は t<i>、設問 i-j は t<i>s<j> の名前で置いてください");
  }

  void checkQuestionPages(const std::string& part, const std::vector<DisplayMode>& modes, const QuestionStructure& s,
                          bool knowledge) {
    const int q = s.questionCount();
    if (q == 0) return;  // reported with the numbering
    // What the program opens before anything is shown: the knowledge screen
    // starts in the first mode offered, the practical panel in the last.
    const DisplayMode initial = knowledge ? modes.front() : modes.back();
    const PageAddress first = firstPageAddress(part, initial);
    if (!pageExists(first)) {
      const bool byQuestionOff = std::find(modes.begin(), modes.end(), DisplayMode::ByQuestion) == modes.end();
      missingPage(first.path,
                  std::string("最初の表示モード「") + std::string(displayModeText(initial)) +
                      "」で試験を始める前にプログラムが確かめるページがありません（受験者には「試験ファイルが存在しません」と表示され、終了します）" +
                      (byQuestionOff && initial != DisplayMode::BySubQuestion ? "。問題別=0 でも mondai/1/index.html は必要です" : ""),
                  "このページを用意してください");
    }
    const bool leadIn = s.maxMidashiPrintNo > 0;
    for (DisplayMode m : modes) {
      const std::string modeName = std::string("表示モード「") + std::string(displayModeText(m)) + "」";
      if (m == DisplayMode::All) {
        const std::string page = allPageAddress(part, 1, -1, false).path;
        if (!pageExists({page, ""})) {
          missingPage(page, modeName + "（全体=1）で開く全問のページがありません（受験者にはファイルのエラーが表示されます）",
                      "全問のページを用意するか、全体を \"0\" にしてください");
          continue;
        }
        // The all-questions page needs midashi1 when there are lead-in pages, then t<i> and
        // t<i>s<j>. For two questions with 2 and 1 sub-questions that is t1, t1s1, t1s2, t2, t2s1.
        std::vector<std::string> names;
        if (leadIn) names.push_back("midashi1");
        for (int i = 1; i <= q; ++i) {
          names.push_back("t" + std::to_string(i));
          for (int j = 1; j <= s.subQuestionCount(i); ++j) names.push_back("t" + std::to_string(i) + "s" + std::to_string(j));
        }
        requireAnchors(page, names);
      } else if (m == DisplayMode::ByQuestion) {
        // After a gap in the question folders, the numbers no longer match the pages, so the
        // per-question pages are not checked.
        for (int i = 1; i <= q && !mondaiGap_; ++i) {
          const std::string page = mondaiPageAddress(part, i, -1).path;
          if (!pageExists({page, ""})) {
            missingPage(page, modeName + "で開く問題 " + std::to_string(i) + " のページがありません", "このページを用意してください");
            continue;
          }
          std::vector<std::string> names{"t" + std::to_string(i)};
          for (int j = 1; j <= s.subQuestionCount(i); ++j) names.push_back("t" + std::to_string(i) + "s" + std::to_string(j));
          requireAnchors(page, names);
        }
        if (leadIn && !pageExists(midashiAllPageAddress(part)))
          missingPage(midashiAllPageAddress(part).path, modeName + "で導入を表示するページ midashi/all/index.html がありません",
                      "導入ページ全体を一つにまとめたページを用意してください");
      } else {
        for (int i = 1; i <= q; ++i)
          for (int j = 1; j <= s.subQuestionCount(i) && !badQuestions_.count(i); ++j) {
            const PageAddress page = setsumonPageAddress(part, i, j);
            if (!pageExists(page))
              missingPage(page.path, modeName + "で開く設問 " + std::to_string(i) + "-" + std::to_string(j) + " のページがありません",
                          "このページを用意してください（設問の数は setsumon/ の中の「問題番号-…」の数から決まります）");
          }
      }
    }
  }

  // The page's text as the view decodes it, by its declared character set.
  static std::string pageText(const fs::path& file) {
    const std::string b = bytesOf(file);
    // A UTF-8 byte-order mark is removed and the rest is used as it is; without a mark, only a
    // declared Shift_JIS family is converted.
    if (b.starts_with("\xEF\xBB\xBF")) return b.substr(3);
    const std::string cs = declaredCharset(b);
    if (cs == "cp932") return cp932ToUtf8(b);
    return b;
  }

  static std::string declaredCharset(const std::string& b) {
    static const std::regex re("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)", std::regex::icase);
    std::smatch m;
    // Only the first 4096 bytes are searched, which should hold the page's head.
    const std::string head = b.substr(0, 4096);
    if (!std::regex_search(head, m, re)) return "";
    const std::string cs = lower(m[1].str());
    // Aliases are folded into "utf-8" or "cp932"; any other name is returned lower-cased, and an
    // empty string means no declaration.
    if (cs == "utf-8" || cs == "utf8") return "utf-8";
    if (cs == "shift_jis" || cs == "shift-jis" || cs == "sjis" || cs == "x-sjis" || cs == "windows-31j" ||
        cs == "cp932" || cs == "ms_kanji" || cs == "csshiftjis")
      return "cp932";
    return cs;
  }

  void checkHtmlFiles(const std::string& part) {
    const fs::path html = path("system/" + part + "/html");
    std::error_code ec;
    for (fs::recursive_directory_iterator it(html, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string ext = lower(it->path().extension().string());
      // Extensions are compared ignoring ASCII case, so .HTM files are checked too.
      if ((ext != ".html" && ext != ".htm") || !isFile(it->path())) continue;
      checkCharset(it->path());
      checkLinks(it->path());
    }
  }

  void checkCharset(const fs::path& file) {
    const std::string b = bytesOf(file);
    // A file with a UTF-8 byte-order mark needs no declaration and is not checked.
    if (b.starts_with("\xEF\xBB\xBF")) return;
    bool multibyte = false;
    const bool utf8 = isUtf8(b, &multibyte);
    const bool ascii = utf8 && !multibyte && b.find_first_of(std::string("\x80\xFF", 2)) == std::string::npos;
    const std::string cs = declaredCharset(b);
    // No declaration is reported only for files holding bytes outside ASCII.
    if (cs.empty()) {
      if (!ascii)
        add(rel(file), "文字コードの宣言がありません。ブラウザが推測するため文字化けすることがあります",
            "<meta charset=\"UTF-8\"> のように、保存した文字コードを head に書いてください");
    } else if (cs == "utf-8") {
      if (!utf8)
        add(rel(file), "UTF-8 と宣言されていますが、UTF-8 ではないバイトがあり文字化けします",
            "UTF-8 で保存し直すか、保存した文字コード（例 Shift_JIS）を宣言してください");
    } else if (cs == "cp932") {
      // A file declared as Shift_JIS is reported when it reads as multi-byte UTF-8, or when
      // converting it produces the UTF-8 replacement character.
      if ((utf8 && multibyte) || cp932ToUtf8(b).find("\xEF\xBF\xBD") != std::string::npos)
        add(rel(file), "Shift_JIS と宣言されていますが、中身は Shift_JIS ではなく文字化けします",
            "Shift_JIS で保存し直すか、保存した文字コード（例 UTF-8）を宣言してください");
    }
  }

  // Pictures, style sheets and pages a page refers to inside the folder.
  void checkLinks(const fs::path& file) {
    static const std::regex re("\\b(src|href)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))", std::regex::icase);
    const std::string text = pageText(file);
    std::set<std::string> reported;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
      const auto& m = *it;
      // Groups 3, 4 and 5 hold the double-quoted, single-quoted and unquoted forms of the value;
      // only one of them matches.
      std::string target = m[3].matched ? m[3].str() : m[4].matched ? m[4].str() : m[5].str();
      const std::size_t cut = target.find_first_of("#?");
      if (cut != std::string::npos) target.resize(cut);
      if (target.empty()) continue;
      const std::size_t colon = target.find(':');
      const std::size_t slash = target.find_first_of("/\\");
      // A colon before any slash marks a scheme. "file" and one-letter schemes such as drive
      // letters point at this machine; every other scheme is skipped.
      if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        const std::string scheme = lower(target.substr(0, colon));
        if (scheme == "file" || scheme.size() == 1) {
          if (reported.insert(target).second)
            add(rel(file), "「" + target + "」はこの PC のファイルを絶対パスで指しています", "ページのフォルダからの相対パスにしてください");
        }
        continue;  // http:, data:, javascript:, mailto: …
      }
      // Percent escapes are decoded and backslashes turned into slashes before the target is
      // looked up as a path.
      std::string relTarget = percentDecoded(target);
      std::replace(relTarget.begin(), relTarget.end(), '\\', '/');
      if (relTarget.starts_with("/")) {
        if (reported.insert(target).second)
          add(rel(file), "「" + target + "」は絶対パスです", "ページのフォルダからの相対パスにしてください");
        continue;
      }
      std::error_code ec;
      // The target is resolved from the page's own folder, ignoring case in the names.
      const fs::path resolved = findCaseInsensitive(file.parent_path(), relTarget);
      // Each target is reported at most once per page, however often it appears.
      if (!fs::exists(resolved, ec) && reported.insert(target).second)
        add(rel(file), "参照先「" + target + "」がありません（画像やリンクが表示されません）", "ファイルを置くか、参照先を直してください");
    }
  }

  void checkKnowledgePart(const std::string& part, const std::string& setup, const QuestionStructure& s) {
    if (mondaiGap_) return;  // every count below would follow from the gap
    int subQuestions = 0;
    int widest = 0;
    std::set<std::string> expected, keys;
    const auto sectionNames = iniSectionNames(path(setup));
    const bool haveChoices = std::any_of(sectionNames.begin(), sectionNames.end(),
                                         [](const std::string& n) { return n == "選択数"; });
    // A misspelt section is told as such; its sub-questions would only repeat it.
    if (!haveChoices && s.questionCount() > 0 && !misspelt_.count(setup + "\n選択数"))
      add(setup, "[選択数] セクションがありません（設問ごとの選択肢の数です。ないと解答欄に選択肢が出ません）",
          "[選択数] に 1-1=4 のように、設問ごとの選択肢の数を書いてください");
    for (int i = 1; i <= s.questionCount(); ++i) {
      const int n = s.subQuestionCount(i);
      if (n == 0)
        add("system/" + part + "/html/q/setsumon", "問題 " + std::to_string(i) + " に設問がありません",
            "設問ページ " + std::to_string(i) + "-1 を用意してください");
      for (int j = 1; j <= n; ++j) {
        ++subQuestions;
        // Answers use "i_j" section names and setup.ini uses "i-j" keys, so both forms are
        // collected for comparison.
        expected.insert(std::to_string(i) + "_" + std::to_string(j));
        const std::string key = std::to_string(i) + "-" + std::to_string(j);
        keys.insert(key);
        if (!haveChoices) continue;
        const std::string choices = ReadIni(setup, "選択数", key);
        const auto c = toInt32(choices);
        if (!c || *c < 0 || *c > kMaxChoices)
          add(setup, "[選択数] " + key + "「" + choices + "」が 0〜5 の整数ではありません", "選択肢の数を設定してください");
        else widest = std::max(widest, *c);
      }
    }
    const std::string lettersText = ReadIni(setup, "基本情報", "知識選択肢名称");
    // An empty setting counts as 5 symbols. For example, "ABC" gives 3, and a largest choice count
    // of 4 is then reported.
    const std::size_t letters = lettersText.empty() ? 5 : utf8Length(lettersText);
    if (static_cast<int>(letters) < widest)
      add(setup, "[基本情報] 知識選択肢名称「" + lettersText + "」は " + std::to_string(letters) + " 文字ですが、選択数は最大 " +
                     std::to_string(widest) + " です。足りない選択肢の記号は空白で表示されます",
          "選択肢の記号を " + std::to_string(widest) + " 文字以上にしてください（空なら アイウエオ）");
    if (s.questionCount() + subQuestions > kMaxAnswerPanels)
      add("system/" + part + "/html/q", "問題数と設問数の合計 " + std::to_string(s.questionCount() + subQuestions) + " が 100 を超えています",
          "一つの部の問題と設問は合わせて 100 までにしてください");

    const std::string seito = "system/seito[" + part + "].ini";
    const bool sample = ReadIni("system/system.ini", "基本情報", "サンプル問題") == "1";
    // checkEncoding reports its own fault, and a file it rejects is treated as absent below.
    const bool haveSeito = exists(seito) && checkEncoding(seito);
    if (!exists(seito) && sample) add(seito, "サンプル試験なのに正答ファイルがありません", "正答ファイルを用意してください");

    // Settings of a sub-question the pages do not make: its page is missing.
    std::map<std::string, std::string> orphans;  // "i-j" → where it is named
    // A [選択数] key or an answer section with no matching page is gathered by its "i-j" key, so all
    // the places naming it go into one message.
    for (const auto& [key, value] : iniSectionEntries(path(setup), "選択数"))
      if (!keys.count(key)) orphans[key] += "setup.ini [選択数] " + key;
    if (haveSeito)
      for (std::string section : iniSectionNames(path(seito)))
        if (!expected.count(section) && section.find('_') != std::string::npos) {
          std::string key = section;
          key[key.find('_')] = '-';
          orphans[key] += std::string(orphans[key].empty() ? "" : "、") + "seito[" + part + "].ini [" + section + "]";
        }
    std::set<std::string> explained;
    for (const auto& [key, where] : orphans) {
      const std::size_t dash = key.find('-');
      const auto i = toInt32(std::string_view(key).substr(0, dash));
      const auto j = dash == std::string::npos ? std::optional<std::int32_t>() : toInt32(std::string_view(key).substr(dash + 1));
      if (!i || !j) continue;
      std::string sec = key;
      sec[dash] = '_';
      // The answer section's name is recorded so that the loop below does not report it a second
      // time as a section with no sub-question.
      explained.insert(sec);
      // Already told: a gap in the question or sub-question numbering.
      if ((mondaiGap_ && *i > s.questionCount()) || badQuestions_.count(*i)) continue;
      add("system/" + part + "/html/q/setsumon/" + key,
          "設問 " + key + " のページがありません（" + where + " がこの設問を指しています）。設問の数はページから決まるため、この設問は解答欄に出ません",
          "設問ページ setsumon/" + key + "/index.html を用意するか、キーとセクションを消してください");
    }
    if (!haveSeito) return;
    std::set<std::string> found;
    for (const auto& section : iniSectionNames(path(seito))) {
      found.insert(section);
      if (explained.count(section)) continue;
      if (!expected.count(section))
        add(seito, "セクション [" + section + "] に当たる設問がありません", "問題番号_設問番号 のセクションだけにしてください");
      else if (const std::string answer = iniRead(path(seito), section, "正答"); answer.empty())
        add(seito, "[" + section + "] 正答 が空です", "正答を設定してください");
      else if (answer.size() != 5 || answer.find_first_not_of("01") != std::string::npos)
        add(seito, "[" + section + "] 正答「" + answer + "」が 0 と 1 の 5 文字ではありません（5 文字より短いと正解の記号がなくなり、採点が合いません）",
            "選択肢の順に 0 か 1 を 5 文字で書いてください（例 ウが正解なら 00100、どれも正解なら 11111）");
    }
    // Each counted sub-question must have an answer section, except those of questions with a
    // numbering problem already reported.
    for (const auto& e : expected)
      if (!found.count(e) && !badQuestions_.count(std::stoi(e.substr(0, e.find('_')))))
        add(seito, "設問 " + e + " の正答がありません", "セクション [" + e + "] を追加してください");
  }

  void checkPracticalPart(const std::string& part) {
    const std::string update = partFile(part, "update_check.ini");
    if (exists(update) && checkEncoding(update)) {
      checkNames(update, kUpdateCheckNames);
      const fs::path practical = root_ / kPracticalFolder;
      std::error_code ec;
      // Missing material is only looked for when the practical folder exists; otherwise
      // checkPracticalFolder reports the folder.
      const bool handedOut = fs::is_directory(practical, ec);  // else reported as missing, or used
      for (const auto& [key, value] : iniSectionEntries(path(update), "更新チェック")) {
        std::string rel = value;
        for (char& c : rel)
          if (c == '\\') c = '/';
        // resolveInside returns nothing when the path leaves the practical folder; such values are
        // reported as pointing outside it.
        const auto inside = resolveInside(practical, rel);
        if (!inside)
          add(update, "[更新チェック] " + key + "「" + value + "」が実技用フォルダの外を指しています",
              "実技用フォルダからの相対パスにしてください");
        else if (handedOut && !fs::exists(findCaseInsensitive(practical, rel), ec))
          missingMaterial(update, key, value, practical);
      }
    }
    const std::string setup = partFile(part, "setup.ini");
    for (const auto& [key, value] : iniSectionEntries(path(setup), "図ファイル名称")) {
      std::string rel = value;
      for (char& c : rel)
        if (c == '\\') c = '/';
      // A file name may lie in html/z or html/s; when both hold it, the one in html/z is checked.
      const auto z = resolveInside(root_ / ("system/" + part + "/html/z"), rel);
      const auto s = resolveInside(root_ / ("system/" + part + "/html/s"), rel);
      std::error_code ec;
      if (!z && !s)
        add(setup, "[図ファイル名称] " + key + "「" + value + "」が部のフォルダの外を指しています", "html/z か html/s の中のファイル名にしてください");
      else if (!(z && fs::exists(*z, ec)) && !(s && fs::exists(*s, ec)))
        add(setup, "[図ファイル名称] " + key + " のファイル「" + value + "」がありません", "図・見本のファイルを置いてください");
      else
        checkPictureFits(z && fs::exists(*z, ec) ? *z : *s);
    }
  }

  // Material update_check.ini names must be in the practical folder: a typo
  // would make the real file count as the candidate's answer.
  void missingMaterial(const std::string& update, const std::string& key, const std::string& value,
                       const fs::path& practical) {
    std::vector<std::string> present;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(practical, ec), end; !ec && it != end; it.increment(ec))
      present.push_back(it->path().lexically_relative(practical).generic_string());
    // Suggests the closest file among everything in the practical folder; with an empty folder
    // near is empty and no suggestion is shown.
    const std::string near = nearest(value, present);
    // Recorded so that checkUsed does not report the same file again as unlisted material.
    explainedMaterial_.insert(kPracticalFolder + std::string("/") + near);
    add(update,
        "[更新チェック] " + key + "「" + value + "」が実技用フォルダにありません" +
            (near.empty() ? std::string() : "（実技用にあるのは「" + near + "」です）"),
        "配布する素材を実技用に置くか、値を実技用のファイル名に直してください");
  }

  // The viewer draws a picture as one image in memory; past its limits the
  // picture cannot be shown at 100 %.
  void checkPictureFits(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads at most 256 KiB, enough to reach a JPEG frame header that follows large metadata; a
    // shorter file is cut to what was read.
    std::string head(1 << 18, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto size = pictureSize(head);
    if (!size) return;
    const int zoom = practical::maxDrawableZoom(*size);
    // A picture that can be shown at 100 % or more, or whose size cannot be read, is not reported.
    if (zoom >= 100) return;
    add(rel(file),
        "画像（" + std::to_string(size->width) + "×" + std::to_string(size->height) + "）が大きすぎて、図・見本の画面で 100 % で表示できません（最大 " +
            std::to_string(zoom) + " %）",
        "一辺 " + std::to_string(practical::kMaxPictureSide) + " ピクセル以下、全体で 4096×4096 ピクセル以下に縮小してください");
  }

  // What an exam leaves behind makes the next start refuse or resume the
  // last candidate's exam.
  void checkUsed() {
    ResetPlan plan;
    try {
      plan = planReset(root_);
    } catch (const std::exception&) {
      // If planReset throws, no used-folder findings are made.
      return;
    }
    // A file named in a misspelt update_check.ini value is told with that value.
    std::erase_if(plan.unlisted, [&](const std::string& f) { return explainedMaterial_.count(f) > 0; });
    // Unlisted material is reported only when nothing else is left over; in a used folder it is
    // part of the earlier exam's files.
    if (plan.steps.empty() && !plan.unlisted.empty()) {
      std::string files;
      for (const auto& f : plan.unlisted) files += (files.empty() ? "" : "、") + f;
      add(plan.unlisted.front(), "update_check.ini に載っていない実技用のファイルがあります（" + files + "）。受験者の解答ファイルとして数えられます",
          "配布する素材なら update_check.ini の [更新チェック] に加え、そうでなければ消してください");
    }
    if (plan.steps.empty()) return;
    std::string examples;
    // At most three leftover steps are listed, followed by an ellipsis when there are more.
    for (std::size_t k = 0; k < plan.steps.size() && k < 3; ++k) examples += "\n      " + plan.steps[k].text();
    if (plan.steps.size() > 3) examples += "\n      …";
    add(plan.steps.front().file,
        "この試験フォルダは使用済みです（前の受験者の記録が " + std::to_string(plan.steps.size()) + " 件残っています）:" + examples,
        "ktexam-reset " + root_.string() + " で初期状態に戻してください（--dry-run で一覧だけを表示します）");
  }

  fs::path root_;
  fs::path installed_;  // the installed program, empty when unknown
  std::vector<ExamFolderProblem> problems_;
  std::set<std::string> reportedPages_;
  // Filled and read within one part; checkPart clears it before each numbering check.
  std::set<int> badQuestions_;  // numbering faults already reported
  // Set when the question folders are missing or not numbered from 1 without gaps.
  bool mondaiGap_ = false;
  std::set<std::string> misspelt_;           // file + "\n" + the known section a stray one resembles
  std::set<std::string> explainedMaterial_;  // practical files a misspelt update_check.ini value meant
};

}  // namespace

std::vector<ExamFolderProblem> checkExamFolder(const fs::path& examFolder) { return Checker(examFolder).run(); }

// Gives a note only when the practical folder is a link to an existing target, telling where
// answers will be saved and emptied.
std::vector<std::string> examFolderNotes(const fs::path& examFolder) {
  std::vector<std::string> out;
  const auto link = practicalFolderLink(examFolder);
  if (link && !link->target.empty())
    out.push_back(std::string(kPracticalFolder) + " はリンクです。解答は " + link->target.string() +
                  " に保存され、試験の終わりにそこが空になります");
  return out;
}

std::vector<ExamFolderProblem> checkExamFolder(const fs::path& examFolder, const fs::path& installedProgram) {
  return Checker(examFolder, installedProgram).run();
}

}  // namespace kt

namespace kt {

std::vector<PlacedCopy> installProgramCopies(const fs::path& program, const fs::path& examFolder) {
  using R = InstallError::Reason;
  std::error_code ec;
  // canonical resolves links, so the copies are linked to or copied from the real program file.
  const fs::path target = fs::canonical(program, ec);
  if (ec || !fs::is_regular_file(target) || ::access(target.c_str(), X_OK) != 0)
    throw InstallError(R::NotAProgram, program.string(), program.string() + " is not an executable program file");
  if (!fs::is_regular_file(examFolder / "system" / "system.ini", ec))
    throw InstallError(R::NotAnExamFolder, examFolder.string(),
                       examFolder.string() + " is not an exam folder (no system/system.ini)");
  ExamFolder::setRoot(examFolder);
  const int parts = readPartCount();
  if (parts < 1) throw InstallError(R::NoPartCount, "system/system.ini", "system/system.ini [基本情報] 部数 is not set");
  // All part names are read and checked first, so a bad name throws before any file in the folder
  // changes.
  std::vector<std::pair<std::string, std::string>> copies;
  for (int n = 1; n <= parts; ++n) {
    const std::string setup = partFile(std::to_string(n), "setup.ini");
    const std::string name = ReadIni(setup, "基本情報", "部種名称");
    // A name containing a slash or a backslash would place the copy outside the folder's top
    // level, so it is refused.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
      throw InstallError(R::BadKindName, setup,
                         setup + " [基本情報] 部種名称 is empty or not a file name: run ktexam-check first");
    copies.emplace_back("[" + std::to_string(n) + "]" + name, setup);
  }
  std::vector<PlacedCopy> done;
  for (const auto& [copy, setup] : copies) {
    const fs::path final = examFolder / copy;
    const fs::path temp = examFolder / ("." + copy + ".installing");
    // Removes a temporary file left by an interrupted run, which would otherwise make the hard
    // link fail.
    fs::remove(temp, ec);
    // A hard link where the file system allows it, else a copy; never a
    // symbolic link, as the exam folder is the folder of the program file.
    PlacedCopy placed{copy, true, target.string(), {}};
    fs::create_hard_link(target, temp, ec);
    if (ec) {
      placed.hardLink = false;
      // Unlike the calls above, copy_file and permissions take no error code here, so a failure
      // throws out of the function.
      fs::copy_file(target, temp);
      // The permissions set are 0755: the owner may read, write and run the file, and everyone
      // else may read and run it.
      fs::permissions(temp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    }
    fs::rename(temp, final);  // replaces a stale copy, link or non-executable file in one step
    for (fs::directory_iterator it(examFolder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string other = it->path().filename().string();
      // Other entries starting with the same "[n]" prefix are returned as unused, so the caller
      // can name them.
      if (other != copy && other.rfind(copy.substr(0, copy.find(']') + 1), 0) == 0) placed.unused.push_back(other);
    }
    done.push_back(std::move(placed));
  }
  return done;
}

}  // namespace kt
