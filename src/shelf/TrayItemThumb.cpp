/*
 * Shows a file's picture in two stages: the type's icon at once, then the thumbnail when the
 * loader delivers it. A new URL or the item's completion starts a request, which numbers itself so
 * that late answers are ignored. Painting only reads the two images held.
 */
#include "shelf/TrayItemThumb.h"

#include <QPainter>

#include "shelf/TrayFileIcon.h"
#include "shelf/TrayThumbnailLoader.h"

namespace pebra {

namespace {
constexpr qreal kThumbInset = 6;
constexpr qreal kIconInset = 12;

void drawFitted(QPainter* p, const QImage& image, const QRectF& box) {
  if (image.isNull() || box.isEmpty()) return;
  // A 200 × 100 image in a 52 × 52 box becomes 52 × 26, centred with 13 free above and below.
  const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
  const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                      size.height());
  p->drawImage(target, image);
}
}  // namespace

TrayItemThumb::TrayItemThumb(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void TrayItemThumb::setUrl(const QUrl& url) {
  if (url == m_url) return;
  m_url = url;
  // Without this the previous file's thumbnail would hide the new file's icon.
  m_thumb = {};
  emit urlChanged();
  if (isComponentComplete()) request();
}

void TrayItemThumb::componentComplete() {
  QQuickPaintedItem::componentComplete();
  request();
}

void TrayItemThumb::request() {
  const int ticket = ++m_request;
  const int side = int(kSize * TrayThumbnailLoader::scale());
  m_icon = m_url.isLocalFile() ? trayFileIcon::of(m_url.toLocalFile(), side) : QImage();
  emit imageChanged();
  update();
  if (!m_url.isLocalFile()) return;
  TrayThumbnailLoader::shared().thumbnail(m_url, kSize, this, [this, ticket](const QImage& image) {
    // Going from A to B and back to A gives tickets 1, 2 and 3, so only the last answer counts. A
    // null image leaves the icon showing.
    if (ticket != m_request || image.isNull()) return;
    m_thumb = image;
    emit imageChanged();
    update();
  });
}

void TrayItemThumb::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF all(0, 0, width(), height());
  if (!m_thumb.isNull()) drawFitted(painter, m_thumb, all.adjusted(kThumbInset, kThumbInset, -kThumbInset, -kThumbInset));
  else drawFitted(painter, m_icon, all.adjusted(kIconInset, kIconInset, -kIconInset, -kIconInset));
}

}  // namespace pebra
