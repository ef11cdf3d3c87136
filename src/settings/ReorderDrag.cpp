/*
 * Tracks one row drag from press() through move() to release(). press() only records the element
 * and the start point; move() turns that into a drag once the pointer has travelled far enough,
 * finds the element again in the array it is given, and returns a reordered copy when the row
 * belongs elsewhere. The arithmetic sits in the static step() and moved(), which touch no state.
 */
#include "settings/ReorderDrag.h"

#include <QJSValue>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace pebra {

QVariant reorder::identity(const QVariant& element, const QString& idKey) {
  // QML may hand an element over as a script value.
  const QVariant e =
      element.metaType() == QMetaType::fromType<QJSValue>() ? element.value<QJSValue>().toVariant() : element;
  if (idKey.isEmpty()) return e;
  // An element that is no map, or lacks the key, gives an invalid QVariant, which press() refuses.
  return e.toMap().value(idKey);
}

ReorderDrag::Step ReorderDrag::step(int from, int count, double rowHeight, double startY, double y,
                                    std::optional<double> grab) {
  Step s;
  s.from = from;
  // With rows of 38, row 1 pressed at 50 gives a grab of 12. At y = 110 the top is then 98, and 98
  // / 38 = 2.58 rounds to row 3, if there are at least four rows.
  s.grab = grab.value_or(startY - from * rowHeight);
  double top = y - s.grab;
  if (!(top >= 0)) top = 0;  // also NaN
  s.top = std::min(top, std::max(0, count - 1) * rowHeight);
  // Halves away from zero: 1.5 rows down is the second row down.
  s.to = std::clamp(int(std::round(s.top / rowHeight)), 0, std::max(0, count - 1));
  return s;
}

QVariantList ReorderDrag::moved(const QVariantList& items, int from, int to) {
  QVariantList out = items;
  // Indexes outside the list return it unchanged.
  if (from < 0 || from >= out.size() || to < 0 || to >= out.size()) return out;
  out.move(from, to);
  return out;
}

ReorderDrag::ReorderDrag(QObject* parent) : QObject(parent) {}

void ReorderDrag::setRowHeight(double height) {
  // The divisor of every step: only a positive height is taken.
  if (!(height > 0) || !std::isfinite(height) || height == m_rowHeight) return;
  m_rowHeight = height;
  emit rowHeightChanged();
}

void ReorderDrag::setIdKey(const QString& key) {
  if (key == m_idKey) return;
  m_idKey = key;
  emit idKeyChanged();
}

QVariant ReorderDrag::identity(const QVariant& element) const { return reorder::identity(element, m_idKey); }

QVariant ReorderDrag::identityAt(const QVariantList& items, double y) const {
  // Written as a negation so that NaN is turned away as well.
  if (!(y >= 0)) return QVariant::fromValue(nullptr);
  const double row = std::floor(y / m_rowHeight);
  // Compared as double, before the conversion, so a huge y never reaches the cast to an index.
  if (row >= double(items.size())) return QVariant::fromValue(nullptr);
  return identity(items.at(qsizetype(row)));
}

int ReorderDrag::indexOf(const QVariantList& items, const QVariant& id) const {
  for (qsizetype i = 0; i < items.size(); ++i)
    if (identity(items.at(i)) == id) return int(i);
  return -1;
}

void ReorderDrag::press(const QVariant& id, double x, double y) {
  if (!id.isValid() || id.isNull()) return;
  m_pressed = id;
  m_startX = x;
  m_startY = y;
}

QVariant ReorderDrag::move(const QVariantList& items, double x, double y) {
  if (!m_pressed) return {};
  // The distance counts only until the drag starts; later moves back towards the start point are
  // still followed.
  if (!m_dragged && std::hypot(x - m_startX, y - m_startY) < kMinimumDistance) return {};
  const int from = indexOf(items, *m_pressed);
  if (from < 0) return {};  // the element left the array: the event is ignored
  const Step s = step(from, int(items.size()), m_rowHeight, m_startY, y,
                      m_dragged ? std::optional<double>(m_grab) : std::nullopt);
  // Grab and top are set before draggedChanged, so that its handlers already read this drag's
  // position.
  setGrab(s.grab);
  setTop(s.top);
  if (!m_dragged) {
    m_dragged = *m_pressed;
    emit draggedChanged();
  }
  if (s.to == s.from) return {};
  return moved(items, s.from, s.to);
}

// top and grab keep their last values. A press that never became a drag ends without a signal.
void ReorderDrag::release() {
  m_pressed.reset();
  if (!m_dragged) return;
  m_dragged.reset();
  emit draggedChanged();
}

void ReorderDrag::setTop(double top) {
  if (top == m_top) return;
  m_top = top;
  emit topChanged();
}

void ReorderDrag::setGrab(double grab) {
  if (grab == m_grab) return;
  m_grab = grab;
  emit grabChanged();
}

}  // namespace pebra
