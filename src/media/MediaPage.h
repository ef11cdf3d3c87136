#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "media/NowPlayingInfo.h"

namespace pebra {

// The decisions of the media page, the media faces and the style picker
// (MediaView.qml and its pieces). QML: the singleton "MediaPage".
class MediaPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A snapshot as a plain map for QML ({source, isPlaying, title, artist,
  // position, duration, artworkData, hasArtwork}); accepts a NowPlayingInfo
  // or a map of those fields. Anything else is the empty snapshot.
  Q_INVOKABLE static QVariantMap infoMap(const QVariant& info);
  static QVariantMap infoMap(const NowPlayingInfo& info);
  // The style picker's sample: the snapshot, with the sample title and
  // artist texts when its title is empty.
  Q_INVOKABLE static QVariantMap sampleInfo(const QVariant& info);

  // The title line: the title, or "Nothing playing" when it is empty.
  Q_INVOKABLE static QString titleText(const QString& title);
  // The artwork colour's key: the title followed directly by the artist.
  Q_INVOKABLE static QString colorKey(const QString& title, const QString& artist) { return title + artist; }

  // A player is there (the source is not "none").
  Q_INVOKABLE static bool hasSource(const QString& source);
  // Shuffle, repeat and seeking work: a player that is not a web browser.
  Q_INVOKABLE static bool hasExtras(const QString& source);
  // The progress bar takes clicks: extras and a duration above 0.
  Q_INVOKABLE static bool canSeek(const QString& source, double duration);
  // The filled share of the bar, 0...1 (0 without a duration).
  Q_INVOKABLE static double fillFraction(double position, double duration);
  // The seek target of a release at x on a bar `width` wide, in seconds:
  // the share of the bar (limited to 0...1) of the duration.
  Q_INVOKABLE static double seekTarget(double x, double width, double duration);

  // The transport row: [{id, symbol, size, enabled, opacity}] for
  // "shuffle", "previous", "playPause", "next", "repeat".
  Q_INVOKABLE static QVariantList transport(const QString& source, bool isPlaying, bool shuffleOn, int repeatMode);

  // Page layout by style raw value: whether the cover shows (classic and
  // vinyl), the artist's opacity, whether and how high the waveform shows.
  Q_INVOKABLE static bool showsCover(const QString& style);
  Q_INVOKABLE static double artistOpacity(const QString& style);
  Q_INVOKABLE static bool showsWaveform(const QString& style, bool showWaveform);
  Q_INVOKABLE static double waveformHeight(const QString& style);
  // "equalizer" when the stored waveform style is exactly that, else "bars".
  Q_INVOKABLE static QString waveformStyle(const QString& stored);

  // The four styles' raw values in order, and a style's label text.
  Q_INVOKABLE static QStringList styles();
  Q_INVOKABLE static QString styleLabel(const QString& style);
};

// QML: the singleton "MediaTime".
class MediaTimeObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MediaTime)
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE static QString mmss(double seconds);
};

}  // namespace pebra
