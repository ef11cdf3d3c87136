/*
 * Turns Qt events into callbacks: bursts of screen changes become one delayed check, and popup
 * menus showing and hiding become a began and ended pair. Neither class reacts to Qt until start()
 * finds an application object; a start() made too early leaves m_started false, so it can be
 * repeated.
 */
#include "app/SystemObservers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "app/PointerPolicy.h"
#include "notch/NotchRootViewPopup.h"

namespace pebra {

ScreenObserver::ScreenObserver(WorkQueue& queue, std::function<void()> check, QObject* parent)
    : QObject(parent), m_queue(queue), m_check(std::move(check)) {}

ScreenObserver::~ScreenObserver() = default;

void ScreenObserver::start() {
  if (m_started || !qGuiApp) return;
  m_started = true;
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    watch(screen);
    screenParametersChanged();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenObserver::screenParametersChanged);
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenObserver::screenParametersChanged);
  // Screens already present raise no screenAdded, so they are watched here.
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
}

void ScreenObserver::watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, &ScreenObserver::screenParametersChanged);
  connect(screen, &QScreen::availableGeometryChanged, this, &ScreenObserver::screenParametersChanged);
}

void ScreenObserver::screenParametersChanged() {
  // Each change restarts the wait: changes at 0, 0.3 and 0.6 s lead to one check at 1.0 s.
  m_work.reset();
  m_work = m_queue.after(kDebounce, [this] {
    m_work.reset();
    if (m_check) m_check();
  });
}

MenuTracker::MenuTracker(std::function<void()> began, std::function<void()> ended, QObject* parent)
    : QObject(parent), m_began(std::move(began)), m_ended(std::move(ended)) {}

MenuTracker::~MenuTracker() {
  if (m_started && qGuiApp) qGuiApp->removeEventFilter(this);
}

void MenuTracker::start() {
  if (m_started || !qGuiApp) return;
  m_started = true;
  qGuiApp->installEventFilter(this);
}

bool MenuTracker::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A filter on the application sees the events of other objects too, so the cheap type test comes
  // before the cast. Returning false lets the event go on to its receiver.
  if (type != QEvent::Show && type != QEvent::Hide) return false;
  if (auto* menu = qobject_cast<NotchRootViewPopup*>(watched)) {
    if (type == QEvent::Show)
      shown(menu);
    else
      gone(menu);
  }
  return false;
}

void MenuTracker::shown(QWindow* menu) {
  if (m_shown.contains(menu)) return;
  const bool first = m_shown.isEmpty();
  m_shown.insert(menu);
  // A menu destroyed while shown ends its tracking too.
  connect(menu, &QObject::destroyed, this, [this, menu] { gone(menu); });
  if (first && m_began) m_began();
}

void MenuTracker::gone(QWindow* menu) {
  // A menu hidden and later destroyed counts once. The disconnect keeps a menu that is shown
  // repeatedly from gathering connections.
  if (!m_shown.remove(menu)) return;
  disconnect(menu, &QObject::destroyed, this, nullptr);
  if (m_shown.isEmpty() && m_ended) m_ended();
}

}  // namespace pebra
