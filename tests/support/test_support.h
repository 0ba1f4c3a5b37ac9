#pragma once
// Small helpers shared by the foundation tests: a scratch exam folder and raw file access.
#include <filesystem>
#include <string>
#include <string_view>

namespace kt::test {

// A fresh empty directory under the system temp folder, removed on destruction,
// made the exam folder root while it lives.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / std::string(rel); }

 private:
  std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, std::string_view bytes);
// UTF-8 test text in CP932, as exam folders store it.
std::string sjis(std::string_view utf8);

}  // namespace kt::test
