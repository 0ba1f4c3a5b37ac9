#pragma once
// The few POSIX file steps every durable write is made of, written once:
// descriptors that close themselves, writes that survive EINTR and short
// writes, and the fsync of a folder that makes a rename or a new name durable.
#include <filesystem>
#include <string_view>

namespace kt {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();
  // Closes now; 0 or the errno of a failed close (a late write error).
  int close();

 private:
  int fd_ = -1;
};

// open(2) with O_CLOEXEC added; errno is kept for the caller when it fails.
UniqueFd openFile(const std::filesystem::path& path, int flags, unsigned mode = 0);
// Every byte or the errno of the failure (0 on success).
int writeAll(int fd, std::string_view bytes);
// Copies the rest of in to out: 0 or the errno of the failure.
int copyAll(int in, int out);
// fsync of a folder, so that names created or renamed in it survive a power cut:
// 0 or the errno.
int syncFolder(const std::filesystem::path& folder);

}  // namespace kt
