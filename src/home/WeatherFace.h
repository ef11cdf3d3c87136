#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace pebra {

// The rules of the weather face (WeatherFace.qml): the warmth colour of a
// temperature, the units, and where the dot sits on the low-to-high bar.
class WeatherFace {
 public:
  static constexpr double kBarWidth = 44;
  static constexpr double kDot = 7;

  // Always on the Celsius value: cold below 12, mild below 22, warm below
  // 30, hot from 30 on.
  static QColor warmth(double celsius);
  // The dot's offset from the bar's leading end: 0 ... 37 by where celsius
  // lies between low and high, centred (18.5) when high is not above low.
  static double dotOffset(double celsius, double low, double high);
  // Fahrenheit exactly for the US measurement system.
  static bool fahrenheit(const QLocale& locale) { return locale.measurementSystem() == QLocale::ImperialUSSystem; }
  // The locale the units follow, read at each call: QLocale::system()
  // unless a test sets another.
  static std::function<QLocale()>& unitsLocale();
  // WeatherNow::degrees() in the units of unitsLocale().
  static QString degrees(double celsius);
};

// The weather symbol drawn in two colours: where one glyph cannot take two,
// the symbol is composed of several (a cloud in front of a sun, drops under
// a cloud).
class WeatherIcon {
 public:
  // One glyph of a composed symbol: its text in the symbol font, its
  // colour, its size as a share of the symbol's, and its centre's offset
  // from the symbol's centre in shares of the symbol's size. Drawn in list
  // order, later ones in front.
  struct Layer {
    QString glyph;
    QColor color;
    double scale = 1;
    double dx = 0;
    double dy = 0;
  };

  static QColor cloud();
  static QColor sun();
  static QColor moon();
  static QColor rain();

  // The primary and secondary colour of a symbol name (one colour: both
  // the same).
  static std::pair<QColor, QColor> colors(const QString& symbol);
  static QList<Layer> layers(const QString& symbol);
};

// QML's singleton "WeatherLook": the two classes above for the views.
class WeatherLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE static QColor warmth(double celsius) { return WeatherFace::warmth(celsius); }
  Q_INVOKABLE static double dotOffset(double celsius, double low, double high) {
    return WeatherFace::dotOffset(celsius, low, high);
  }
  Q_INVOKABLE static QString degrees(double celsius) { return WeatherFace::degrees(celsius); }
  // Maps {glyph, color, scale, dx, dy}.
  Q_INVOKABLE static QVariantList layers(const QString& symbol);
};

}  // namespace pebra
