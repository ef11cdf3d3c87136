/*
 * Turns shape properties into an outline that is painted, pushed to the NotchWindow as its drawn
 * region, or both. Setters end in changed(), which signals, repaints if needed and queues
 * pushRegion(); moves, visibility and scene changes queue it too. updateWindowClips() decides
 * whether the item paints at all, since an opaque window cut to the outline already shows it.
 */
#include "notch/surface/NotchShapeItem.h"

#include <QPainter>
#include <cmath>

#include "notch/surface/NotchShapes.h"
#include "notch/surface/NotchWindow.h"

namespace pebra {

NotchShapeItem::NotchShapeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setFillColor(Qt::transparent);
}

void NotchShapeItem::setShape(Kind v) {
  if (m_shape == v) return;
  m_shape = v;
  changed();
}

void NotchShapeItem::setReal(qreal& member, qreal v) {
  // NaN never equals itself, so without the second test a binding that stays NaN would signal a
  // change each time.
  if (member == v || (std::isnan(member) && std::isnan(v))) return;
  member = v;
  changed();
}

void NotchShapeItem::setTopRadius(qreal v) { setReal(m_topRadius, v); }
void NotchShapeItem::setBottomRadius(qreal v) { setReal(m_bottomRadius, v); }
void NotchShapeItem::setPanelBottomRadius(qreal v) { setReal(m_panelBottomRadius, v); }
void NotchShapeItem::setBarWidth(qreal v) { setReal(m_barWidth, v); }
void NotchShapeItem::setBarHeight(qreal v) { setReal(m_barHeight, v); }
void NotchShapeItem::setOuter(qreal v) { setReal(m_outer, v); }
void NotchShapeItem::setInner(qreal v) { setReal(m_inner, v); }

void NotchShapeItem::setOutlineRect(const QRectF& r) {
  // The flag is tested too, because setting a rectangle equal to the stored one after a reset must
  // still take effect.
  if (m_hasOutlineRect && r == m_outlineRect) return;
  m_outlineRect = r;
  m_hasOutlineRect = true;
  changed();
}

void NotchShapeItem::resetOutlineRect() {
  if (!m_hasOutlineRect) return;
  m_hasOutlineRect = false;
  changed();
}

void NotchShapeItem::setShapesWindow(bool v) {
  if (m_shapesWindow == v) return;
  m_shapesWindow = v;
  emit shapesWindowChanged();
  watchAncestors();
  updateWindowClips();
  scheduleRegion();
}

void NotchShapeItem::updateWindowClips() {
  const auto* w = qobject_cast<NotchWindow*>(window());
  const bool clips = m_shapesWindow && w && !w->translucent();
  if (clips == m_windowClips) return;
  m_windowClips = clips;
  // Without contents the item has no paint node, so changing the outline costs no frame.
  setFlag(ItemHasContents, !clips);
  // Changes made while the window clipped asked for no repaint, so one is needed now.
  if (!clips) update();
  emit windowClipsChanged();
}

void NotchShapeItem::watchAncestors() {
  // The old chain is dropped first; otherwise former ancestors would still trigger updates and
  // current ones would be connected twice.
  for (const auto& c : std::as_const(m_ancestorWatch)) disconnect(c);
  m_ancestorWatch.clear();
  if (!m_shapesWindow) return;
  for (QQuickItem* a = parentItem(); a; a = a->parentItem()) {
    m_ancestorWatch.append(connect(a, &QQuickItem::xChanged, this, &NotchShapeItem::scheduleRegion));
    m_ancestorWatch.append(connect(a, &QQuickItem::yChanged, this, &NotchShapeItem::scheduleRegion));
    // A new parent anywhere up the chain changes which items lie above it, so the whole list is
    // rebuilt.
    m_ancestorWatch.append(connect(a, &QQuickItem::parentChanged, this, &NotchShapeItem::watchAncestors));
  }
}

void NotchShapeItem::changed() {
  emit shapeChanged();
  if (!m_windowClips) update();
  scheduleRegion();
}

QPainterPath NotchShapeItem::outline() const {
  const QRectF r = outlineRect();
  if (m_shape == Notch) return NotchShape{m_topRadius, m_bottomRadius}.path(r);
  return OpenPanelShape{m_barWidth, m_barHeight, m_topRadius, m_panelBottomRadius, m_outer, m_inner}.path(r);
}

void NotchShapeItem::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(outline(), Qt::black);
}

void NotchShapeItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // With an outlineRect set, the item's size has no effect on the outline.
  if (!m_hasOutlineRect && newGeometry.size() != oldGeometry.size()) emit shapeChanged();
  scheduleRegion();
}

void NotchShapeItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemParentHasChanged) watchAncestors();
  // window() differs after a scene change, and with it whether that window is translucent.
  if (change == ItemSceneChange) updateWindowClips();
  if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemParentHasChanged)
    scheduleRegion();
}

void NotchShapeItem::scheduleRegion() {
  // Several properties change in one animation step: one update for all.
  if (!m_shapesWindow || m_regionPending) return;
  m_regionPending = true;
  // Queued, so the region is computed from the values left once the running code returns to the
  // event loop.
  QMetaObject::invokeMethod(this, &NotchShapeItem::pushRegion, Qt::QueuedConnection);
}

void NotchShapeItem::pushRegion() {
  // Cleared before any return; left set, it would block every later update.
  m_regionPending = false;
  if (!m_shapesWindow) return;
  auto* w = qobject_cast<NotchWindow*>(window());
  if (!w) return;
  if (!isVisible()) {
    // An empty region hides the window's pixels and takes no pointer input while the item is
    // invisible.
    w->setDrawnRegion({});
    return;
  }
  // The window wants its own coordinates. Mapping only the origin carries a translation, not scale
  // or rotation.
  w->setDrawnRegion(filledRegion(outline().translated(mapToScene(QPointF(0, 0)))));
}

}  // namespace pebra
