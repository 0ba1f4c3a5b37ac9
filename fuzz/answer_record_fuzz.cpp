// a.csv of any shape: reading never crashes, and a record read back and
// written again with the next answer keeps every item it held (a resumed part
// writes back what it found). Items are compared as the CP932 file can hold
// them: a character CP932 lacks is stored as "?".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exam_folder.h"
#include "foundation/text_codec.h"
#include "knowledge/answer_record.h"

namespace fs = std::filesystem;

namespace {

// What a field becomes in the file and back: characters that would end the
// line are dropped by the writer, the rest goes through CP932.
std::string asStored(const std::string& field) {
  std::string kept;
  for (char c : field)
    if (c != '\0' && c != '\r' && c != '\n') kept += c;
  return kt::cp932ToUtf8(kt::utf8ToCp932(kept));
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = [] {
    char tmpl[] = "/tmp/ktfuzz-record-XXXXXX";
    const fs::path dir(::mkdtemp(tmpl));
    fs::create_directories(dir / "system" / "1");
    kt::ExamFolder::setRoot(dir);
    return dir;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The file as found at a restart.
  const std::vector<std::string> items = kt::parseAnswerRecord(bytes);
  std::ofstream(root / "system/1/a.csv", std::ios::binary | std::ios::trunc) << bytes;
  const std::vector<std::string> loaded = kt::LoadAnswerRecord("1");
  check(loaded.size() == static_cast<std::size_t>(kt::kAnswerPanelCount));
  for (std::size_t a = 0; a < loaded.size(); ++a) check(loaded[a] == (a + 4 < items.size() ? items[a + 4] : ""));

  // Written again: header and answers as read.
  kt::AnswerRecordHeader h;
  std::vector<std::string> fields = items;
  fields.resize(std::max<std::size_t>(fields.size(), 4));
  h.kyuCode = fields[0];
  h.part = fields[1];
  h.kaijoCode = fields[2];
  // Header values come from INI files of any content: the rest of the input
  // after the first line stands for a venue code with stray control bytes.
  if (const std::size_t nl = bytes.find('\n'); nl != std::string::npos) {
    h.kaijoCode = kt::cp932ToUtf8(std::string_view(bytes).substr(nl + 1, 64));
    fields[2] = h.kaijoCode;
  }
  h.juban = fields[3];
  const std::vector<std::string> answers(fields.begin() + 4, fields.end());
  const std::string written = kt::formatAnswerRecord(h, answers);
  check(written.size() >= 2 && written.compare(written.size() - 2, 2, "\r\n") == 0);
  check(written.find_first_of("\r\n") == written.size() - 2);

  const std::vector<std::string> back = kt::parseAnswerRecord(written);
  check(back.size() == fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) check(back[i] == asStored(fields[i]));
  return 0;
}
