#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <optional>

namespace pebra {

// What the desktop is playing. The default value means nothing plays;
// consumers test source against "none".
struct NowPlayingInfo {
  Q_GADGET
  Q_PROPERTY(QString source MEMBER source)
  Q_PROPERTY(bool isPlaying MEMBER isPlaying)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString artist MEMBER artist)
  Q_PROPERTY(double position MEMBER position)
  Q_PROPERTY(double duration MEMBER duration)
  Q_PROPERTY(QByteArray artworkData READ artworkBytes)
  Q_PROPERTY(bool hasArtwork READ hasArtwork)

 public:
  // Identifier of the playing application; "system" when the adapter names
  // none, "none" when nothing plays.
  QString source = QStringLiteral("none");
  bool isPlaying = false;
  QString title;
  QString artist;
  double position = 0;  // seconds elapsed at the adapter's timestamp
  double duration = 0;  // seconds; 0 when unknown
  std::optional<QByteArray> artworkData;  // encoded cover image

  bool hasArtwork() const { return artworkData.has_value(); }
  QByteArray artworkBytes() const { return artworkData.value_or(QByteArray()); }

  friend bool operator==(const NowPlayingInfo&, const NowPlayingInfo&) = default;
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::NowPlayingInfo)
