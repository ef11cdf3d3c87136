#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/DragRouting.h"
#include "home/HomeWidget.h"

namespace pebra {

class AppSettings;
class NotchAlertCenter;
class NotchController;
class NotchWindowHost;
class PointerPolicy;
class PomodoroManager;
class QuickTimer;
class Reminders;
class SamplingNeeds;
class SystemHUDManager;
class WorkItem;
class WorkQueue;

// The subscriptions that join the long-lived managers to one another while
// the program runs; they end with this object. Main thread only.
class Subscriptions : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    NotchController& controller;
    AppSettings& settings;
    PomodoroManager& pomodoro;
    SystemHUDManager& hud;
    PointerPolicy& policy;
    DragRouting& routing;
    NotchWindowHost& windows;
    WorkQueue& queue;
    SamplingNeeds* stats = nullptr;  // none without a system monitor
    // Made on first use.
    std::function<NotchAlertCenter&()> alerts;
    std::function<Reminders&()> reminders;
    std::function<QuickTimer&()> timer;
    TourGestures tour;
  };

  static constexpr double kBackToStart = 20;

  explicit Subscriptions(Parts parts, QObject* parent = nullptr);
  ~Subscriptions() override;

  // A reminder alert on show (with no indicator up) decides where the window
  // takes the mouse.
  void followPresence();
  // Opening the panel while a finished countdown rings stops the bell and
  // hides its alert; closing it stops the bell and ends the ringing.
  void followRinging();
  // The rest, in order; `step` is told the name of each.
  void install(const std::function<void(const QString&)>& step);

  bool hasBackToStart() const { return bool(m_backToStart); }

  // Whether the open panel shows readings that want detailed sampling: the
  // system page, or the home page with a system or network widget on its
  // visible board.
  static bool wantsDetailedSampling(bool isOpen, const QString& activeView, const QList<HomeWidget>& widgets,
                                    int homeRows);

 private:
  void returnToStartLater(bool isOpen);

  Parts m_parts;
  std::unique_ptr<WorkItem> m_backToStart;
};

}  // namespace pebra
