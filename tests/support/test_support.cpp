/*
 * Implements the scratch folder and the raw byte helpers. Constructing a ScratchFolder repoints
 * ExamFolder's root at the new directory, so it must exist before any code resolves exam paths.
 */
#include "test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "foundation/exam_folder.h"
#include "foundation/text_codec.h"

namespace kt::test {

ScratchFolder::ScratchFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kttest-XXXXXX").string();
  char* made = ::mkdtemp(tmpl.data());
  // When mkdtemp fails, the system temp directory itself is used as the path.
  path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
  ExamFolder::setRoot(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  // Missing parent directories are created first; an existing file is replaced whole.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string sjis(std::string_view utf8) { return utf8ToCp932(utf8); }

}  // namespace kt::test
