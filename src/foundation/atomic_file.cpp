/*
 * Replaces a file's contents as a whole. A temporary file in the same folder is written and
 * synced, then renamed over the target, and the folder itself is synced. Writers go through an
 * exclusive flock on the folder, held by FolderLock, which replaceFileLocked requires as its first
 * argument. Every failure throws FileWriteError with the file name, the failing step and the
 * system error text.
 */
#include "foundation/atomic_file.h"

#include "foundation/posix_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace kt {
namespace fs = std::filesystem;

void throwFileWriteError(const fs::path& file, const char* what, int err) {
  throw FileWriteError("「" + file.string() + "」に書き込めません（" + what + "：" + std::strerror(err) + "）");
}

// A bare file name has an empty parent path, so the lock falls back to the current folder.
FolderLock::FolderLock(const fs::path& file)
    : dir_(file.parent_path().empty() ? fs::path(".") : file.parent_path()) {
  fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throwFileWriteError(file, "フォルダ", errno);
  // flock is retried after a signal interrupt. On any other failure the descriptor is closed here,
  // because the destructor does not run when a constructor throws.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd_);
    throwFileWriteError(file, "ロック", err);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

void replaceFileLocked(const FolderLock& lock, const fs::path& file, std::string_view bytes, mode_t mode) {
  // The temporary file lives in the same folder, so rename stays on one file system. Its fixed
  // name depends on the folder lock to keep two writers apart.
  const fs::path tmp = lock.dir_ / ("." + file.filename().string() + ".tmp");
  UniqueFd out = openFile(tmp, O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (!out) throwFileWriteError(file, "作成", errno);
  int err = writeAll(out.get(), bytes);
  // Data is synced before the rename, so the name never points at contents that are not yet on
  // disk.
  if (err == 0 && ::fdatasync(out.get()) != 0) err = errno;
  // A close error is reported only when the write and sync both succeeded.
  if (const int closeErr = out.close(); err == 0) err = closeErr;
  if (err != 0) {
    ::unlink(tmp.c_str());
    throwFileWriteError(file, "書き込み", err);
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    throwFileWriteError(file, "置き換え", e);
  }
  // The folder is synced so that the rename itself is recorded on disk.
  if (::fsync(lock.fd_) != 0) throwFileWriteError(file, "フォルダの書き込み", errno);
}

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
  const FolderLock lock(file);
  struct stat st {};
  // An existing file keeps its permission bits; a new one is created with 0644, which open reduces
  // by the umask.
  const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  replaceFileLocked(lock, file, bytes, mode);
}

}  // namespace kt
