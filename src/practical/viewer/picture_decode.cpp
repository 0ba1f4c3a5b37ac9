#include "practical/viewer/picture_decode.h"

#include <QFile>
#include <QImageReader>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace kt::practical {

namespace {

// Everything the PNG read needs lives here, made before setjmp, so that a
// read error (libpng jumps back) leaves nothing half-built on the stack.
struct PngRead {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[200] = {};
  std::vector<png_byte> row;
  std::vector<std::uint64_t> sum;   // per output column: R, G, B, A
  std::vector<std::uint32_t> cols;  // input columns per output column
  std::vector<std::uint32_t> target;
  QImage out;

  ~PngRead() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

void pngError(png_structp png, png_const_charp text) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", text);
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// Box-filters the rows of a non-interlaced PNG down to at most want, one
// input row in memory at a time.
QImage pngAveragedDown(const QString& path, QSize want, QString* error) {
  auto r = std::make_unique<PngRead>();
  r->file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!r->file) {
    *error = QStringLiteral("cannot open the file");
    return {};
  }
  r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r.get(), pngError, pngWarning);
  if (r->png) r->info = png_create_info_struct(r->png);
  if (!r->png || !r->info) {
    *error = QStringLiteral("out of memory");
    return {};
  }
  if (setjmp(png_jmpbuf(r->png))) {
    *error = QString::fromLocal8Bit(r->message);
    return {};
  }
  png_init_io(r->png, r->file);
  png_read_info(r->png, r->info);
  const std::uint32_t W = png_get_image_width(r->png, r->info), H = png_get_image_height(r->png, r->info);
  if (png_get_interlace_type(r->png, r->info) != PNG_INTERLACE_NONE) {
    // Interlaced rows are complete only after the last pass, which needs the whole image.
    *error = QStringLiteral("an interlaced PNG of %1 x %2 is too large to decode").arg(W).arg(H);
    return {};
  }
  // Every kind of PNG as 8-bit RGBA.
  png_set_expand(r->png);
  png_set_strip_16(r->png);
  png_set_gray_to_rgb(r->png);
  png_set_filler(r->png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(r->png, r->info);
  const int tw = static_cast<int>(std::min<std::uint32_t>(W, static_cast<std::uint32_t>(want.width())));
  const int th = static_cast<int>(std::min<std::uint32_t>(H, static_cast<std::uint32_t>(want.height())));
  r->out = QImage(tw, th, QImage::Format_ARGB32);
  if (r->out.isNull()) {
    *error = QStringLiteral("out of memory");
    return {};
  }
  r->row.resize(png_get_rowbytes(r->png, r->info));
  r->sum.assign(std::size_t(tw) * 4, 0);
  r->cols.assign(std::size_t(tw), 0);
  r->target.resize(W);  // the output column of each input column, times 4
  for (std::uint32_t x = 0; x < W; ++x) {
    const auto to = static_cast<std::uint32_t>(std::uint64_t(x) * tw / W);
    ++r->cols[to];
    r->target[x] = to * 4;
  }
  int outY = 0, rows = 0;
  auto flushRow = [&] {
    auto* line = reinterpret_cast<QRgb*>(r->out.scanLine(outY));
    for (int x = 0; x < tw; ++x) {
      const std::uint64_t n = std::uint64_t(r->cols[x]) * rows;
      const std::uint64_t* s = &r->sum[std::size_t(x) * 4];
      line[x] = qRgba(int(s[0] / n), int(s[1] / n), int(s[2] / n), int(s[3] / n));
    }
    std::fill(r->sum.begin(), r->sum.end(), 0);
    rows = 0;
  };
  for (std::uint32_t y = 0; y < H; ++y) {
    png_read_row(r->png, r->row.data(), nullptr);
    const int to = static_cast<int>(std::uint64_t(y) * th / H);
    if (to != outY) {
      flushRow();
      outY = to;
    }
    const png_byte* px = r->row.data();
    std::uint64_t* sum = r->sum.data();
    const std::uint32_t* target = r->target.data();
    for (std::uint32_t x = 0; x < W; ++x, px += 4) {
      std::uint64_t* s = sum + target[x];
      s[0] += px[0], s[1] += px[1], s[2] += px[2], s[3] += px[3];
    }
    ++rows;
  }
  flushRow();
  return std::move(r->out);
}

}  // namespace

bool decodesWhole(QSize pictureSize) {
  const qint64 limitMb = QImageReader::allocationLimit();
  if (limitMb <= 0) return true;
  // Qt decodes into 4 bytes a pixel for most pictures.
  return qint64(pictureSize.width()) * pictureSize.height() * 4 <= limitMb * 1024 * 1024;
}

DecodedPicture decodePictureAt(const QString& path, QSize size) {
  DecodedPicture d;
  if (size.isEmpty()) return d;
  QImageReader reader(path);
  const QSize full = reader.size();
  if (!full.isValid()) {
    d.error = reader.errorString();
    return d;
  }
  if (decodesWhole(full)) {
    const QImage whole = reader.read();
    if (whole.isNull()) d.error = reader.errorString();
    else d.image = whole.size() == size ? whole : whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return d;
  }
  QImage down;
  if (reader.format() == "png") {
    down = pngAveragedDown(path, size, &d.error);
  } else {
    // Formats that scale while decoding (JPEG) stay within the limit this way.
    reader.setScaledSize(size.boundedTo(full));
    down = reader.read();
    if (down.isNull()) d.error = reader.errorString();
  }
  if (down.isNull()) return d;
  d.image = down.size() == size ? down : down.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return d;
}

}  // namespace kt::practical
