#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The decisions behind the widget chrome (WidgetNote, WidgetPill, WidgetIcon,
// WidgetBar). QML: the singleton "WidgetChrome".
class WidgetChrome : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr double kBarHeight = 5;

  explicit WidgetChrome(QObject* parent = nullptr);

  // Width of a bar's fill over a track `width` wide: nothing at or below 0,
  // fraction × width but at least the bar's height for a positive fraction,
  // the whole track from 1 on.
  Q_INVOKABLE static double barFill(double fraction, double width);
};

}  // namespace pebra
