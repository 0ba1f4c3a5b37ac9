/*
 * Loads pictures from the exam folder and prepares them for drawing. When asked, pure white is
 * made transparent before the picture is scaled smoothly to an exact size.
 */
#include "ui/image_util.h"

#include "foundation/exam_folder.h"

namespace kt {

QImage loadExamImage(const QString& relativePath) {
  const fs::path p = ExamFolder::resolve(relativePath.toStdString());
  return QImage(QString::fromStdString(p.string()));
}

QImage withWhiteKey(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0x00FFFFFF) == 0x00FFFFFF) row[x] = 0;
  }
  return out;
}

QPixmap drawnPicture(const QImage& image, const QSize& size, bool whiteKey) {
  // A null image or an empty size gives a null pixmap.
  if (image.isNull() || size.isEmpty()) return {};
  // Key first, so that scaling blends the edges into transparency, not into white.
  const QImage src = whiteKey ? withWhiteKey(image) : image;
  // The aspect ratio is not kept: the picture fills the size exactly.
  return QPixmap::fromImage(src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace kt
