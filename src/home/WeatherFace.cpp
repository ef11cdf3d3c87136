/*
 * Turns a temperature into a colour, a text and a dot position, and a symbol name into a stack of
 * coloured glyphs for QML. For a symbol, layers() takes the colour pair from colors(), picks the
 * arrangement by the same name, and WeatherLook::layers() repacks the result as maps. Sizes and
 * offsets stay fractions of the symbol's size, so nothing here depends on pixels. The only
 * replaceable state is the locale function behind unitsLocale(), which degrees() runs on each
 * call.
 */
#include "home/WeatherFace.h"

#include <algorithm>
#include <cmath>

#include "services/WeatherNow.h"

namespace pebra {

namespace {

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// The length 1 counts code points, not QChars. The accessors below keep their string in a function
// static, built at first use, so the references they return stay valid.
QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

// Glyphs of the symbol font the weather symbols are composed of.
const QString& sunGlyph() { static const QString g = glyph(0xF5A8); return g; }    // white-balance-sunny
const QString& moonGlyph() { static const QString g = glyph(0xF0DC); return g; }   // brightness-3, a crescent
const QString& starGlyph() { static const QString g = glyph(0xF4CE); return g; }   // star
const QString& cloudGlyph() { static const QString g = glyph(0xF15F); return g; }  // cloud
const QString& boltGlyph() { static const QString g = glyph(0xF241); return g; }   // flash
const QString& dropGlyph() { static const QString g = glyph(0xF58C); return g; }   // water
const QString& flakeGlyph() { static const QString g = glyph(0xF12F); return g; }  // a filled circle
const QString& barGlyph() { static const QString g = glyph(0xF374); return g; }    // minus

}  // namespace

// The bounds are tested from cold to hot, so their order matters; a bound belongs to the warmer
// band, so exactly 12 already gets the second colour.
QColor WeatherFace::warmth(double celsius) {
  if (celsius < 12) return rgb(0.5, 0.74, 1.0);
  if (celsius < 22) return rgb(0.42, 0.85, 0.82);
  if (celsius < 30) return rgb(1.0, 0.8, 0.36);
  return rgb(1.0, 0.52, 0.4);
}

double WeatherFace::dotOffset(double celsius, double low, double high) {
  const double travel = kBarWidth - kDot;
  // Written as a negation so that a NaN bound is centred too, and the division below never sees a
  // zero range.
  if (!(high > low)) return travel / 2;
  const double t = (celsius - low) / (high - low);
  // NaN has to be caught here because std::min(t, 1.0) would pass it on.
  if (!std::isfinite(t) || t < 0) return 0;
  // With low 10, high 20 and celsius 18, t is 0.8 and the offset 0.8 * 37 = 29.6; above high it
  // stops at 37.
  return std::min(t, 1.0) * travel;
}

// The reference doubles as the setter: assigning to it changes the units for the whole process.
std::function<QLocale()>& WeatherFace::unitsLocale() {
  static std::function<QLocale()> locale = [] { return QLocale::system(); };
  return locale;
}

QString WeatherFace::degrees(double celsius) { return WeatherNow::degrees(celsius, fahrenheit(unitsLocale()())); }

QColor WeatherIcon::cloud() { return rgb(0.74, 0.82, 0.93); }
QColor WeatherIcon::sun() { return rgb(1.0, 0.8, 0.3); }
QColor WeatherIcon::moon() { return rgb(0.76, 0.74, 1.0); }
QColor WeatherIcon::rain() { return rgb(0.36, 0.66, 1.0); }

std::pair<QColor, QColor> WeatherIcon::colors(const QString& symbol) {
  if (symbol == QLatin1String("sun.max.fill")) return {sun(), sun()};
  if (symbol == QLatin1String("moon.stars.fill")) return {moon(), sun()};
  if (symbol == QLatin1String("cloud.sun.fill")) return {cloud(), sun()};
  if (symbol == QLatin1String("cloud.moon.fill")) return {cloud(), moon()};
  if (symbol == QLatin1String("cloud.bolt.fill")) return {cloud(), sun()};
  if (symbol == QLatin1String("cloud.snow.fill")) return {cloud(), QColor(Qt::white)};
  if (symbol == QLatin1String("cloud.fog.fill")) {
    QColor faint = cloud();
    // The alpha is set on a copy, so the fog bars keep the cloud's hue but look paler than the
    // cloud.
    faint.setAlphaF(0.6f);
    return {cloud(), faint};
  }
  if (symbol == QLatin1String("cloud.fill")) return {cloud(), cloud()};
  // Drizzle, rain, an empty name and unknown names all end here.
  return {cloud(), rain()};
}

QList<WeatherIcon::Layer> WeatherIcon::layers(const QString& symbol) {
  const auto [primary, secondary] = colors(symbol);
  // A cloud in front of a body peeking out at the top right, or a cloud
  // raised over what falls from it.
  const Layer frontCloud{cloudGlyph(), primary, 0.86, -0.06, 0.1};
  // Offsets grow to the right and downward: in a symbol of size 100 this cloud is 86 large and its
  // centre sits 13 above the middle, leaving room below.
  const Layer highCloud{cloudGlyph(), primary, 0.86, 0, -0.13};
  if (symbol == QLatin1String("sun.max.fill")) return {{sunGlyph(), primary, 1, 0, 0}};
  if (symbol == QLatin1String("moon.stars.fill"))
    return {{moonGlyph(), primary, 0.92, 0.08, 0.04}, {starGlyph(), secondary, 0.34, -0.22, -0.24},
            {starGlyph(), secondary, 0.22, -0.3, 0.1}};
  // The body comes first in the list so that the cloud, painted later, covers its lower left part.
  if (symbol == QLatin1String("cloud.sun.fill")) return {{sunGlyph(), secondary, 0.72, 0.17, -0.18}, frontCloud};
  if (symbol == QLatin1String("cloud.moon.fill")) return {{moonGlyph(), secondary, 0.66, 0.2, -0.2}, frontCloud};
  // What falls is listed before the cloud, so the cloud hides its upper end.
  if (symbol == QLatin1String("cloud.bolt.fill")) return {{boltGlyph(), secondary, 0.5, 0.03, 0.3}, highCloud};
  if (symbol == QLatin1String("cloud.snow.fill"))
    return {{flakeGlyph(), secondary, 0.2, -0.2, 0.33}, {flakeGlyph(), secondary, 0.2, 0, 0.41},
            {flakeGlyph(), secondary, 0.2, 0.2, 0.33}, highCloud};
  if (symbol == QLatin1String("cloud.fog.fill"))
    return {{barGlyph(), secondary, 0.8, -0.06, 0.24}, {barGlyph(), secondary, 0.64, 0.1, 0.38}, highCloud};
  // Drizzle has its own arrangement of two drops, but its colours come from the fallback in
  // colors().
  if (symbol == QLatin1String("cloud.drizzle.fill"))
    return {{dropGlyph(), secondary, 0.26, -0.13, 0.34}, {dropGlyph(), secondary, 0.26, 0.13, 0.34}, highCloud};
  if (symbol == QLatin1String("cloud.fill")) return {{cloudGlyph(), primary, 1, 0, 0}};
  // Rain, and any other name with the rain colours.
  return {{dropGlyph(), secondary, 0.3, -0.22, 0.33}, {dropGlyph(), secondary, 0.3, 0, 0.4},
          {dropGlyph(), secondary, 0.3, 0.22, 0.33}, highCloud};
}

// The list order is kept because it is the painting order, back to front.
QVariantList WeatherLook::layers(const QString& symbol) {
  QVariantList out;
  for (const WeatherIcon::Layer& l : WeatherIcon::layers(symbol))
    out << QVariantMap{{QStringLiteral("glyph"), l.glyph},
                       {QStringLiteral("color"), l.color},
                       {QStringLiteral("scale"), l.scale},
                       {QStringLiteral("dx"), l.dx},
                       {QStringLiteral("dy"), l.dy}};
  return out;
}

}  // namespace pebra
