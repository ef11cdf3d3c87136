#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QScreen;
class QWindow;

namespace pebra {

class WorkItem;
class WorkQueue;

// Watches the screen configuration: screens added or removed, the primary
// screen, and each screen's geometry and available geometry. A burst of
// changes leads to one check, 0.4 s after the last of them.
class ScreenObserver : public QObject {
  Q_OBJECT

 public:
  static constexpr double kDebounce = 0.4;

  ScreenObserver(WorkQueue& queue, std::function<void()> check, QObject* parent = nullptr);
  ~ScreenObserver() override;

  // Follows the application's screens (once).
  void start();
  // One change of the screen configuration.
  void screenParametersChanged();
  bool hasPendingCheck() const { return bool(m_work); }

 private:
  void watch(QScreen* screen);

  WorkQueue& m_queue;
  std::function<void()> m_check;
  std::unique_ptr<WorkItem> m_work;
  bool m_started = false;
};

// Follows the menus the program opens (the panel's context menu and its
// submenu, NotchRootViewPopup windows): `began` when the first of them is
// shown, `ended` when the last of them is gone.
class MenuTracker : public QObject {
  Q_OBJECT

 public:
  MenuTracker(std::function<void()> began, std::function<void()> ended, QObject* parent = nullptr);
  ~MenuTracker() override;

  // Starts watching every window's showing and hiding (once).
  void start();
  bool tracking() const { return !m_shown.isEmpty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shown(QWindow* menu);
  void gone(QWindow* menu);

  std::function<void()> m_began;
  std::function<void()> m_ended;
  QSet<QWindow*> m_shown;
  bool m_started = false;
};

}  // namespace pebra
