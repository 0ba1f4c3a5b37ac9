// Correct-answer files and answer records of any shape: scoring never crashes
// and never counts more right answers than there are sub-questions.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ini_store.h"
#include "knowledge/scoring.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path file = [] {
    char tmpl[] = "/tmp/ktfuzz-seito-XXXXXX";
    return fs::path(::mkdtemp(tmpl)) / "seito.ini";
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Before the first NUL: the a.csv line; after it: seito[N].ini.
  const std::size_t cut = bytes.find('\0');
  const std::string record = bytes.substr(0, cut);
  const std::string seito = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << seito;

  std::vector<std::pair<std::string, std::string>> sections;
  for (const auto& name : kt::iniSectionNames(file)) sections.emplace_back(name, kt::iniRead(file, name, "正答"));
  const auto items = kt::answerRecordItems(record);
  const auto groups = kt::groupSections(kt::iniSectionNames(file));
  const auto answers = kt::answersFromItems(items, groups.total);
  const kt::KnowledgeScore score = kt::scoreAnswers(sections, answers, kt::choiceLetters(record.substr(0, 5)));
  if (score.rightCount < 0 || score.rightCount > score.groups.total) std::abort();
  return 0;
}
