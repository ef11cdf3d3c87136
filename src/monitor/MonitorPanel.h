#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "monitor/Reading.h"
#include "notch/surface/ClickThroughHostingView.h"
#include "platform/Screens.h"

class QQmlEngine;

namespace pebra {

class AppSettings;
class SystemStatsManager;

namespace platform {
class PointerMonitor;
class StatusTray;
}  // namespace platform

// The popover of a menu-bar item: the reading's narrow detail page, the
// desktop's system tools and the settings button, in a frameless window
// above the others that never takes the focus. Opening and closing, where
// it goes, the presses that close it, the guard against reopening it at
// once and the sampling service's `panelOpen` live here; QML
// (MonitorPanelView) draws. Coordinates are Qt's global ones (y down).
class MonitorPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the menu-bar monitor")
  Q_PROPERTY(QVariantList tools READ toolList NOTIFY toolsChanged)

 public:
  static constexpr double kReopenGuard = 0.25;  // seconds
  static constexpr qreal kWidth = 290;
  static constexpr qreal kRadius = 18;
  static constexpr qreal kInset = 8;  // from the screen's edges
  static constexpr qreal kGap = 5;    // from the anchor

  // What a test replaces; the defaults are the process's own.
  struct Environment {
    std::function<double()> now;  // seconds on a steady clock; the monotonic clock when none
    // The presses that close the popover; none closes it then. Asked at
    // each opening.
    std::function<platform::PointerMonitor*()> pointer;
    platform::StatusTray* tray = nullptr;  // platform::Tray when none (its own icons keep it open)
    // Opens the settings window on the menu-bar tab; the settings window
    // controller's when none.
    std::function<void()> showSettings;
  };

  // One tool of the launch row: the desktop entry found for it.
  struct Tool {
    QString id;    // desktop entry id
    QString name;  // its Name
    bool operator==(const Tool&) const = default;
  };

  struct Closed {
    Reading reading;
    double at;
  };

  MonitorPanel(AppSettings& settings, SystemStatsManager& stats);
  MonitorPanel(AppSettings& settings, SystemStatsManager& stats, Environment env);
  ~MonitorPanel() override;

  // Opens the popover of `reading` at `anchor`, or closes it.
  void toggle(Reading reading, const QRectF& anchor);
  void close();

  std::optional<Reading> shown() const { return m_shown; }
  const std::optional<Closed>& closed() const { return m_closed; }
  ClickThroughHostingView* window() const { return m_window; }

  // Where a popover of `size` goes for an anchor: 8 pt inside the visible
  // part of the first screen the anchor meets (else the first screen), 5 pt
  // below the anchor, or above it when the anchor lies in the screen's
  // lower half.
  static QRectF place(QSizeF size, const QRectF& anchor, const QList<platform::ScreenInfo>& screens);

  // The launch row: per tool the first desktop entry found.
  static QList<Tool> findTools();
  // Candidates per tool: activity monitor, logs, terminal, system information.
  static const QList<QStringList>& toolCandidates();
  // The row of the open popover (or the last one).
  const QList<Tool>& tools() const { return m_tools; }
  QVariantList toolList() const;

  // Closes the popover, then opens the settings window on its menu-bar tab.
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void launch(const QString& id);

 signals:
  void toolsChanged();
  void shownChanged();

 private:
  double now() const;
  void pressed();
  QQmlEngine& engine();

  AppSettings& m_settings;
  SystemStatsManager& m_stats;
  Environment m_env;
  QPointer<ClickThroughHostingView> m_window;
  std::optional<Reading> m_shown;
  std::optional<Closed> m_closed;
  QRectF m_anchor;        // of the open popover
  double m_openedAt = 0;  // when it opened
  QList<QMetaObject::Connection> m_monitors;
  QList<Tool> m_tools;
  std::unique_ptr<QQmlEngine> m_engine;
};

}  // namespace pebra
