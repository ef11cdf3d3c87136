/*
 * Decides what a menu-bar item shows and draws it. The constructor reduces snapshot, recent points
 * and settings to plain values (columns, rates, text), and image() later draws from those values
 * alone, which is what makes comparing two descriptions enough to skip a redraw. The three kinds
 * of picture all go through drawnPicture, which runs the same painting code once for each scale.
 * The text is not part of these pictures; the caller adds it as a title.
 */
#include "monitor/MenuBarArt.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "monitor/SystemStatsPage.h"
#include "notch/blocks/PanelBlocks.h"
#include "notch/blocks/SymbolTable.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {

constexpr int kColumns = 12;
constexpr qreal kHeight = 18;

QColor ink(bool dark) { return dark ? QColor(Qt::white) : QColor(Qt::black); }

QFont systemFont(qreal size, QFont::Weight weight) {
  QFont f = QGuiApplication::font();
  // Pixels of the picture's own coordinates; the image's device pixel ratio enlarges them at 2x. A
  // fraction of the size is cut off.
  f.setPixelSize(int(size));
  f.setWeight(weight);
  return f;
}

// Draws text with the bottom of its line at `bottom` (points, y down).
void drawLine(QPainter& p, const QFont& font, qreal x, qreal bottom, const QString& text) {
  const QFontMetricsF fm(font);
  p.setFont(font);
  // drawText wants the baseline, which lies the font's descent above the bottom of the line.
  p.drawText(QPointF(x, bottom - fm.descent()), text);
}

double pointValue(Reading r, const SystemPoint& p) {
  switch (r) {
    case Reading::cpu: return p.cpu;
    case Reading::gpu: return p.gpu;
    default: return p.memory;
  }
}

}  // namespace

int MenuBarArt::barHeight(double fraction) {
  // An unknown value draws a full column, and values above 1 are cut to 1. For example 0.5 gives
  // 12 half points, while 0.1 gives 2.4, rounds to 2 and stays at the least height of 2, as do
  // negative values.
  const double v = std::isnan(fraction) ? 1.0 : std::min(fraction, 1.0);
  const int h = int(std::round(v * 24));
  return h < 3 ? 2 : h;
}

QString MenuBarArt::fanText(const QList<FanSpeed>& fans) {
  if (fans.isEmpty()) return QStringLiteral("--");
  double top = fans.first().rpm;
  for (const FanSpeed& f : fans) top = std::max(top, f.rpm);
  if (!std::isfinite(top)) return QStringLiteral("--");
  // 1234 becomes "1230". Adding 0.0 turns a negative zero from the rounding into a plain one,
  // which would otherwise print as "-0".
  return QString::number(std::round(top / 10) * 10 + 0.0, 'f', 0);
}

MenuBarArt::MenuBarArt(Reading r, const SystemSnapshot& snapshot, const QList<SystemPoint>& recent,
                       const AppSettings& settings, bool isDark)
    : reading(r), dark(isDark) {
  if (settings.menuBarGraph()) {
    if (r == Reading::cpu && settings.menuBarCores()) {
      for (int i = 0; i < snapshot.cores.size(); ++i)
        bars.append({barHeight(snapshot.cores.at(i)), i < snapshot.efficiencyCores});
    } else if (r == Reading::cpu || r == Reading::gpu || r == Reading::memory) {
      const qsizetype shown = std::min<qsizetype>(kColumns, recent.size());
      // Short histories are filled up on the left, so the graph keeps its width and the last point
      // stays at the right edge: 5 points give 7 least columns first.
      for (qsizetype i = shown; i < kColumns; ++i) bars.append({2, false});
      for (qsizetype i = recent.size() - shown; i < recent.size(); ++i)
        bars.append({barHeight(pointValue(r, recent.at(i))), false});
    }
  }
  if (r == Reading::fans) {
    text = fanText(snapshot.fans);
  } else if (r == Reading::network) {
    // speedImage() relies on this order, upload at 0 and download at 1.
    speeds = {SystemFormat::speed(snapshot.up), SystemFormat::speed(snapshot.down)};
  } else if (bars.isEmpty() || settings.menuBarNumber()) {
    // Without columns the number is shown whatever the setting says, so the item is not left with
    // a bare symbol.
    text = reading::value(r, snapshot);
  }
}

const QFont& MenuBarArt::font() {
  static const QFont f = systemFont(12, QFont::Medium);
  return f;
}

int MenuBarArt::width(Reading r) {
  // The widest expected text, with the leading space of the title, so an item keeps its width
  // while its number changes.
  const QString sample = r == Reading::temp   ? QStringLiteral(" 100°")
                         : r == Reading::fans ? QStringLiteral(" 8888")
                                              : QStringLiteral(" 100%");
  return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(sample)));
}

