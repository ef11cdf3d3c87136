#pragma once

#include <QObject>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/PointerPolicy.h"
#include "notch/NotchRootView.h"
#include "notch/surface/NotchWindow.h"
#include "shelf/NotchDropWindow.h"

class QQmlEngine;

namespace pebra {

class AppSettings;
class DragRouting;
class ScreenObserver;
class WorkQueue;

namespace platform {
class PointerMonitor;
}

// The notch's windows on the notch screen: the notch window with its root
// view, and the drop window over the closed notch. Builds both, builds them
// again when the screen configuration moves the closed notch (or on
// request: NotchHost), switches where the notch window takes the mouse,
// arms the drop window while a button is held near the notch, and keeps both
// out of screen capture when asked. Main thread only.
class NotchWindowHost : public QObject, public NotchHost {
  Q_OBJECT

 public:
  struct Parts {
    AppSettings& settings;
    DragRouting& routing;
    WorkQueue& queue;
    // The root view's managers, read at every build (the alert centre is made
    // on first use).
    std::function<NotchRootView::Models()> models;
    // Joins a new root view's requests to the pieces outside the notch.
    std::function<void(NotchRootView&)> joinRootView;
  };

  explicit NotchWindowHost(Parts parts, QObject* parent = nullptr);
  ~NotchWindowHost() override;

  // The pointer policy that decides where the closed notch is; set once,
  // before the first build.
  void setPolicy(PointerPolicy& policy) { m_policy = &policy; }

  // NotchHost
  bool hasWindow() const override { return m_window != nullptr; }
  void setIgnoresMouseEvents(bool ignores) override;
  void setupWindow() override;
  void fadeIn() override;

  // Follows the screen configuration (once); a change that moves the closed
  // notch or the notch screen builds the windows again.
  void observeScreens();
  // The drop window takes shape only while a button of `pointer` is held
  // near the notch.
  void followButtons(platform::PointerMonitor& pointer);
  // Keeps the notch, drop and settings windows out of screen capture.
  void applyCaptureHiding(bool hidden);

  NotchWindow* window() const { return m_window; }
  NotchDropWindow* dropWindow() const { return m_dropWindow; }
  ScreenObserver& screenObserver() { return *m_screens; }

 signals:
  void windowRebuilt();

 private:
  void checkScreens();
  void buildDropWindow();
  void updateDropArming(const platform::PointerMonitor& pointer);

  Parts m_parts;
  PointerPolicy* m_policy = nullptr;
  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<ScreenObserver> m_screens;
  NotchRootView* m_rootView = nullptr;  // owned by the window
  QPointer<NotchWindow> m_window;
  QPointer<NotchDropWindow> m_dropWindow;
  QList<QPointer<QWindow>> m_retiredWindows;  // deletion scheduled
};

}  // namespace pebra
