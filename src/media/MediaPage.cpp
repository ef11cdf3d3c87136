/*
 * Turns playback snapshots and stored style names into values that QML can bind to directly. The
 * functions are static and keep no state, so the same arguments give the same answer, apart from
 * texts that go through L(). Snapshots are normalised by the two infoMap overloads. The source
 * rules build on each other: hasSource feeds hasExtras, which feeds canSeek, and transport uses
 * the first two to enable and dim its buttons. Numbers from QML may be NaN or infinite, so the bar
 * calculations filter them before clamping.
 */
#include "media/MediaPage.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "media/MediaStyle.h"
#include "media/MediaTime.h"
#include "media/NowPlayingManager.h"

namespace pebra {

namespace {

// Has to run before std::clamp, which passes NaN through unchanged.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

QVariantMap button(const char* id, const char* symbol, double size, bool enabled, double opacity) {
  return {{QStringLiteral("id"), QString::fromLatin1(id)},
          {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
          {QStringLiteral("size"), size},
          {QStringLiteral("enabled"), enabled},
          {QStringLiteral("opacity"), opacity}};
}

}  // namespace

QVariantMap MediaPage::infoMap(const NowPlayingInfo& i) {
  return {{QStringLiteral("source"), i.source},     {QStringLiteral("isPlaying"), i.isPlaying},
          {QStringLiteral("title"), i.title},       {QStringLiteral("artist"), i.artist},
          {QStringLiteral("position"), i.position}, {QStringLiteral("duration"), i.duration},
          {QStringLiteral("artworkData"), i.artworkBytes()}, {QStringLiteral("hasArtwork"), i.hasArtwork()}};
}

// A map is read into a NowPlayingInfo first, so missing keys take its defaults and both kinds of
// input leave through the same overload. An incoming hasArtwork key is ignored, because it is
// worked out again from the bytes.
QVariantMap MediaPage::infoMap(const QVariant& info) {
  if (info.metaType() == QMetaType::fromType<NowPlayingInfo>()) return infoMap(info.value<NowPlayingInfo>());
  NowPlayingInfo i;
  const QVariantMap m = info.toMap();
  if (m.isEmpty()) return infoMap(i);
  // The default passed here keeps "none" when the key is missing; an empty string would count as a
  // player in hasSource.
  i.source = m.value(QStringLiteral("source"), i.source).toString();
  i.isPlaying = m.value(QStringLiteral("isPlaying")).toBool();
  i.title = m.value(QStringLiteral("title")).toString();
  i.artist = m.value(QStringLiteral("artist")).toString();
  i.position = m.value(QStringLiteral("position")).toDouble();
  i.duration = m.value(QStringLiteral("duration")).toDouble();
  const QByteArray art = m.value(QStringLiteral("artworkData")).toByteArray();
  // Empty bytes leave the optional unset, so hasArtwork comes out false.
  if (!art.isEmpty()) i.artworkData = art;
  return infoMap(i);
}

QVariantMap MediaPage::sampleInfo(const QVariant& info) {
  QVariantMap m = infoMap(info);
  // The artist is replaced together with the title, even when the snapshot has one, so the sample
  // never mixes real and sample text.
  if (m.value(QStringLiteral("title")).toString().isEmpty()) {
    m.insert(QStringLiteral("title"), L(QStringLiteral("mediaStyle.sample.title")));
    m.insert(QStringLiteral("artist"), L(QStringLiteral("mediaStyle.sample.artist")));
  }
  return m;
}

QString MediaPage::titleText(const QString& title) {
  return title.isEmpty() ? L(QStringLiteral("home.music.none")) : title;
}

bool MediaPage::hasSource(const QString& source) { return source != QLatin1String("none"); }

bool MediaPage::hasExtras(const QString& source) {
  return hasSource(source) && !NowPlayingManager::isBrowser(source);
}

bool MediaPage::canSeek(const QString& source, double duration) {
  return hasExtras(source) && std::isfinite(duration) && duration > 0;
}

// Position 30 of 120 gives 0.25. When the division is not finite, a positive position fills the
// bar and a negative one or NaN empties it.
double MediaPage::fillFraction(double position, double duration) {
  if (!std::isfinite(duration) || !(duration > 0)) return 0;
  return std::clamp(finiteOr(position / duration, position > 0 ? 1 : 0), 0.0, 1.0);
}

// A release at x = 150 on a bar 200 wide with a duration of 240 gives 0.75 * 240 = 180 seconds. A
// release left of the bar gives 0, one beyond its right end the full duration.
double MediaPage::seekTarget(double x, double width, double duration) {
  if (!std::isfinite(duration) || !(duration > 0)) return 0;
  double f = 0;
  if (std::isfinite(width) && width > 0) f = std::clamp(finiteOr(x / width, x > 0 ? 1 : 0), 0.0, 1.0);
  return f * duration;
}

QVariantList MediaPage::transport(const QString& source, bool isPlaying, bool shuffleOn, int repeatMode) {
  const bool has = hasSource(source);
  const bool extras = hasExtras(source);
  // Dimming depends on what the source allows: the middle three buttons need a player, the outer
  // two need extras. With extras, 1.0 marks a mode that is on and 0.55 one that is off.
  const double row = has ? 1.0 : 0.28;
  return {button("shuffle", "shuffle", 12, extras, extras ? (shuffleOn ? 1.0 : 0.55) : 0.22),
          button("previous", "backward.fill", 17, has, row),
          button("playPause", isPlaying ? "pause.fill" : "play.fill", 26, has, row),
          button("next", "forward.fill", 17, has, row),
          button("repeat", repeatMode == 2 ? "repeat.1" : "repeat", 12, extras,
                 extras ? (repeatMode != 0 ? 1.0 : 0.55) : 0.22)};
}

bool MediaPage::showsCover(const QString& style) {
  // An unknown raw value falls back to classic and so shows the cover, whereas styleLabel answers
  // an unknown value with an empty string.
  const auto s = enumName::fromRaw<MediaStyle>(style);
  return mediaStyle::hasCover(s.value_or(MediaStyle::classic));
}

double MediaPage::artistOpacity(const QString& style) { return style == QLatin1String("backdrop") ? 0.8 : 0.55; }

bool MediaPage::showsWaveform(const QString& style, bool showWaveform) {
  return style == QLatin1String("wave") || showWaveform;
}

double MediaPage::waveformHeight(const QString& style) { return style == QLatin1String("wave") ? 56 : 30; }

QString MediaPage::waveformStyle(const QString& stored) {
  return stored == QLatin1String("equalizer") ? QStringLiteral("equalizer") : QStringLiteral("bars");
}

QStringList MediaPage::styles() {
  QStringList out;
  for (MediaStyle s : enumName::allCases<MediaStyle>()) out << enumName::rawValue(s);
  return out;
}

QString MediaPage::styleLabel(const QString& style) {
  const auto s = enumName::fromRaw<MediaStyle>(style);
  return s ? L(mediaStyle::labelKey(*s)) : QString();
}

QString MediaTimeObject::mmss(double seconds) { return mediaTime::mmss(seconds); }

}  // namespace pebra
