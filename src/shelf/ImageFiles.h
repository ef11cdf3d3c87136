#pragma once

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

// Writes an image in a format: PNG as it is, JPG and HEIC at quality 90.
// False when the image could not be encoded or written. Any thread.
bool write(const QImage& image, ConvertFormat format, QIODevice& out);

}  // namespace pebra::imageFiles
