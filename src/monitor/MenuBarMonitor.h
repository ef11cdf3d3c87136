#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "monitor/MenuBarArt.h"
#include "monitor/MonitorPanel.h"
#include "monitor/Reading.h"
#include "platform/Screens.h"
#include "platform/StatusTray.h"

namespace pebra {

class AppSettings;
class SystemStatsManager;

// One tray item per reading chosen in menuBarReadings, its picture kept
// current as the sampling service publishes snapshots, and the reading's
// popover opened by a click on it. Every change of the settings, the tray
// and the service is handled on the next pass of the event loop, so the
// handlers see the new values. An item's picture is its graph or symbol,
// its number and the width reserved for the number, drawn as one image.
class MenuBarMonitor : public QObject {
  Q_OBJECT

 public:
  struct Environment {
    platform::StatusTray* tray = nullptr;  // platform::Tray when none (not owned)
    MonitorPanel::Environment panel;
  };

  // One shown reading.
  struct Item {
    std::unique_ptr<platform::TrayItem> tray;
    std::optional<MenuBarArt> drawn;  // the description last drawn
    QString title;                    // " 42%", or empty
    int length = 0;                   // points
    QImage at1;                       // what the tray shows, 1x and 2x
    QImage at2;
  };

  MenuBarMonitor(AppSettings& settings, SystemStatsManager& stats);
  MenuBarMonitor(AppSettings& settings, SystemStatsManager& stats, Environment env);
  ~MenuBarMonitor() override;

  // The readings that have an item, in declaration order.
  QList<Reading> shown() const;
  const Item* item(Reading r) const;
  // The popover; made on first use.
  MonitorPanel& panel();
  bool hasPanel() const { return bool(m_panel); }
  // Readings in the order their items were made.
  const QList<Reading>& madeOrder() const { return m_made; }

  // The text of the reading's label key.
  static QString label(Reading r);
  // "pebra.monitor.<raw>".
  static QString autosaveName(Reading r);

  // The rectangle a click anchors the popover at: the item's own, unless
  // the pointer is away from it (more than 2 pt sideways or 4 pt up or
  // down) or the tray does not tell it; then 40 pt across under the pointer
  // on the strip the panels reserve at the top (or else the bottom) of the
  // screen under the pointer.
  static QRectF anchor(const std::optional<QRect>& item, QPoint pointer, const QList<platform::ScreenInfo>& screens);
  // The item's image: the picture, then the title in the ink of the bar,
  // `length` points wide in all.
  static MenuBarPicture compose(const MenuBarPicture& picture, const QString& title, int length, bool dark);

  // A click on the item of a reading, the pointer at `pointer`.
  void clicked(Reading reading, QPoint pointer);

 private:
  void arrange(const QList<Reading>& readings, double interval);
  void rearrange();
  void retray();
  void draw();
  void later(void (MenuBarMonitor::*handler)());
  platform::StatusTray& tray() const;

  AppSettings& m_settings;
  SystemStatsManager& m_stats;
  Environment m_env;
  std::map<Reading, Item> m_items;
  QList<Reading> m_made;
  platform::StatusTray::Kind m_madeIn = platform::StatusTray::Kind::none;  // the tray the items are in
  std::unique_ptr<MonitorPanel> m_panel;
};

}  // namespace pebra
