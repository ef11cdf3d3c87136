#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRect>
#include <QTransform>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "media/WaveformMotion.h"

namespace pebra {

// Paints the bars of a WaveformMotion in its colour, as one item: a frame of
// the motion repaints this item only, with no binding per bar. Bars are
// snapped to device pixels and drawn as a filled body between two rounded
// caps rendered once per row, so a frame fills rectangles and copies small
// images instead of rasterising a rounded outline per bar; a frame that
// leaves every bar on the same pixels repaints nothing.
// When the row overflows the view (bars that cannot shrink below 2 points),
// `overhang` tells how far it reaches past each side; the item is then
// placed that far left of the view and as much wider on both sides.
class WaveformBars : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::WaveformMotion* motion READ motion WRITE setMotion NOTIFY motionChanged)
  Q_PROPERTY(double overhang READ overhang NOTIFY overhangChanged)

 public:
  explicit WaveformBars(QQuickItem* parent = nullptr);

  WaveformMotion* motion() const { return m_motion; }
  void setMotion(WaveformMotion* motion);
  double overhang() const { return m_overhang; }

  void paint(QPainter* painter) override;

 signals:
  void motionChanged();
  void overhangChanged();

 private:
  // The rounded ends of a bar `width` device pixels wide, `rows` high each.
  struct Caps {
    int width = 0;
    int rows = 0;
    QImage top, bottom;
  };
  void rebuilt();
  void frame();
  // The bars in device pixels under a scaling (and translating) transform.
  std::vector<QRect> deviceBars(const QTransform& device) const;
  const Caps& caps(int width, double radius, double scale);

  QPointer<WaveformMotion> m_motion;
  QMetaObject::Connection m_frame, m_rebuilt;
  double m_overhang = 0;
  double m_capsScale = 0;
  std::vector<Caps> m_caps;
  // What the last paint drew, and under which transform.
  QTransform m_paintedDevice;
  std::vector<QRect> m_painted;
  bool m_dirty = true;
};

}  // namespace pebra
