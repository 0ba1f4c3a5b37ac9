#pragma once
// Password-protected zip archives: every entry encrypted with the traditional
// PKWARE method, names in UTF-8 with "/" separators, deflated unless the data
// is known to be compressed already.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kt {

namespace fs = std::filesystem;

struct ArchiveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ArchiveEntry {
  std::string name;  // path inside the archive, "/" separators
  fs::path source;   // the file on disk
  bool operator==(const ArchiveEntry&) const = default;
};

// Called now and then while the archive is written, with the share done (0..1).
using ArchiveProgress = std::function<void(double done)>;

// Writes entries into archive, replacing an earlier file of that name only
// once the new one is complete, and makes it durable (fsync) before returning.
// Throws ArchiveError with a readable reason; the password never appears in it.
void writeEncryptedZip(const fs::path& archive, const std::vector<ArchiveEntry>& entries, const std::string& password,
                       const ArchiveProgress& progress = {});

// Names ending in these are stored as they are: deflating them again costs
// time and gains nothing.
bool isCompressedAlready(const fs::path& file);

}  // namespace kt
