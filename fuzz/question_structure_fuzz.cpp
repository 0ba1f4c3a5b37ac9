// Question folders with any entry names: counting never crashes and counts
// only names whose question number exists.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/exam_folder.h"
#include "questions/question_structure.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One temporary root per process, made on the first input and reused for every later one.
  static const fs::path root = [] {
    char tmpl[] = "/tmp/ktfuzz-q-XXXXXX";
    return fs::path(::mkdtemp(tmpl));
  }();
  if (size < 1) return 0;
  // Cleared on each input so folders left by an earlier input are not counted.
  fs::remove_all(root / "system");
  const fs::path q = root / "system/1/html/q";
  fs::create_directories(q / "mondai");
  fs::create_directories(q / "setsumon");
  // The first byte picks 0 to 7 question folders: a byte of 10 gives 10 % 8 = 2, so mondai/1 and
  // mondai/2.
  const int questions = data[0] % 8;
  for (int i = 1; i <= questions; ++i) fs::create_directories(q / "mondai" / std::to_string(i));

  std::vector<std::string> names;
  std::string cur;
  // The remaining bytes split on newlines into names; '/' and NUL are dropped so each name stays
  // one path component.
  for (std::size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      names.push_back(cur);
      cur.clear();
    } else if (c != '/' && c != '\0' && cur.size() < 200) {
      cur += c;
    }
  }
  names.push_back(cur);
  int created = 0;
  for (const auto& n : names) {
    if (n.empty() || n == "." || n == ".." || created > 64) continue;
    std::error_code ec;
    // A name the file system refuses sets ec and leaves created unchanged.
    fs::create_directory(q / "setsumon" / n, ec);
    if (!ec) ++created;
  }

  kt::ExamFolder::setRoot(root);
  const kt::QuestionStructure s = kt::readQuestionStructure("1");
  int total = 0;
  for (int i = 1; i <= s.questionCount(); ++i) total += s.subQuestionCount(i);
  // Sub-questions may only come from setsumon entries this input actually created.
  if (s.questionCount() != questions || total > created) std::abort();
  return 0;
}
