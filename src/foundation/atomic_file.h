#pragma once
// Replacing a file so that a crash or power cut at any instant leaves the old
// or the new contents, never a torn or empty file: a temporary in the same
// folder, written and flushed, renamed over the old one, the folder flushed.
// Writers in other processes are kept out by a lock on the folder (the file
// itself is replaced, so it cannot carry the lock).
#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kt {

struct FileWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The exclusive lock of the folder that holds file; never creates the folder.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& file);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  friend void replaceFileLocked(const FolderLock&, const std::filesystem::path&, std::string_view, mode_t);
  std::filesystem::path dir_;
  int fd_ = -1;
};

// Replaces file with bytes while lock is held; throws FileWriteError and then
// leaves the old file untouched.
void replaceFileLocked(const FolderLock& lock, const std::filesystem::path& file, std::string_view bytes,
                       mode_t mode);
// Takes the lock, keeps the file's permissions (0644 for a new one) and replaces it.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

[[noreturn]] void throwFileWriteError(const std::filesystem::path& file, const char* what, int err);

}  // namespace kt