MenuBarPicture drawnPicture(QSizeF size, const std::function<void(QPainter&)>& paint) {
  MenuBarPicture picture;
  picture.size = size;
  for (int scale : {1, 2}) {
    const int w = int(size.width()) * scale;
    const int h = int(size.height()) * scale;
    // An empty size or a failed allocation leaves that scale's image null, so users must test for
    // it.
    if (w <= 0 || h <= 0) continue;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) continue;
    // Must be set before the painter starts, so that the painting code can work in points at both
    // scales.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p);
    p.end();
    (scale == 1 ? picture.at1 : picture.at2) = image;
  }
  return picture;
}

MenuBarPicture MenuBarArt::image() const {
  if (reading == Reading::network) return speedImage();
  if (!bars.isEmpty()) return barImage();
  return symbolImage();
}

MenuBarPicture MenuBarArt::symbolImage() const {
  const QString family = SymbolTable::fontFamily();
  // Without the symbol font the picture has no width but keeps its height, which leaves room for
  // the title alone.
  if (family.isEmpty()) {
    MenuBarPicture none;
    none.size = QSizeF(0, kHeight);
    none.isTemplate = true;
    return none;
  }
  QFont f(family);
  f.setPixelSize(13);
  f.setWeight(QFont::Normal);
  const QString glyph = SymbolTable::glyph(statsPage::symbol(reading));
  const QFontMetricsF fm(f);
  const qreal w = std::ceil(fm.horizontalAdvance(glyph));
  const qreal h = fm.height();
  // From the bottom, as the picture's own coordinates count.
  const qreal fromBottom = std::round((kHeight - h) / 2);
  const QColor color = ink(dark);
  MenuBarPicture picture = drawnPicture(QSizeF(w, kHeight), [&](QPainter& p) {
    p.setPen(color);
    drawLine(p, f, 0, kHeight - fromBottom, glyph);
  });
  picture.isTemplate = true;
  return picture;
}

MenuBarPicture MenuBarArt::barImage() const {
  const int n = int(bars.size());
  const QColor front = ink(dark);
  const QColor own = reading::color(reading);
  const QString label = reading == Reading::memory ? QStringLiteral("RAM") : enumName::rawValue(reading).toUpper();
  // Twelve columns make 60 points: the frame starts at 7.5, is 52 wide and ends at 59.5, half a
  // point before the edge for its outline.
  return drawnPicture(QSizeF(4 * n + 12, kHeight), [&](QPainter& p) {
    QFont letters = systemFont(6, QFont::Bold);
    const QFontMetricsF fm(letters);
    p.setPen(front);
    for (int i = 0; i < label.size(); ++i) {
      const QString letter = label.mid(i, 1);
      const qreal x = (5 - fm.horizontalAdvance(letter)) / 2;
      // The label runs down the left side one letter at a time; the line bottoms lie 10.7, 5.0 and
      // -0.7 points above the picture's lower edge.
      const qreal y = 10.7 - 5.7 * i;
      drawLine(p, letters, x, kHeight - y, letter);
    }
    const QRectF frame(7.5, kHeight - 1.5 - 15, 4 * n + 4, 15);
    QPainterPath outline;
    outline.addRoundedRect(frame, 3, 3);
    QColor fill = front;
    fill.setAlphaF(0.1f);
    p.fillPath(outline, fill);
    QColor stroke = front;
    stroke.setAlphaF(0.75f);
    p.setPen(QPen(stroke, 1));
    p.drawPath(outline);
    // The columns lie on whole pixels at 2x, and smoothing would blur their edges where they do
    // not at 1x.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < n; ++i) {
      // Heights are half points: 24 fills 12 points, from y 3 to 15, one point clear of the
      // outline on both sides.
      const qreal h = bars.at(i).height / 2.0;
      p.fillRect(QRectF(10 + 4 * i, kHeight - 3 - h, 3, h), bars.at(i).pink ? Meter::pink() : own);
    }
  });
}

MenuBarPicture MenuBarArt::speedImage() const {
  constexpr qreal w = 54;
  constexpr qreal h = 22;
  const QColor color = ink(dark);
  MenuBarPicture picture = drawnPicture(QSizeF(w, h), [&](QPainter& p) {
    const QFont f = systemFont(9, QFont::DemiBold);
    const QFontMetricsF fm(f);
    p.setPen(color);
    // The bottom of each line above the picture's lower edge, with its index in speeds.
    const std::pair<qreal, int> lines[] = {{11, 0}, {0.5, 1}};
    for (auto [y, i] : lines) {
      const QString& rate = speeds.value(i);
      drawLine(p, f, 0, h - y, i == 0 ? QStringLiteral("↑") : QStringLiteral("↓"));
      // Aligned to the right, so the arrow stays in place as the rate gets longer.
      drawLine(p, f, w - fm.horizontalAdvance(rate), h - y, rate);
    }
  });
  picture.isTemplate = true;
  return picture;
}

}  // namespace pebra
