#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace pebra {

// The average colour of the current track's artwork, for tinting. Each view
// that shows it owns one and feeds it with the artwork and the key title +
// artist (no separator) when shown and on the changes it watches.
//
// The averaging runs once per new key, off the main thread; the result is
// applied on the main thread only while its key is still the current one,
// so a slow older track never overwrites a newer one's colour.
class ArtworkColor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
  // Whether the latest colour change should be animated (0.4 s ease in and
  // out): true for a computed colour, false for the grey of a track without
  // artwork.
  Q_PROPERTY(bool animated READ animated NOTIFY colorChanged)
  Q_PROPERTY(QString lastKey READ lastKey NOTIFY lastKeyChanged)

 public:
  using Averager = std::function<QColor(const QByteArray&)>;

  explicit ArtworkColor(QObject* parent = nullptr);
  // With another averaging function (tests).
  explicit ArtworkColor(Averager averager, QObject* parent = nullptr);

  // Opaque sRGB grey of white level 0.18.
  static QColor fallback();

  QColor color() const { return m_color; }
  bool animated() const { return m_animated; }
  QString lastKey() const { return m_lastKey; }

  void update(const std::optional<QByteArray>& data, const QString& key);
  // QML form: empty data counts as none.
  Q_INVOKABLE void update(const QByteArray& data, const QString& key);

  // The average colour of an encoded image, alpha ignored; the fallback grey
  // when it does not decode. Callable from any thread.
  static QColor dominant(const QByteArray& data);

  // Number of averagings started (tests).
  int started() const { return m_started; }

 signals:
  void colorChanged();
  void lastKeyChanged();

 private:
  void setColor(const QColor& c, bool animated);

  Averager m_averager;
  QColor m_color;
  bool m_animated = false;
  QString m_lastKey;
  int m_started = 0;
};

}  // namespace pebra
