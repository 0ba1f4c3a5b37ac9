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

// Places the copy "[N]" + 部種名称 of program for every part: a hard link
// where possible, else an executable copy, never a symbolic link; an earlier
// file of that name is replaced. Returns one line per copy; throws
// std::runtime_error when the program or the folder's settings do not allow it.
std::vector<std::string> installProgramCopies(const std::filesystem::path& program,
                                              const std::filesystem::path& examFolder);

// The same check, with the program copies compared with the installed program.
std::vector<ExamFolderProblem> checkExamFolder(const std::filesystem::path& examFolder,
                                               const std::filesystem::path& installedProgram);

}  // namespace kt
