#include "shelf/ConvertFormat.h"

#include <QHash>
#include <QMimeDatabase>

namespace pebra {

namespace convertFormat {

const QList<ConvertFormat>& all() {
  static const QList<ConvertFormat> list{ConvertFormat::png, ConvertFormat::jpg, ConvertFormat::heic};
  return list;
}

QString raw(ConvertFormat f) {
  switch (f) {
    case ConvertFormat::png: return QStringLiteral("PNG");
    case ConvertFormat::jpg: return QStringLiteral("JPG");
    case ConvertFormat::heic: return QStringLiteral("HEIC");
  }
  return {};
}

std::optional<ConvertFormat> fromRaw(const QString& text) {
  for (ConvertFormat f : all())
    if (raw(f) == text) return f;
  return std::nullopt;
}

std::optional<ConvertFormat> of(const QString& ext) {
  if (ext == QLatin1String("png")) return ConvertFormat::png;
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return ConvertFormat::jpg;
  if (ext == QLatin1String("heic")) return ConvertFormat::heic;
  return std::nullopt;
}

QString outputExtension(ConvertFormat f) {
  switch (f) {
    case ConvertFormat::png: return QStringLiteral("png");
    case ConvertFormat::jpg: return QStringLiteral("jpg");
    case ConvertFormat::heic: return QStringLiteral("heic");
  }
  return {};
}

}  // namespace convertFormat

namespace fileType {

QString lowerExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0 || dot == name.size() - 1) return {};
  return name.mid(dot + 1).toLower();
}

QString lowerExtension(const QUrl& url) { return lowerExtension(url.fileName()); }

bool isImage(const QUrl& url) {
  const QString ext = lowerExtension(url);
  if (ext.isEmpty()) return false;
  // Types are looked up from the extension only, so one answer serves every
  // file that has it.
  thread_local QHash<QString, bool> known;
  const auto it = known.constFind(ext);
  if (it != known.constEnd()) return *it;
  static const QMimeDatabase db;
  const QMimeType type = db.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
  const bool image = type.isValid() && type.name().startsWith(QLatin1String("image/"));
  known.insert(ext, image);
  return image;
}

}  // namespace fileType

}  // namespace pebra
