#pragma once
// Checks a prepared exam folder before exam day: everything the program reads
// must be there, be readable and fit the limits of the screens.
#include <filesystem>
#include <stdexcept>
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
// One program copy placed by installProgramCopies.
struct PlacedCopy {
  std::string copy;                 // "[1]知識試験"
  bool hardLink = false;            // else an executable copy
  std::string program;              // the program it is
  std::vector<std::string> unused;  // other files named for the same part, to delete
};
// Why the copies cannot be placed; subject names the file or folder.
struct InstallError : std::runtime_error {
  enum class Reason { NotAProgram, NotAnExamFolder, NoPartCount, BadKindName };
  InstallError(Reason r, std::string s, const std::string& what) : std::runtime_error(what), reason(r), subject(std::move(s)) {}
  Reason reason;
  std::string subject;
};

// Places the copy "[N]" + 部種名称 of program for every part: a hard link
// where possible, else an executable copy, never a symbolic link; an earlier
// file of that name is replaced. Throws InstallError when the program or the
// folder's settings do not allow it.
std::vector<PlacedCopy> installProgramCopies(const std::filesystem::path& program,
                                             const std::filesystem::path& examFolder);

// The same check, with the program copies compared with the installed program.
std::vector<ExamFolderProblem> checkExamFolder(const std::filesystem::path& examFolder,
                                               const std::filesystem::path& installedProgram);

}  // namespace kt
