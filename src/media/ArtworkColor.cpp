/*
 * Averages a cover's pixels into one colour without blocking the caller. update() ignores a
 * repeated key, answers missing artwork at once with the grey, and otherwise runs the averager on
 * a pool thread; the result returns to this object's thread and is kept only if its key is still
 * current.
 */
#include "media/ArtworkColor.h"

#include <QFuture>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace pebra {

ArtworkColor::ArtworkColor(QObject* parent) : ArtworkColor(&ArtworkColor::dominant, parent) {}

ArtworkColor::ArtworkColor(Averager averager, QObject* parent)
    : QObject(parent), m_averager(std::move(averager)), m_color(fallback()) {}

QColor ArtworkColor::fallback() { return QColor::fromRgbF(0.18f, 0.18f, 0.18f, 1.0f); }

void ArtworkColor::update(const QByteArray& data, const QString& key) {
  update(data.isEmpty() ? std::nullopt : std::optional<QByteArray>(data), key);
}

void ArtworkColor::update(const std::optional<QByteArray>& data, const QString& key) {
  // The key alone decides: new bytes under the same key are ignored, and so is an empty key on a
  // fresh object.
  if (key == m_lastKey) return;
  m_lastKey = key;
  emit lastKeyChanged();
  if (!data || data->isEmpty()) {
    setColor(fallback(), false);
    return;
  }
  ++m_started;
  const QByteArray bytes = *data;
  // The worker gets its own copies of the function and bytes and touches no member. Passing this
  // to then() runs the continuation on the object's thread and drops it if the object is gone.
  QtConcurrent::run([averager = m_averager, bytes]() { return averager(bytes); })
      .then(this, [this, key](QColor c) {
        // A later track asked meanwhile: its colour (or its grey) stands.
        if (key != m_lastKey) return;
        setColor(c, true);
      });
}

void ArtworkColor::setColor(const QColor& c, bool animated) {
  if (c == m_color && animated == m_animated) return;
  m_color = c;
  m_animated = animated;
  emit colorChanged();
}

QColor ArtworkColor::dominant(const QByteArray& data) {
  QImage image;
  if (!image.loadFromData(data) || image.isNull()) return fallback();
  // Premultiplied, like an area average over RGBA; no colour management.
  const QImage px = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const qint64 w = px.width(), h = px.height();
  if (w <= 0 || h <= 0) return fallback();
  quint64 r = 0, g = 0, b = 0;
  for (int y = 0; y < h; ++y) {
    const uchar* line = px.constScanLine(y);
    quint64 lr = 0, lg = 0, lb = 0;
    for (qint64 x = 0; x < w; ++x) {
      lr += line[4 * x];
      lg += line[4 * x + 1];
      lb += line[4 * x + 2];
    }
    r += lr;
    g += lg;
    b += lb;
  }
  const double n = double(w) * double(h);
  // Adding 0.5 rounds to nearest. Transparent pixels count as black: half opaque white, half clear
  // gives 127.5, so 128.
  auto channel = [n](quint64 sum) { return int(std::min(255.0, double(sum) / n + 0.5)); };
  return QColor::fromRgb(channel(r), channel(g), channel(b));
}

}  // namespace pebra
