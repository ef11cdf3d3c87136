/*
 * Supplies QML with state colours, column plans, a capsule hit test, a font size conversion and a
 * fixed colour palette. The functions are static and keep no state of their own, apart from the
 * palette colours, which are cached on first call. Marking a part hands over to the attached
 * LayoutMeasure object, which does the measuring.
 */
#include "notch/blocks/PanelBlocks.h"

#include "notch/blocks/LayoutMeasure.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace pebra {

namespace {

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1); }

}  // namespace

PanelBlocks::PanelBlocks(QObject* parent) : QObject(parent) {}

PanelBlocks::ChipLook PanelBlocks::chipLook(bool on, bool hovering) {
  if (on) return {QColor::fromRgbF(0, 0, 0, 1), white(1)};
  return {white(0.85), white(hovering ? 0.20 : 0.12)};
}

double PanelBlocks::rowFillOpacity(bool selected, bool hovering) {
  if (selected) return 0.12;
  return hovering ? 0.06 : 0;
}

QList<PanelBlocks::Column> PanelBlocks::columns(const QStringList& parts, bool divided) {
  QList<Column> out;
  QSet<QString> seen;
  for (const QString& id : parts) {
    if (seen.contains(id)) continue;
    seen.insert(id);
    // The emptiness test runs before the append, so the first kept column has no divider. Parts a,
    // b, a with divided set give a without a divider and b with one.
    out.append({id, divided && !out.isEmpty()});
  }
  return out;
}

QVariantList PanelBlocks::columnPlan(const QStringList& parts, bool divided) {
  QVariantList out;
  for (const Column& c : columns(parts, divided)) {
    out.append(QVariantMap{{QStringLiteral("partId"), c.partId},
                           {QStringLiteral("dividerBefore"), c.dividerBefore}});
  }
  return out;
}

void PanelBlocks::markPart(QObject* item, const QString& partId) {
  if (!item) return;
  // Creates the attached object if the item has none yet; an empty partId removes an earlier mark.
  if (LayoutMeasure* m = LayoutMeasure::of(item, true)) m->setPart(partId);
}

bool PanelBlocks::capsuleContains(double w, double h, double x, double y) {
  // Written as a negated comparison so that a NaN size is rejected too.
  if (!(w > 0) || !(h > 0) || x < 0 || y < 0 || x > w || y > h) return false;
  const double r = std::min(w, h) / 2;
  // Nearest point of the capsule's spine (the segment between the two
  // centres of its round ends).
  const double cx = std::clamp(x, r, w - r);
  // As r is half the shorter side, neither clamp can get a lower bound above its upper one. In a
  // 40 × 20 box r is 10: the point (2, 2) is 8 away from (10, 10) on both axes, and 128 > 100 puts
  // it outside, while (0, 10) gives exactly 100 and counts as inside.
  const double cy = std::clamp(y, r, h - r);
  const double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= r * r;
}

double PanelBlocks::pt(double points) {
  // QFont turns points into pixels with the primary screen's logical DPI,
  // rounded to a whole number.
  double dpi = 96;
  if (QScreen* s = QGuiApplication::primaryScreen()) dpi = std::round(s->logicalDotsPerInchY());
  if (!(dpi > 0)) dpi = 96;
  // At 96 DPI, 12 becomes 9 points, which QFont turns back into 9 · 96 / 72 = 12 pixels.
  return points * 72.0 / dpi;
}

Meter::Meter(QObject* parent) : QObject(parent) {}

#define PEBRA_METER_COLOUR(fn, r, g, b) \
  QColor Meter::fn() {                  \
    static const QColor c = rgb(r, g, b); \
    return c;                           \
  }

// Components are fractions from 0 to 1. Where 8-bit values are used, the decimal point in the
// numerator matters: an integer division would give 0.
PEBRA_METER_COLOUR(cpu, 0.25, 0.53, 1.0)
PEBRA_METER_COLOUR(memory, 0.66, 0.53, 1.0)
PEBRA_METER_COLOUR(storage, 0.28, 0.78, 0.8)
PEBRA_METER_COLOUR(battery, 0.3, 0.82, 0.5)
PEBRA_METER_COLOUR(temp, 0.96, 0.5, 0.66)
PEBRA_METER_COLOUR(day, 1.0, 0.8, 0.36)
PEBRA_METER_COLOUR(gpu, 0.62, 0.85, 0.36)
PEBRA_METER_COLOUR(fans, 0.55, 0.76, 0.95)
PEBRA_METER_COLOUR(network, 0.34, 0.72, 1.0)
PEBRA_METER_COLOUR(pink, 0.93, 0.37, 0.64)
PEBRA_METER_COLOUR(warning, 1.0, 159.0 / 255, 10.0 / 255)

#undef PEBRA_METER_COLOUR

}  // namespace pebra
