#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "monitor/Reading.h"
#include "monitor/SystemSnapshot.h"

class QPainter;

namespace pebra {

// The geometry of a history chart: `count` bars over `span` seconds ending
// at `end`, drawn in a W × H canvas in one pass of filled rectangles.
namespace historyBars {

struct Bar {
  QRectF rect;
  QColor color;
  bool operator==(const Bar&) const = default;
};

// One bar per 3.4 pt, never fewer than 10.
int count(double width);
// Seconds one bar covers.
double bucketWidth(double span, int count);
// Width of one bar for a step between bar starts: a 1-pt gap, at least 1.5.
double barWidth(double step);
// The largest value of any layer over the present buckets, at least 50,000.
double scale(const QList<std::optional<SystemPoint>>& buckets, Reading r);
// Every rectangle of the chart, in painting order.
QList<Bar> layout(const QList<SystemPoint>& points, Reading r, double span, double end, double width,
                  double height);
// Fills the rectangles of layout() with one painter.
void paint(QPainter& painter, const QList<Bar>& bars);

}  // namespace historyBars

// The arc of a ring: the fraction clamped to 0...1 (0 for a value that is
// not a number), in degrees of a full turn.
double ringDegrees(double fraction);

// The two surface colours of the monitor's views. QML: the singleton
// "MonitorKit" (MonitorKit.ground, MonitorKit.fill).
class MonitorKit : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor ground READ ground CONSTANT)
  Q_PROPERTY(QColor fill READ fill CONSTANT)

 public:
  using QObject::QObject;
  // Behind the blocks.
  static QColor ground() { return QColor::fromRgbF(0.1f, 0.105f, 0.18f); }
  // A block's own fill.
  static QColor fill() { return QColor::fromRgbF(0.155f, 0.16f, 0.265f); }
};

}  // namespace pebra
