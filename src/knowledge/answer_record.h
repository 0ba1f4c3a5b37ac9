#pragma once
// The answer record a.csv of a knowledge part: the only place its answers are
// kept. One CP932 line ended by CR LF, no header: grade code, part, venue
// code, candidate number, then the answer to every sub-question in panel
// order ("1" … "5" or empty). Rewritten whole on every answer, atomically and
// durably, so a crash at any instant leaves the previous or the new answers.
#include <filesystem>

#include "foundation/atomic_file.h"
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

using AnswerRecordWriteError = FileWriteError;

// Answers a sheet can hold (one per answer panel).
inline constexpr int kAnswerPanelCount = 100;

struct AnswerRecordHeader {
  std::string kyuCode;    // system.ini [基本情報] 級コード
  std::string part;       // N
  std::string kaijoCode;  // shiken.ini [受験者情報] 会場コード
  std::string juban;      // shiken.ini [受験者情報] 受験番号
};
AnswerRecordHeader readAnswerRecordHeader(std::string_view part);

// system/<part>/a.csv under the exam folder.
std::filesystem::path answerRecordFile(std::string_view part);

// The file's bytes for the header and the answers 1 … K. A field that would
// not read back as itself (a comma, a quote, white space) is quoted; the
// answers a candidate gives never need it. NUL, CR and LF, which would end the
// line, are left out.
std::string formatAnswerRecord(const AnswerRecordHeader& header, const std::vector<std::string>& answers);

// Items of one line: white space (up to the space character) around an item is
// skipped, an unquoted item ends at white space or a comma, a quoted item may
// hold commas ("" is a quote), an empty item between two commas counts.
std::vector<std::string> splitRecordLine(std::string_view line);
// Items of the first line of the file's bytes (byte-order mark or CP932).
std::vector<std::string> parseAnswerRecord(std::string_view fileBytes);
// AnsChoiceList from an existing a.csv: answer a (1 … 100) = item a + 3;
// kAnswerPanelCount entries, empty where the file has none.
std::vector<std::string> LoadAnswerRecord(std::string_view part);


}  // namespace kt
