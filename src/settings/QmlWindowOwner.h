#pragma once

#include <QList>
#include <QPointer>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QQmlEngine;

namespace pebra {

// What the settings and onboarding window owners share: a QML engine kept
// for the process, fixed-size taskbar windows made from QML files of this
// folder, and the tail of a close.
class QmlWindowOwner {
 public:
  QmlWindowOwner();
  ~QmlWindowOwner();

  // A window of `file` with its initial properties: exactly `size`, titled
  // `title` (once), with the program's icon, centred on the primary screen.
  // None when the file does not load.
  QQuickWindow* make(const QString& file, const QVariantMap& properties, QSize size, const QString& title);
  // A window that has closed: on the next turn of the event loop it and its
  // content are deleted, the engine drops what it no longer needs, then
  // `after` runs (not when `context` is gone).
  void closed(QObject* context, QWindow* window, std::function<void()> after);
  // Deletes `open`, the windows still closing and the engine (at the
  // application's end).
  void release(QWindow* open);

 private:
  std::unique_ptr<QQmlEngine> m_engine;
  QList<QPointer<QWindow>> m_closing;  // closed, their tail still to run
};

}  // namespace pebra
