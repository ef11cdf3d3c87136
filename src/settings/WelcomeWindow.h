#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "settings/QmlWindowOwner.h"
#include "settings/WelcomeTour.h"

namespace pebra {

class AppSettings;
class WelcomeView;
class WorkQueue;

// Owner of the onboarding window: a fixed 600 × 590 taskbar window with a
// title bar, titled once at its creation. The onboarding counts as open
// exactly while window() is set (also while it is minimised). While it is,
// the process is a regular one (AppDelegate::regular follows windowChanged()).
class WelcomeWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 590;

  // Made on first use, kept for the process.
  static WelcomeWindow& shared();

  // Closes an open window (which counts as any close), clears the tour,
  // then opens a new window at `step` with the settings window's sources.
  void show(AppSettings& settings, WelcomeStep step);

  QQuickWindow* window() const { return m_window; }
  // The open window's content.
  WelcomeView* view() const;

  // Where the content's one-second refresh is timed (tests); the event
  // loop's timers when none.
  WorkQueue* queue = nullptr;

 signals:
  // A window was made, or a closed one's tail has run: window() tells which.
  void windowChanged();

 private:
  explicit WelcomeWindow(QObject* parent = nullptr);
  ~WelcomeWindow() override;
  // Every way of closing: "welcomeSeen" is set, the window is let go, and
  // on the next turn its content goes and the process follows whether a
  // window is still open.
  void closed();
  void releaseViews();

  QmlWindowOwner m_windows;
  QPointer<QQuickWindow> m_window;
};

}  // namespace pebra
