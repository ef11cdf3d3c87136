#pragma once

#include <QList>
#include <QPointF>
#include <QUrl>
#include <functional>

class QEvent;
class QMimeData;

namespace pebra {

// What a window does with drags of local files; points are window-local.
struct FileDrag {
  std::function<void(const QList<QUrl>&, QPointF)> enter;  // files entered
  std::function<void(QPointF)> move;                       // the drag moved
  std::function<void()> exit;                              // the drag left
  std::function<void(const QList<QUrl>&, QPointF)> drop;   // files dropped

  // The file URLs a drag carries; any other URL is left out.
  static QList<QUrl> fileUrls(const QMimeData* mime);

  // A window's drag-and-drop event: a drag of files is taken as a copy and
  // reported, one without files refused (it reaches only `exit` when it
  // leaves). False for an event of another kind.
  bool handle(QEvent* e) const;
};

}  // namespace pebra
