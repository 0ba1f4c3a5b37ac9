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

// What the preparer should know although nothing is wrong: where a practical
// folder that is a link leads.
std::vector<std::string> examFolderNotes(const std::filesystem::path& examFolder);

// Places the copy "[N]" + 部種名称 of program for every part: a hard link
// where possible, else an executable copy, never a symbolic link; an earlier
// file of that name is replaced. Returns one line per copy; throws
// std::runtime_error when the program or the folder's settings do not allow it.
std::vector<std::string> installProgramCopies(const std::filesystem::path& program,
                                              const std::filesystem::path& examFolder);

}  // namespace kt
