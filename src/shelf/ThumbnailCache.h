#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

namespace pebra::thumbnailCache {

// The freedesktop thumbnail cache shared by the desktop's programs:
// $XDG_CACHE_HOME/thumbnails/<flavor>/<md5 of the file's URI>.png, each PNG
// naming its file (Thumb::URI) and that file's modification time
// (Thumb::MTime, whole seconds). Any thread.

// A file's URI as the cache names it: "file://" and the path's bytes, every
// byte but letters, digits and -_.!~*'()/&=:@+$, percent-escaped.
QByteArray uriOf(const QString& path);
// Where a flavor ("normal", "large", "x-large", "xx-large") keeps a URI's
// thumbnail.
QString pathOf(const QByteArray& uri, const QString& flavor);
// The smallest flavor at least maxPx wide ("normal" 128, "large" 256,
// "x-large" 512, "xx-large" 1024).
QString flavorFor(int maxPx);
// The flavor a thumbnailer is asked for: "normal" up to 128, else "large".
QString requestFlavorFor(int maxPx);

// The text keys of a PNG's uncompressed text chunks (tEXt, and iTXt
// without compression), by key; a key met twice keeps its first value.
// Empty for bytes that are no PNG. Qt's own text keys cannot be used here:
// they split keys at the colons of "Thumb::URI".
QHash<QByteArray, QByteArray> pngText(const QByteArray& png);

// The thumbnail in a cache file's bytes: a PNG whose Thumb::URI is `uri`
// and whose Thumb::MTime is `mtime`; null for anything else (another file's
// or a stale thumbnail, or bytes that are no PNG).
QImage decode(const QByteArray& png, const QByteArray& uri, qint64 mtime);

// The cached thumbnail of a file, fitted into maxPx by maxPx: the flavor for
// maxPx first, then the larger and the smaller ones; null when none is
// there and current.
QImage lookup(const QString& path, int maxPx);

}  // namespace pebra::thumbnailCache
