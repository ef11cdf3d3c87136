/*
 * A Quick window that hosts one root item, keeps it at the window's size and turns file drags over
 * the window into callbacks. The root arrives through setRootItem, directly or from load, and the
 * window then owns it until it is replaced, taken back with takeRootItem or destroyed with the
 * window. Drag events are handled in event itself and do not reach the items in the scene.
 */
#include "notch/ClickThroughHostingView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>

namespace pebra {

ClickThroughHostingView::ClickThroughHostingView(QWindow* parent) : QQuickWindow(parent) {
  connect(this, &QWindow::widthChanged, this, &ClickThroughHostingView::fitRoot);
  connect(this, &QWindow::heightChanged, this, &ClickThroughHostingView::fitRoot);
}

ClickThroughHostingView::~ClickThroughHostingView() { delete m_root.data(); }

// Takes ownership and deletes the previous root, so pointers to that one become invalid.
void ClickThroughHostingView::setRootItem(QQuickItem* item) {
  if (item == m_root) return;
  delete m_root.data();
  m_root = item;
  if (!item) return;
  // The QObject parent settles ownership; the parent item below is what puts the item in the
  // scene.
  item->setParent(this);
  item->setParentItem(contentItem());
  fitRoot();
}

bool ClickThroughHostingView::load(QQmlEngine& engine, const QUrl& url, const QVariantMap& initialProperties) {
  QQmlComponent component(&engine, url);
  // A component that has errors or is still loading fails here, and the present root stays in
  // place.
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
  // Cleared first so that neither fitRoot nor the destructor touches the item again; the caller
  // owns it from here on.
  m_root = nullptr;
  if (item) {
    item->setParentItem(nullptr);
    item->setParent(nullptr);
  }
  return item;
}

void ClickThroughHostingView::fitRoot() {
  if (m_root) m_root->setSize(size());
}

QList<QUrl> ClickThroughHostingView::fileUrls(const QMimeData* mime) {
  QList<QUrl> out;
  if (!mime || !mime->hasUrls()) return out;
  for (const QUrl& u : mime->urls())
    if (u.isLocalFile()) out.append(u);
  return out;
}

bool ClickThroughHostingView::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::DragEnter: {
      auto* ev = static_cast<QDragEnterEvent*>(e);
      const QList<QUrl> urls = fileUrls(ev->mimeData());
      if (urls.isEmpty()) {
        // A drag without local files is refused but still reported as handled, which keeps it from
        // the base class.
        ev->ignore();
        return true;
      }
      if (onDragEnter) onDragEnter(urls);
      // The entry point is also sent as a move, so the receiver has a position before the first
      // DragMove.
      if (onDragMove) onDragMove(ev->position());
      ev->setDropAction(Qt::CopyAction);
      ev->accept();
      return true;
    }
    case QEvent::DragMove: {
      auto* ev = static_cast<QDragMoveEvent*>(e);
      if (fileUrls(ev->mimeData()).isEmpty()) {
        ev->ignore();
        return true;
      }
      if (onDragMove) onDragMove(ev->position());
      ev->setDropAction(Qt::CopyAction);
      ev->accept();
      return true;
    }
    case QEvent::DragLeave:
      if (onDragExit) onDragExit();
      e->accept();
      return true;
    case QEvent::Drop: {
      auto* ev = static_cast<QDropEvent*>(e);
      const QList<QUrl> urls = fileUrls(ev->mimeData());
      if (urls.isEmpty()) {
        ev->ignore();
        return true;
      }
      if (onFileDropAt) onFileDropAt(urls, ev->position());
      // Reporting a copy tells the drag source to keep its files.
      ev->setDropAction(Qt::CopyAction);
      ev->accept();
      return true;
    }
    default:
      return QQuickWindow::event(e);
  }
}

}  // namespace pebra
