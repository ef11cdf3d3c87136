#pragma once

#include <xcb/xcb.h>

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <memory>
#include <optional>

#include "platform/Facility.h"

class QSocketNotifier;

namespace pebra::platform {

// A top-level window of another application (an X window id).
using WindowRef = quint32;

// Moving and sizing other applications' windows. Rectangles and points are in
// Qt's global coordinates (origin at the top left of the virtual desktop, y
// downwards); a window's frame is its outer frame, decorations included.
class WindowSystem : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~WindowSystem() override = default;

  // This process may move other windows (an X11 session).
  virtual bool trusted() const = 0;
  // The window that has the focus, unless it is this process's own, a
  // desktop or a dock.
  virtual std::optional<WindowRef> focusedWindow() = 0;
  // The topmost shown window of the current workspace whose frame contains
  // the point; this process's windows, desktops and docks do not count.
  virtual std::optional<WindowRef> windowAt(const QPointF& point) = 0;
  virtual std::optional<QRectF> frame(WindowRef window) = 0;
  // Requests; the window manager carries them out later.
  virtual void setPosition(WindowRef window, const QPointF& topLeft) = 0;
  virtual void setSize(WindowRef window, const QSizeF& size) = 0;
  virtual bool isFullScreen(WindowRef window) = 0;
  // Takes a maximized window out of that state (window managers ignore
  // moves of maximized windows); a full-screen window is left as it is.
  virtual void leaveMaximized(WindowRef window) = 0;
  // Between these two calls the window's changes are followed, so that
  // waitForChange() can see them.
  virtual void beginChanges(WindowRef window) = 0;
  virtual void endChanges(WindowRef window) = 0;
  // Blocks until the window has changed since the last wait and the changes
  // have come to rest, or for at most ms.
  virtual void waitForChange(WindowRef window, int ms) = 0;
  // While watched, a window's end is reported by windowDestroyed(); a
  // window that is gone already is reported at once.
  virtual void watch(WindowRef window, bool on) = 0;
  // The pointer's position.
  virtual QPointF pointer() = 0;

 signals:
  // As soon as the end is seen, which may be inside another call. Events
  // and replies keep the server's order, so the report comes before
  // anything read of a new window that got the same id.
  void windowDestroyed(WindowRef window);
};

// EWMH over an xcb connection of its own, so that waiting for a window's
// ConfigureNotify does not run Qt's event loop. Without a window manager
// windows are configured directly.
class X11WindowSystem : public WindowSystem {
  Q_OBJECT

 public:
  // display: as in DISPLAY; none for DISPLAY itself.
  explicit X11WindowSystem(const char* display = nullptr);
  ~X11WindowSystem() override;

  bool trusted() const override;
  std::optional<WindowRef> focusedWindow() override;
  std::optional<WindowRef> windowAt(const QPointF& point) override;
  std::optional<QRectF> frame(WindowRef window) override;
  void setPosition(WindowRef window, const QPointF& topLeft) override;
  void setSize(WindowRef window, const QSizeF& size) override;
  bool isFullScreen(WindowRef window) override;
  void leaveMaximized(WindowRef window) override;
  void beginChanges(WindowRef window) override;
  void endChanges(WindowRef window) override;
  void waitForChange(WindowRef window, int ms) override;
  void watch(WindowRef window, bool on) override;
  QPointF pointer() override;

 private:
  struct Ewmh;
  // Left, right, top and bottom: how far the outer frame reaches beyond the
  // client window (decorations and border less client-side shadows).
  struct Extents {
    qint64 left = 0, right = 0, top = 0, bottom = 0;
    qint64 gtkLeft = 0, gtkTop = 0;
  };
  struct Geometry {
    QRect client;  // in root coordinates
    Extents extents;
  };
  std::optional<Geometry> geometry(WindowRef window);
  QList<xcb_atom_t> atoms(xcb_get_property_cookie_t cookie, bool windowType);
  QList<xcb_atom_t> states(WindowRef window);
  bool eligible(WindowRef window);
  bool managed();
  void configure(WindowRef window, std::optional<QPoint> position, std::optional<QSize> clientSize);
  void updateSelection(WindowRef window);
  void handle(xcb_generic_event_t* ev);
  // Handles the events that have arrived (from the socket as well when
  // fromSocket).
  void readEvents(bool fromSocket);
  struct Drain;

  xcb_connection_t* m_c = nullptr;
  int m_screen = 0;
  xcb_window_t m_root = 0;
  std::unique_ptr<Ewmh> m_ewmh;
  xcb_atom_t m_gtkFrameExtents = XCB_ATOM_NONE;
  std::unique_ptr<QSocketNotifier> m_notifier;
  QSet<WindowRef> m_watched;
  QHash<WindowRef, int> m_changing;  // nested beginChanges() per window
  QSet<WindowRef> m_selected;        // StructureNotify selected
  QSet<WindowRef> m_changed;         // a ConfigureNotify not yet waited for
};

using Windows = Facility<WindowSystem, X11WindowSystem>;

}  // namespace pebra::platform
