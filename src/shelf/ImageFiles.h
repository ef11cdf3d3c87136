#pragma once

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QString>

#include "shelf/ConvertFormat.h"

namespace pebra::imageFiles {

// The first image of a file, turned upright by its orientation (EXIF, or
// HEIF's own rotation and mirroring); null when it cannot be decoded. HEIC
// and HEIF through libheif, everything else through Qt's image readers.
// Any thread.
QImage read(const QString& path);

// Image file bytes decoded upright, scaled down so that the longer side is
// at most `pixels` (any size for 0 or less), never enlarged; null when they
// do not decode. HEIC and HEIF through libheif, everything else through
// Qt's readers asked for the scaled size. Any thread.
QImage decode(const QByteArray& bytes, int pixels);

// Writes an image in a format: PNG as it is, JPG and HEIC at quality 90.
// False when the image could not be encoded or written. Any thread.
bool write(const QImage& image, ConvertFormat format, QIODevice& out);

}  // namespace pebra::imageFiles
