/*
 * Keeps one item stretched over a Quick window and offers each window event to FileDrag before Qt
 * Quick handles it. load() builds an item and passes it to setRootItem(), which owns it until it
 * is replaced, taken back or destroyed with the window.
 */
#include "notch/surface/ClickThroughHostingView.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include "notch/surface/FileDrag.h"
#include "platform/X11WindowShaper.h"

namespace pebra {

ClickThroughHostingView::ClickThroughHostingView(QWindow* parent) : QQuickWindow(parent) {
  connect(this, &QWindow::widthChanged, this, &ClickThroughHostingView::fitRoot);
  connect(this, &QWindow::heightChanged, this, &ClickThroughHostingView::fitRoot);
}

ClickThroughHostingView::~ClickThroughHostingView() { delete m_root.data(); }

void ClickThroughHostingView::setRootItem(QQuickItem* item) {
  // Without this check, setting the current item again would delete it and then use it.
  if (item == m_root) return;
  delete m_root.data();
  m_root = item;
  if (!item) return;
  item->setParent(this);
  // The QObject parent settles ownership; the visual parent is what puts the item in the scene.
  item->setParentItem(contentItem());
  fitRoot();
}

bool ClickThroughHostingView::load(QQmlEngine& engine, const QUrl& url, const QVariantMap& initialProperties) {
  QQmlComponent component(&engine, url);
  if (!component.isReady()) return false;
  QObject* object = component.createWithInitialProperties(initialProperties);
  auto* item = qobject_cast<QQuickItem*>(object);
  if (!item) {
    delete object;
    return false;
  }
  setRootItem(item);
  return true;
}

QQuickItem* ClickThroughHostingView::takeRootItem() {
  QQuickItem* item = m_root;
  m_root = nullptr;
  if (item) {
    item->setParentItem(nullptr);
    item->setParent(nullptr);
  }
  return item;
}

bool ClickThroughHostingView::seeThroughWhenComposited() {
  if (!platform::WindowShaping::get().compositing()) {
    setColor(Qt::black);
    return false;
  }
  QSurfaceFormat format = requestedFormat();
  // The surface format is read when the platform window is created, so alpha asked for later has
  // no effect.
  format.setAlphaBufferSize(8);
  setFormat(format);
  setColor(Qt::transparent);
  return true;
}

void ClickThroughHostingView::fitRoot() {
  if (m_root) m_root->setSize(size());
}

bool ClickThroughHostingView::event(QEvent* e) {
  // onDragEnter carries no point, so the entry position is reported as a first move.
  const FileDrag drag{[this](const QList<QUrl>& urls, QPointF at) {
                        if (onDragEnter) onDragEnter(urls);
                        if (onDragMove) onDragMove(at);
                      },
                      onDragMove, onDragExit, onFileDropAt};
  return drag.handle(e) || QQuickWindow::event(e);
}

}  // namespace pebra
