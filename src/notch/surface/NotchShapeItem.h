#pragma once

#include <QList>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// Fills the notch outline black over the item's bounds, or over
// `outlineRect` once that is set (moving the outline inside a still item
// costs no frame where nothing is drawn): a NotchShape or an OpenPanelShape
// from the properties. With shapesWindow set, the item's
// outline is also the drawn region of its NotchWindow (its bounding shape,
// and its input shape while it takes the pointer), following moves of the
// item and its ancestors (translations only). In an opaque NotchWindow the
// window's black background inside that shape already is the outline: the
// item then draws nothing, and `windowClips` tells the content above it
// that nothing outside the outline shows.
class NotchShapeItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Kind shape READ shape WRITE setShape NOTIFY shapeChanged)
  Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY shapeChanged)
  Q_PROPERTY(qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY shapeChanged)
  Q_PROPERTY(qreal panelBottomRadius READ panelBottomRadius WRITE setPanelBottomRadius NOTIFY shapeChanged)
  Q_PROPERTY(qreal barWidth READ barWidth WRITE setBarWidth NOTIFY shapeChanged)
  Q_PROPERTY(qreal barHeight READ barHeight WRITE setBarHeight NOTIFY shapeChanged)
  Q_PROPERTY(qreal outer READ outer WRITE setOuter NOTIFY shapeChanged)
  Q_PROPERTY(qreal inner READ inner WRITE setInner NOTIFY shapeChanged)
  Q_PROPERTY(QRectF outlineRect READ outlineRect WRITE setOutlineRect RESET resetOutlineRect NOTIFY shapeChanged)
  Q_PROPERTY(bool shapesWindow READ shapesWindow WRITE setShapesWindow NOTIFY shapesWindowChanged)
  Q_PROPERTY(bool windowClips READ windowClips NOTIFY windowClipsChanged)

 public:
  // Notch uses topRadius and bottomRadius; OpenPanel uses the others.
  enum Kind { Notch, OpenPanel };
  Q_ENUM(Kind)

  explicit NotchShapeItem(QQuickItem* parent = nullptr);

  Kind shape() const { return m_shape; }
  qreal topRadius() const { return m_topRadius; }
  qreal bottomRadius() const { return m_bottomRadius; }
  qreal panelBottomRadius() const { return m_panelBottomRadius; }
  qreal barWidth() const { return m_barWidth; }
  qreal barHeight() const { return m_barHeight; }
  qreal outer() const { return m_outer; }
  qreal inner() const { return m_inner; }
  // In item coordinates; the item's bounds until set.
  QRectF outlineRect() const { return m_hasOutlineRect ? m_outlineRect : boundingRect(); }
  bool shapesWindow() const { return m_shapesWindow; }
  bool windowClips() const { return m_windowClips; }

  void setShape(Kind v);
  void setTopRadius(qreal v);
  void setBottomRadius(qreal v);
  void setPanelBottomRadius(qreal v);
  void setBarWidth(qreal v);
  void setBarHeight(qreal v);
  void setOuter(qreal v);
  void setInner(qreal v);
  void setOutlineRect(const QRectF& r);
  void resetOutlineRect();
  void setShapesWindow(bool v);

  // The outline in item coordinates.
  QPainterPath outline() const;

  void paint(QPainter* painter) override;

 signals:
  void shapeChanged();
  void shapesWindowChanged();
  void windowClipsChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void setReal(qreal& member, qreal v);
  void changed();
  void scheduleRegion();
  void pushRegion();
  void watchAncestors();
  void updateWindowClips();

  Kind m_shape = OpenPanel;
  qreal m_topRadius = 0;
  qreal m_bottomRadius = 0;
  qreal m_panelBottomRadius = 0;
  qreal m_barWidth = 0;
  qreal m_barHeight = 0;
  qreal m_outer = 0;
  qreal m_inner = 0;
  QRectF m_outlineRect;
  bool m_hasOutlineRect = false;
  bool m_shapesWindow = false;
  bool m_windowClips = false;
  bool m_regionPending = false;
  QList<QMetaObject::Connection> m_ancestorWatch;  // moves of any ancestor
};

}  // namespace pebra
