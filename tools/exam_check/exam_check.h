#pragma once
// Checks a prepared exam folder before exam day: everything the program reads
// must be there, be readable and fit the limits of the screens.
#include <filesystem>
#include <string>
#include <vector>

namespace kt {

struct ExamFolderProblem {
  std::string file;     // relative to the exam folder
  std::string problem;  // what is wrong
  std::string fix;      // what the preparer should do
};

std::vector<ExamFolderProblem> checkExamFolder(const std::filesystem::path& examFolder);

}  // namespace kt
