#pragma once
// Pictures decoded at the size they are shown. Qt decodes a picture whole
// before it scales it, and refuses a whole image beyond its allocation limit
// (an A4 page scanned at 600 dpi is already beyond it). Such a picture is
// decoded here scaled down while it is read: a PNG row by row, other formats
// through the reader's own scaled decoding.
#include <QImage>
#include <QSize>
#include <QString>

namespace kt::practical {

// The whole decoded image of a picture of this size stays within Qt's limit.
bool decodesWhole(QSize pictureSize);

struct DecodedPicture {
  QImage image;   // null when the picture cannot be shown
  QString error;  // why, when it cannot
};

// The picture at path, w x h = size (the size it is shown at). A picture that
// decodes whole is scaled smoothly; a larger one is averaged down as it is read.
DecodedPicture decodePictureAt(const QString& path, QSize size);

}  // namespace kt::practical
