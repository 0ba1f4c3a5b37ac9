#pragma once
// Pictures of the exam folder drawn scaled, with pure white as the colour key
// where a screen asks for it.
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kt {

// The image at an exam-folder relative path ("system/Image/CloseBtn.png");
// a null image when missing or unreadable.
QImage loadExamImage(const QString& relativePath);
// Pure white RGB(255,255,255) becomes transparent.
QImage withWhiteKey(const QImage& image);
// Scaled to size (smooth), white keyed when asked.
QPixmap drawnPicture(const QImage& image, const QSize& size, bool whiteKey);

}  // namespace kt
