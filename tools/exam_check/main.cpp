// ktexam-check EXAMFOLDER: lists every problem of a prepared exam folder with
// its file and a fix. Exit status 0 only for a clean folder.
#include <cstdio>
#include <filesystem>

#include "exam_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ktexam-check EXAMFOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "ktexam-check: %s is not a folder\n", argv[1]);
    return 2;
  }
  const auto problems = kt::checkExamFolder(folder);
  for (const auto& p : problems)
    std::printf("%s: %s\n    → %s\n", p.file.c_str(), p.problem.c_str(), p.fix.c_str());
  if (problems.empty()) {
    std::printf("ktexam-check: %s has no problems\n", argv[1]);
    return 0;
  }
  std::printf("ktexam-check: %zu problem(s)\n", problems.size());
  return 1;
}
