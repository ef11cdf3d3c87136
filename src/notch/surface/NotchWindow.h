#pragma once

#include <QPointer>
#include <QRegion>
#include <QtQml/qqmlregistration.h>

#include "notch/surface/ClickThroughHostingView.h"
#include "platform/Screens.h"

namespace pebra {

// The window everything the notch shows is drawn in: frameless, above
// normal windows and panels, on every workspace, out of the taskbar, pager
// and window cycle, covering the full width and the top 520 points of its
// screen for its whole life. It does not take focus when shown; it takes
// keyboard focus while one of its text fields has the item focus.
//
// X shows only the drawn region (the bounding shape), so outside it the
// windows below stay visible, with or without a compositor. The window
// takes the pointer only inside the drawn region, and nowhere while it
// ignores mouse events (the input shape); it starts click-through.
class NotchWindow : public ClickThroughHostingView {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notch window is made in C++")
  Q_PROPERTY(bool ignoresMouseEvents READ ignoresMouseEvents WRITE setIgnoresMouseEvents NOTIFY
                 ignoresMouseEventsChanged)
  Q_PROPERTY(QRectF closedNotchRect READ closedNotchRect CONSTANT)
  Q_PROPERTY(bool translucent READ translucent CONSTANT)

 public:
  // Not shown; the caller shows it. The screen's Qt screen, when it has
  // one, becomes the window's screen.
  explicit NotchWindow(const platform::ScreenInfo& screen, QQuickItem* rootItem = nullptr);
  ~NotchWindow() override;

  ClickThroughHostingView* clickHost() { return this; }
  const platform::ScreenInfo& notchScreen() const { return m_screen; }

  // Window-local, device-independent pixels. Sets the bounding shape and,
  // while the window takes the pointer, the input shape.
  void setDrawnRegion(const QRegion& region);
  QRegion drawnRegion() const { return m_drawn; }

  bool ignoresMouseEvents() const { return m_ignoresMouse; }
  void setIgnoresMouseEvents(bool ignores);

  // The closed notch of the window's screen, window-local.
  QRectF closedNotchRect() const { return m_closedLocal; }
  // A compositor runs: the window is transparent outside what is drawn, and
  // the bounding shape keeps a pixel around the drawn region for soft edges.
  bool translucent() const { return m_translucent; }

 signals:
  void ignoresMouseEventsChanged();

 protected:
  void showEvent(QShowEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;

 private:
  // Sets the shapes that changed since they were last set, or both again.
  void applyShapes(bool again = false);
  void applyInputShape(bool again = false);
  void takeFocusFor(QQuickItem* item);
  void setAcceptsFocus(bool accepts);

  platform::ScreenInfo m_screen;
  QRectF m_closedLocal;
  QRegion m_drawn;
  QRegion m_bounding, m_input;  // as last set
  bool m_boundingSet = false, m_inputSet = false;
  bool m_ignoresMouse = true;
  bool m_translucent = false;
  bool m_reshapeOnExpose = false;
  bool m_exposed = false;
  QPointer<QQuickItem> m_patches;  // see RepaintPatches
  QMetaObject::Connection m_focusWatch[2];
};

}  // namespace pebra
