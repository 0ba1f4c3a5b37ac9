/*
 * Reads the facts that name the candidate's archives from shiken.ini, the system settings and each
 * part's setup.ini, and builds the answer and backup archive file names from them.
 * candidateArchives reads those facts, builds the answer name with counter 1 and the backup name
 * with counter 0, and reports which of the two is absent beside the exam folder. firstFreeName
 * takes any counter-to-name function and walks the counter upward until a name is free.
 */
#include "submission/archive_naming.h"

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"

namespace kt {
namespace {

// Each '/' and each NUL byte becomes '_'; every other character, a backslash included, passes
// through unchanged.
std::string safe(std::string_view piece) {
  std::string s(piece);
  for (char& c : s)
    if (c == '/' || c == '\0') c = '_';
  return s;
}

// Characters (not bytes) from..to, 1-based, as far as the text reaches.
std::string utf8Chars(std::string_view s, std::size_t from, std::size_t to) {
  std::string out;
  std::size_t index = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte sets the sequence length: 0xF0 and up is four bytes, 0xE0 three, 0xC0 two,
    // anything else one. A lone continuation byte therefore counts as a character of its own.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    ++index;
    // For example, "ABCDEF" with from 2 and to 5 gives "BCDE". A sequence cut short at the end of
    // the text appends only the bytes that remain, because substr clamps its count.
    if (index >= from && index <= to) out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

ArchiveNameFacts readArchiveNameFacts() {
  ArchiveNameFacts f;
  const std::string sys = systemFile("system.ini");
  const std::string shiken = systemFile("shiken.ini");
  f.kaijoCode = ReadIni(shiken, "受験者情報", "会場コード");
  f.juban = ReadIni(shiken, "受験者情報", "受験番号");
  f.shikenBi = ReadIni(shiken, "試験情報", "試験日");
  f.shikenCode = readSystem(SystemText::ExamCode);
  f.kyuCode = readSystem(SystemText::LevelCode);
  f.version = readSystem(SystemText::Version);
  f.os = readSystem(SystemText::Os);
  f.pattern = readSystem(SystemText::Pattern);
  f.koyuKey = readSystem(SystemText::UniqueKey);
  f.fileMeisho = readSystem(SystemText::ArchiveName);
  const int parts = readPartCount();
  // The loop stops at the first part whose add is above 0. With zero parts, extended stays false.
  for (int n = 1; n <= parts && !f.extended; ++n)
    f.extended = readIniInt(partFile(std::to_string(n), "setup.ini"), "試験時間", "add") > 0;
  return f;
}

CandidateArchives candidateArchives() {
  const ArchiveNameFacts facts = readArchiveNameFacts();
  CandidateArchives out;
  out.needed = !facts.shikenBi.empty();
  if (!out.needed) return out;
  std::error_code ec;
  // The archives sit in the parent of the resolved exam folder root; errors land in ec and are not
  // checked here.
  const fs::path parent = fs::weakly_canonical(ExamFolder::root(), ec).parent_path();
  // Only the answer archive with counter 1 and the backup without a counter are looked for. If
  // exists fails, it returns false, so that path is listed as missing.
  for (const fs::path& p : {parent / answerArchiveFileName(facts, 1), parent / backupArchiveFileName(facts, 0)})
    if (!fs::exists(p, ec)) out.missing.push_back(p);
  return out;
}

std::string examIdentifier(std::string_view koyuKey, bool extended) {
  if (!extended) return std::string(koyuKey);
  // For example, koyuKey "ABCDEFG" with extended time gives "TBCDE".
  return "T" + utf8Chars(koyuKey, 2, 5);
}

std::string answerArchiveFileName(const ArchiveNameFacts& f, int n) {
  return safe(f.kaijoCode + "_" + f.shikenCode + "_" + f.kyuCode + "_" + f.version + "_" + f.os + "_" + f.pattern +
              "_" + f.shikenBi + "_" + f.juban + "［" + examIdentifier(f.koyuKey, f.extended) + "］提出用答案(" +
              std::to_string(n) + ").jkp");
}

std::string backupArchiveFileName(const ArchiveNameFacts& f, int i) {
  // A counter of 0 or below adds no "(n)". A counter of 2 ends the name in "(2).zip".
  return safe("バックアップ用_" + f.fileMeisho + "_" + f.kaijoCode + "_" + f.juban + "［" + f.koyuKey + "］" +
              (i > 0 ? "(" + std::to_string(i) + ")" : std::string()) + ".zip");
}

fs::path firstFreeName(const fs::path& folder, int first, const NameOfCounter& name) {
  // There is no upper bound; the loop ends only when a free name is found. If the status cannot be
  // read, it is not an existing file, so that name is returned.
  for (int n = first;; ++n) {
    fs::path p = folder / name(n);
    std::error_code ec;
    // A dangling link or a folder of that name counts as taken too.
    if (!fs::exists(fs::symlink_status(p, ec))) return p;
  }
}

}  // namespace kt
