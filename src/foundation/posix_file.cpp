/*
 * Implements the descriptor owner and the looping read, write and folder-sync steps; each function
 * reports failure as an errno value instead of throwing, with 0 for success.
 */
#include "foundation/posix_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kt {

// Self-move is skipped; otherwise the held descriptor is closed first and its close error is
// dropped.
UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { close(); }

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  // release clears fd_ before close runs, so the descriptor is never closed twice, even when close
  // fails.
  const int rc = ::close(release());
  return rc == 0 ? 0 : errno;
}

UniqueFd openFile(const std::filesystem::path& path, int flags, unsigned mode) {
  return UniqueFd(::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode)));
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int copyAll(int in, int out) {
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (const int e = writeAll(out, std::string_view(buf, static_cast<std::size_t>(n)))) return e;
  }
}

int syncFolder(const std::filesystem::path& folder) {
  // An empty path stands for the current folder.
  const UniqueFd dir = openFile(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
  if (!dir) return errno;
  return ::fsync(dir.get()) == 0 ? 0 : errno;
}

}  // namespace kt
