/*
 * Creates QML windows on one engine that is made at the first make() and reused afterwards. A
 * window handed to closed() is remembered in m_closing until a queued call deletes it and trims
 * the engine. release() ends everything at once and may overtake such queued calls, which
 * therefore check what is left.
 */
#include "settings/QmlWindowOwner.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

#include "core/Qml.h"

namespace pebra {

QmlWindowOwner::QmlWindowOwner() = default;

QmlWindowOwner::~QmlWindowOwner() = default;

QQuickWindow* QmlWindowOwner::make(const QString& file, const QVariantMap& properties, QSize size,
                                   const QString& title) {
  if (!m_engine) m_engine = std::make_unique<QQmlEngine>();
  QQmlComponent component(m_engine.get(), qmlFile(QStringLiteral("settings"), file));
  // Qt 6.4 crashes creating a component that failed to load.
  QObject* made = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
  auto* window = qobject_cast<QQuickWindow*>(made);
  if (!window) {
    // Covers a root object that is not a window; after a failed load this is null and deletes
    // nothing.
    delete made;
    return nullptr;
  }
  // Keeps the QML garbage collector away from the window, which is deleted explicitly in closed()
  // or release().
  QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
  window->setMinimumSize(size);
  window->setMaximumSize(size);
  window->resize(size);
  window->setTitle(title);
  window->setIcon(QIcon(QStringLiteral(":/pebra/pebra.svg")));
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window->setPosition(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
  return window;
}

void QmlWindowOwner::closed(QObject* context, QWindow* window, std::function<void()> after) {
  // The guarded pointer turns null if release() deletes the window first, so the queued delete
  // then does nothing.
  QPointer<QWindow> closing(window);
  m_closing << closing;
  QMetaObject::invokeMethod(
      context,
      [this, closing, after = std::move(after)] {
        m_closing.removeAll(closing);
        delete closing.data();
        // release() may have dropped the engine before this call runs.
        if (m_engine) {
          m_engine->collectGarbage();
          m_engine->trimComponentCache();
        }
        if (after) after();
      },
      Qt::QueuedConnection);
}

void QmlWindowOwner::release(QWindow* open) {
  delete open;
  for (const QPointer<QWindow>& closing : std::as_const(m_closing)) delete closing.data();
  m_closing.clear();
  // Windows closed before and still waiting for their deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The engine goes last, because the windows' QML content depends on it.
  m_engine.reset();
}

}  // namespace pebra
