#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// A tray card's picture: the file's thumbnail fitted inside the item less
// 6 points on each side, or, until one comes (or when none can be made),
// the icon of its type fitted inside it less 12. Asks the thumbnail loader
// (size 64) when shown and again when `url` changes.
class TrayItemThumb : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
  Q_PROPERTY(bool hasThumb READ hasThumb NOTIFY imageChanged)
  Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY imageChanged)

 public:
  static constexpr qreal kSize = 64;
  explicit TrayItemThumb(QQuickItem* parent = nullptr);

  QUrl url() const { return m_url; }
  void setUrl(const QUrl& url);
  bool hasThumb() const { return !m_thumb.isNull(); }
  bool hasIcon() const { return !m_icon.isNull(); }
  void paint(QPainter* painter) override;

 signals:
  void urlChanged();
  void imageChanged();

 protected:
  void componentComplete() override;

 private:
  void request();
  QUrl m_url;
  QImage m_thumb;
  QImage m_icon;
  int m_request = 0;
};

}  // namespace pebra
