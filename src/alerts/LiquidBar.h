#pragma once

#include <QColor>
#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// A capsule that fills like liquid up to `level`, with a moving wave at its
// edge; `label` reads white over the empty part and black over the liquid.
// Redrawn on every frame while visible. A change of `token` stirs the waves.
class LiquidBar : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(int token READ token WRITE setToken NOTIFY tokenChanged)
  Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
  Q_PROPERTY(double labelSize READ labelSize WRITE setLabelSize NOTIFY labelChanged)
  Q_PROPERTY(double labelPadding READ labelPadding WRITE setLabelPadding NOTIFY labelChanged)

 public:
  explicit LiquidBar(QQuickItem* parent = nullptr);

  double level() const { return m_level; }
  void setLevel(double v);
  QColor color() const { return m_color; }
  void setColor(const QColor& c);
  int token() const { return m_token; }
  void setToken(int t);
  QString label() const { return m_label; }
  void setLabel(const QString& s);
  double labelSize() const { return m_labelSize; }
  void setLabelSize(double s);
  double labelPadding() const { return m_labelPadding; }
  void setLabelPadding(double p);

  void paint(QPainter* painter) override;

  // The wave amplitude `elapsed` seconds after a stir: 1 + 5.5 e^(-2.6 t).
  static double swingAfter(double elapsed);
  // The wave phase at a moment: (seconds since 2001-01-01 UTC mod 1000) × 7.
  static double phaseAt(const QDateTime& moment);

 signals:
  void levelChanged();
  void colorChanged();
  void tokenChanged();
  void labelChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private:
  void follow(QQuickWindow* window);

  double m_level = 0;
  QColor m_color = Qt::white;
  int m_token = 0;
  QString m_label;
  double m_labelSize = 13.5;
  double m_labelPadding = 12;
  QDateTime m_stirred = QDateTime::currentDateTimeUtc();
  QMetaObject::Connection m_frames;
};

}  // namespace pebra
