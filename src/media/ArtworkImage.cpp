/*
 * Decodes artwork bytes, optionally into a blurred backdrop, and paints the result as a Quick
 * item. A change of the bytes or of the softened flag goes through reload(), which asks decoded()
 * or softened() for the image and schedules a repaint. The two functions have separate caches of
 * one entry, shared by all items.
 */
#include "media/ArtworkImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "notch/blocks/RoundedImage.h"

namespace pebra {

namespace artworkImage {

namespace {

// The encoded bytes are the key, compared by content, so equal covers from different sources hit
// the same entry.
struct Entry {
  QByteArray data;
  QImage image;
};

std::optional<Entry>& decodedCache() {
  static std::optional<Entry> e;
  return e;
}
std::optional<Entry>& softenedCache() {
  static std::optional<Entry> e;
  return e;
}
int& decodes() {
  static int n = 0;
  return n;
}
int& softens() {
  static int n = 0;
  return n;
}

constexpr int kBackdropWidth = 320;
constexpr double kBackdropSigma = 9;

// One pass of a 1-D kernel along rows (horizontal) or columns, edges clamped.
QImage blurPass(const QImage& src, const std::vector<float>& k, bool horizontal) {
  const int w = src.width(), h = src.height();
  const int r = int(k.size() / 2);
  QImage dst(w, h, QImage::Format_ARGB32_Premultiplied);
  const int along = horizontal ? w : h;
  const int across = horizontal ? h : w;
  // The row pointers are collected once so that the vertical pass can jump between rows cheaply.
  std::vector<const QRgb*> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[size_t(y)] = reinterpret_cast<const QRgb*>(src.constScanLine(y));
  for (int a = 0; a < across; ++a) {
    for (int p = 0; p < along; ++p) {
      float sa = 0, sr = 0, sg = 0, sb = 0;
      for (int j = -r; j <= r; ++j) {
        // Positions outside the image reuse the nearest edge pixel, so borders do not darken.
        const int q = std::clamp(p + j, 0, along - 1);
        const QRgb c = horizontal ? rows[size_t(a)][q] : rows[size_t(q)][a];
        const float f = k[size_t(j + r)];
        sa += f * qAlpha(c);
        sr += f * qRed(c);
        sg += f * qGreen(c);
        sb += f * qBlue(c);
      }
      auto px = [](float v) { return int(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      const int x = horizontal ? p : a, y = horizontal ? a : p;
      // qRgba() only packs the values; the sums are already premultiplied, as the target format
      // expects.
      reinterpret_cast<QRgb*>(dst.scanLine(y))[x] = qRgba(px(sr), px(sg), px(sb), px(sa));
    }
  }
  return dst;
}

}  // namespace

QImage gaussianBlur(const QImage& image, double sigma) {
  if (image.isNull() || !(sigma > 0)) return image;
  // Three sigmas hold nearly all of the curve's weight: sigma 9 gives a radius of 27 and a kernel
  // of 55 values.
  const int r = int(std::ceil(3 * sigma));
  std::vector<float> k(size_t(2 * r + 1));
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += (k[size_t(i + r)] = float(std::exp(-(i * i) / (2 * sigma * sigma))));
  // Scaling the weights to a sum of 1 keeps the overall brightness.
  for (float& f : k) f = float(f / sum);
  // Blurring premultiplied values keeps the colour of transparent pixels from bleeding into
  // visible ones.
  const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A Gaussian splits into a row and a column pass, so a pixel costs 2 * 55 samples at sigma 9
  // instead of 55 * 55.
  return blurPass(blurPass(src, k, true), k, false);
}

std::optional<QImage> decoded(const QByteArray& data) {
  auto& cache = decodedCache();
  if (cache && cache->data == data) return cache->image;
  if (data.isEmpty()) return std::nullopt;
  ++decodes();
  QImage image;
  if (!image.loadFromData(data) || image.isNull()) return std::nullopt;
  // Stored only after success, so undecodable bytes are tried again on each call.
  cache = Entry{data, image};
  return image;
}

std::optional<QImage> softened(const QByteArray& data) {
  auto& cache = softenedCache();
  if (cache && cache->data == data) return cache->image;
  if (data.isEmpty()) return std::nullopt;
  ++softens();
  QImage image;
  if (!image.loadFromData(data) || image.isNull() || image.width() <= 0) return std::nullopt;
  // A 640 x 480 cover becomes 320 x 240. The minimum of 1 matters for very flat images: 10000 x 10
  // would round to a height of 0.
  const int h = std::max(1, int(std::lround(double(image.height()) * kBackdropWidth / image.width())));
  const QImage scaled = image.scaled(kBackdropWidth, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Blurring after the scaling ties the softness to the backdrop's 320 pixels, not to the cover's
  // resolution.
  const QImage soft = gaussianBlur(scaled, kBackdropSigma);
  if (soft.isNull()) return std::nullopt;
  cache = Entry{data, soft};
  return soft;
}

int decodeCount() { return decodes(); }
int softenCount() { return softens(); }

void clearCaches() {
  decodedCache().reset();
  softenedCache().reset();
}

}  // namespace artworkImage

ArtworkImage::ArtworkImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::NoButton);
}

void ArtworkImage::setArtwork(const QByteArray& data) {
  if (data == m_artwork) return;
  m_artwork = data;
  emit artworkChanged();
  reload();
}

void ArtworkImage::setSoftened(bool v) {
  if (v == m_softened) return;
  m_softened = v;
  emit softenedChanged();
  reload();
}

// The radius is applied while painting, so a repaint is enough and the image is kept.
void ArtworkImage::setRadius(double v) {
  if (v == m_radius) return;
  m_radius = v;
  emit radiusChanged();
  update();
}

void ArtworkImage::reload() {
  const bool had = hasImage();
  const auto img = m_softened ? artworkImage::softened(m_artwork) : artworkImage::decoded(m_artwork);
  m_image = img.value_or(QImage());
  // Swapping one cover for another does not emit this; only gaining or losing the image does.
  if (had != hasImage()) emit hasImageChanged();
  update();
}

void ArtworkImage::paint(QPainter* painter) { RoundedImage::draw(*painter, m_image, size(), true, m_radius); }

}  // namespace pebra
