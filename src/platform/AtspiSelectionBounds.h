#pragma once

#include <QDBusConnection>
#include <QFuture>
#include <QObject>
#include <QString>
#include <optional>

#include "platform/SelectionBounds.h"

namespace pebra::platform {

// The selection of the active window's application through the
// accessibility bus (AT-SPI): the application whose process owns
// _NET_ACTIVE_WINDOW (_NET_WM_PID), its focused element (FocusWalk), that
// element's first selection and the selection's extents on screen. Every
// call is asynchronous and bounded; the bus is joined once, off the main
// thread. Without an X11 session, a session bus, the accessibility bus or
// an answer, the result is none.
class AtspiSelectionBounds : public QObject, public SelectionBounds {
  Q_OBJECT

 public:
  static constexpr int kCallTimeoutMs = 300;

  // sessionBus: where the accessibility bus is asked for; the process's
  // session bus when none.
  explicit AtspiSelectionBounds(std::optional<QDBusConnection> sessionBus = std::nullopt, QObject* parent = nullptr);
  ~AtspiSelectionBounds() override;

  std::unique_ptr<BoundsRequest> find(std::function<void(std::optional<QRectF>)> done) override;

  // The process that owns the active window, if any.
  static std::optional<uint> activeWindowPid();

  // The accessibility bus once joined; none before (or when joining failed).
  std::optional<QDBusConnection> accessibilityBus() const;

 signals:
  void joined();

 private:
  friend class AtspiRequest;
  // Joins the accessibility bus unless that is under way or done.
  void join();

  QDBusConnection m_session;
  enum class Join { none, joining, joined, failed } m_join = Join::none;
  QString m_connectionName;
};

}  // namespace pebra::platform
