#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pebra::zipExtract {

// Where an entry named `name` is written: inside `folder` (a canonical
// path, no symbolic links in it). None for a name that is empty or
// absolute. Names that climb out with ".." are refused when written.
std::optional<QByteArray> entryPath(const QByteArray& name, const QByteArray& folder);

// Extracts every entry of a zip archive into `folder`, an existing folder.
// Nothing is written outside it: absolute names, names with "..", and
// entries that would be written through a symbolic link are refused. True
// only when the archive could be read to its end and every entry was
// written. Any thread.
bool extract(const QString& archive, const QString& folder);
// The same for an archive held in memory.
bool extractData(const QByteArray& archive, const QString& folder);

}  // namespace pebra::zipExtract
