#pragma once
// A small exam folder inside a scratch folder, so that archives written beside
// it land in the scratch folder too: part 1 knowledge, parts 2 and 3 practical.
#include <filesystem>
#include <string>
#include <vector>

#include "../support/test_support.h"

namespace kt::test {

class ExamFixture {
 public:
  ExamFixture();  // makes <scratch>/exam the exam folder root
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& outside() const { return scratch_.path(); }
  std::filesystem::path operator/(std::string_view rel) const { return root_ / std::string(rel); }
  // Sets a file's last-write time from "yyyy/mm/dd hh:nn:ss" local time.
  static void setTime(const std::filesystem::path& file, const std::string& when);
  // Names of the archive files beside the exam folder.
  std::vector<std::string> archivesBeside() const;

 private:
  ScratchFolder scratch_;
  std::filesystem::path root_;
};

// Runs a command through the shell; its standard output (stderr joined).
std::string run(const std::string& command, int* status = nullptr);
std::string shellArg(const std::filesystem::path& p);

}  // namespace kt::test
