#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace pebra {

// The output formats of the convert action, in their order on the chips.
enum class ConvertFormat { png, jpg, heic };

namespace convertFormat {

const QList<ConvertFormat>& all();
// The chip's text: "PNG", "JPG", "HEIC".
QString raw(ConvertFormat f);
std::optional<ConvertFormat> fromRaw(const QString& raw);
// The format a file already has by its lower-cased extension ("jpeg" is
// JPG); none for any other extension.
std::optional<ConvertFormat> of(const QString& lowerExtension);
// The extension of a converted file: "png", "jpg", "heic".
QString outputExtension(ConvertFormat f);

}  // namespace convertFormat

namespace fileType {

// The last dot part of a file name, lower-cased; empty without one (a
// leading dot starts a name, not an extension).
QString lowerExtension(const QString& fileName);
// The file's path extension, lower-cased (lowerExtension of its name).
QString lowerExtension(const QUrl& url);
// Whether a file is an image by its name's extension alone.
bool isImage(const QUrl& url);

}  // namespace fileType

}  // namespace pebra
