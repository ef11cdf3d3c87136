#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace pebra::adapter {

// What the followed player reports, in the protocol's units.
struct PlayerState {
  bool present = false;
  QString title;
  QString artist;
  bool playing = false;
  std::optional<double> duration;     // seconds
  std::optional<double> elapsedTime;  // seconds
  QDateTime timestamp;                // when elapsedTime was read
  QString bundleIdentifier;
  std::optional<QByteArray> artwork;
};

// The payload object: absent values are left out.
QJsonObject payloadJson(const PlayerState& state);
// One stream line: {"type":"data","payload":{...}} and a line feed.
QByteArray envelopeLine(const QJsonObject& payload);
// Writes all bytes to standard output; false when it is gone.
bool writeStdout(const QByteArray& bytes);

}  // namespace pebra::adapter
