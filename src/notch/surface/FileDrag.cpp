/*
 * Sorts a window's drag events into four optional callbacks, answering the drag source on the way.
 */
#include "notch/surface/FileDrag.h"

#include <QDropEvent>
#include <QMimeData>

namespace pebra {

QList<QUrl> FileDrag::fileUrls(const QMimeData* mime) {
  QList<QUrl> out;
  if (!mime || !mime->hasUrls()) return out;
  // A drag of one local file and one web link yields just the file.
  for (const QUrl& u : mime->urls())
    if (u.isLocalFile()) out.append(u);
  return out;
}

bool FileDrag::handle(QEvent* e) const {
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      // Enter and move events derive from QDropEvent, so one cast serves all three.
      auto* ev = static_cast<QDropEvent*>(e);
      const QList<QUrl> urls = fileUrls(ev->mimeData());
      if (urls.isEmpty()) {
        // Refused, yet reported as handled, so the caller doesn't pass it on.
        ev->ignore();
        return true;
      }
      if (e->type() == QEvent::DragEnter) {
        if (enter) enter(urls, ev->position());
      } else if (e->type() == QEvent::Drop) {
        if (drop) drop(urls, ev->position());
      } else if (move) {
        move(ev->position());
      }
      // Forcing a copy keeps the source from treating the drop as a move and removing its files.
      ev->setDropAction(Qt::CopyAction);
      ev->accept();
      return true;
    }
    case QEvent::DragLeave:
      if (exit) exit();
      e->accept();
      return true;
    default:
      return false;
  }
}

}  // namespace pebra
