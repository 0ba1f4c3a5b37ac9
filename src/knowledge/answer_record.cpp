#include "knowledge/answer_record.h"

#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"

namespace kt {

namespace {

bool isBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= ' ';
}

// A quoted item from the opening quote at pos; pos ends after the closing
// quote, or at the end of the line when there is none.
std::string extractQuoted(std::string_view s, std::size_t& pos) {
  std::string out;
  ++pos;
  for (;;) {
    const std::size_t q = s.find('"', pos);
    if (q == std::string_view::npos) {
      out.append(s.substr(pos));
      pos = s.size();
      return out;
    }
    out.append(s.substr(pos, q - pos));
    pos = q + 1;
    if (pos < s.size() && s[pos] == '"') {
      out += '"';
      ++pos;
      continue;
    }
    return out;
  }
}

bool needsQuotes(std::string_view field) {
  for (char c : field) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '"' || c == ',') return true;
  }
  return false;
}

// NUL, CR and LF end the line for the reader, so the answers after them
// would be lost at the next restart; they are left out (only a damaged INI
// value can carry them).
bool endsLine(char c) { return c == '\0' || c == '\r' || c == '\n'; }

void appendField(std::string& line, std::string_view field) {
  if (!needsQuotes(field)) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (endsLine(c)) continue;
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

AnswerRecordHeader readAnswerRecordHeader(std::string_view part) {
  AnswerRecordHeader h;
  h.kyuCode = readSystem(SystemText::LevelCode);
  h.part = std::string(part);
  const std::string shiken = systemFile("shiken.ini");
  h.kaijoCode = ReadIni(shiken, "受験者情報", "会場コード");
  h.juban = ReadIni(shiken, "受験者情報", "受験番号");
  return h;
}

std::filesystem::path answerRecordFile(std::string_view part) {
  return ExamFolder::resolve(partFile(part, "a.csv"));
}

std::string formatAnswerRecord(const AnswerRecordHeader& header, const std::vector<std::string>& answers) {
  std::string line;
  line.reserve(32 + answers.size() * 2);
  appendField(line, header.kyuCode);
  for (const std::string* f : {&header.part, &header.kaijoCode, &header.juban}) {
    line += ',';
    appendField(line, *f);
  }
  for (const std::string& a : answers) {
    line += ',';
    appendField(line, a);
  }
  std::string bytes = utf8ToCp932(line);
  bytes += "\r\n";
  return bytes;
}

std::vector<std::string> splitRecordLine(std::string_view s) {
  // The line ends at a NUL character as it would in a C string.
  s = s.substr(0, s.find('\0'));
  std::vector<std::string> items;
  std::size_t p = 0;
  const std::size_t n = s.size();
  while (p < n && isBlank(s[p])) ++p;
  while (p < n) {
    if (s[p] == '"') {
      items.push_back(extractQuoted(s, p));
    } else {
      const std::size_t from = p;
      while (p < n && !isBlank(s[p]) && s[p] != ',') ++p;
      items.emplace_back(s.substr(from, p - from));
    }
    while (p < n && isBlank(s[p])) ++p;
    if (p < n && s[p] == ',') {
      if (p + 1 == n) items.emplace_back();
      do {
        ++p;
      } while (p < n && isBlank(s[p]));
    }
  }
  return items;
}

std::vector<std::string> parseAnswerRecord(std::string_view fileBytes) {
  const std::string text = decodeText(fileBytes);
  const std::size_t end = text.find_first_of("\r\n");
  return splitRecordLine(std::string_view(text).substr(0, end));
}

std::vector<std::string> LoadAnswerRecord(std::string_view part) {
  std::vector<std::string> answers(kAnswerPanelCount);
  const std::filesystem::path file = answerRecordFile(part);
  std::ifstream in(file, std::ios::binary);
  if (!in) return answers;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::string> items = parseAnswerRecord(bytes);
  for (int a = 1; a <= kAnswerPanelCount; ++a) {
    const auto item = static_cast<std::size_t>(a + 3);
    if (item < items.size()) answers[static_cast<std::size_t>(a - 1)] = items[item];
  }
  return answers;
}

}  // namespace kt
