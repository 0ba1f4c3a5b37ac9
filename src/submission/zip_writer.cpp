#include "submission/zip_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/posix_file.h"

namespace kt {
namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

std::string lowerExtension(const fs::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

void syncFile(const fs::path& p) {
  if (const UniqueFd fd = openFile(p, O_RDONLY)) ::fsync(fd.get());
}

}  // namespace

bool isCompressedAlready(const fs::path& file) {
  static const std::array<const char*, 28> kinds = {
      ".zip", ".jkp", ".7z",   ".gz",   ".bz2",  ".xz",   ".zst", ".rar",  ".jpg", ".jpeg",
      ".png", ".gif", ".webp", ".mp3",  ".mp4",  ".m4a",  ".mov", ".avi",  ".docx", ".xlsx",
      ".pptx", ".odt", ".ods", ".odp", ".odb", ".pdf",  ".xlsm", ".docm"};
  const std::string ext = lowerExtension(file);
  return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return ext == k; });
}

void writeEncryptedZip(const fs::path& archive, const std::vector<ArchiveEntry>& entries, const std::string& password,
                       const ArchiveProgress& progress) {
  int err = 0;
  // A writer killed earlier leaves libzip's own temporary (archive name + "."
  // + six characters) behind; it is never anything but ours, and it is large.
  std::error_code ec;
  const std::string stale = archive.filename().string() + ".";
  for (fs::directory_iterator it(archive.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == stale.size() + 6 && name.rfind(stale, 0) == 0 && it->is_regular_file(ec)) fs::remove(it->path(), ec);
  }
  std::unique_ptr<zip_t, ZipCloser> za(zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err));
  if (!za) {
    zip_error_t e;
    zip_error_init_with_code(&e, err);
    const std::string why = zip_error_strerror(&e);
    zip_error_fini(&e);
    throw ArchiveError(archive.string() + ": " + why);
  }
  for (const ArchiveEntry& entry : entries) {
    // The file is read when the archive is written; a missing or unreadable
    // one fails the whole archive there.
    zip_source_t* src = zip_source_file(za.get(), entry.source.c_str(), 0, -1);
    if (!src) throw ArchiveError(entry.source.string() + ": " + zip_strerror(za.get()));
    const zip_int64_t index = zip_file_add(za.get(), entry.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(src);
      throw ArchiveError(entry.name + ": " + zip_strerror(za.get()));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_file_set_encryption(za.get(), i, ZIP_EM_TRAD_PKWARE, password.c_str()) != 0)
      throw ArchiveError(entry.name + ": " + zip_strerror(za.get()));
    // Deflate at the usual level 6: libzip's own default is the slowest level,
    // which costs far more time than it saves space.
    const bool store = isCompressedAlready(entry.source);
    if (zip_set_file_compression(za.get(), i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 6) != 0)
      throw ArchiveError(entry.name + ": " + zip_strerror(za.get()));
  }
  if (progress) {
    auto* state = new ArchiveProgress(progress);
    zip_register_progress_callback_with_state(
        za.get(), 0.01, [](zip_t*, double done, void* ud) { (*static_cast<ArchiveProgress*>(ud))(done); },
        [](void* ud) { delete static_cast<ArchiveProgress*>(ud); }, state);
  }
  if (zip_close(za.get()) != 0) throw ArchiveError(archive.string() + ": " + zip_strerror(za.get()));
  za.release();  // zip_close freed it
  if (entries.empty() && !fs::exists(archive, ec)) {
    // libzip writes no file for an archive without entries; an empty archive is
    // still a valid answer to hand in.
    static const char kEmptyZip[22] = {'P', 'K', 5, 6};
    UniqueFd fd = openFile(archive, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!fd || writeAll(fd.get(), std::string_view(kEmptyZip, sizeof kEmptyZip)) != 0 || fd.close() != 0)
      throw ArchiveError(archive.string() + ": cannot write");
  }
  syncFile(archive);
  syncFolder(archive.parent_path());
}

}  // namespace kt
