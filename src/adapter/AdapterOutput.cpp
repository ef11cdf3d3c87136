/*
 * Turns a player's state into one line of JSON and puts it on standard output. The state becomes a
 * payload object, the payload is wrapped in an envelope ended by a line feed, and the bytes are
 * written straight to the descriptor.
 */
#include "AdapterOutput.h"

#include <QJsonDocument>
#include <cerrno>
#include <unistd.h>

namespace pebra::adapter {

QJsonObject payloadJson(const PlayerState& s) {
  QJsonObject o;
  o.insert(QStringLiteral("playing"), s.present && s.playing);
  // Without a player the payload is just "playing": false, even if other fields are still filled.
  if (!s.present) return o;
  if (!s.title.isEmpty()) o.insert(QStringLiteral("title"), s.title);
  if (!s.artist.isEmpty()) o.insert(QStringLiteral("artist"), s.artist);
  if (s.duration) o.insert(QStringLiteral("duration"), *s.duration);
  if (s.elapsedTime) {
    // The timestamp goes out only beside the elapsed time it dates, in UTC.
    o.insert(QStringLiteral("elapsedTime"), *s.elapsedTime);
    if (s.timestamp.isValid())
      o.insert(QStringLiteral("timestamp"), s.timestamp.toUTC().toString(Qt::ISODateWithMs));
  }
  if (!s.bundleIdentifier.isEmpty()) o.insert(QStringLiteral("bundleIdentifier"), s.bundleIdentifier);
  if (s.artwork) o.insert(QStringLiteral("artworkData"), QString::fromLatin1(s.artwork->toBase64()));
  return o;
}

QByteArray envelopeLine(const QJsonObject& payload) {
  QJsonObject env;
  env.insert(QStringLiteral("type"), QStringLiteral("data"));
  env.insert(QStringLiteral("payload"), payload);
  return QJsonDocument(env).toJson(QJsonDocument::Compact) + '\n';
}

bool writeStdout(const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
    // A signal may interrupt the write before any byte is taken; the same rest is then tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace pebra::adapter
