/*
 * Supplies the menu bar page with its table of readings, its option lists and the outcome of
 * switching one reading. The functions keep no selection: the caller passes the current one in and
 * stores what comes back. Raw strings are turned into readings first, so the typed toggled alone
 * decides membership and order.
 */
#include "settings/MenuBarOptions.h"

#include <QVariantMap>

#include "core/Format.h"
#include "core/Localization.h"
#include "monitor/Reading.h"
#include "notch/blocks/PanelBlocks.h"
#include "settings/SettingsForm.h"

namespace pebra {

const QList<MenuBarOptions::Row>& MenuBarOptions::rows() {
  // Built once, so it holds title keys instead of translated text; rowList looks them up on each
  // call.
  static const QList<Row> rows{
      {Reading::cpu, QStringLiteral("cpu"), QStringLiteral("part.cpu")},
      {Reading::gpu, QStringLiteral("display"), QStringLiteral("sys.gpu")},
      {Reading::memory, QStringLiteral("memorychip"), QStringLiteral("widget.system.memory")},
      {Reading::temp, QStringLiteral("thermometer.medium"), QStringLiteral("sys.heat")},
      {Reading::fans, QStringLiteral("fanblades"), QStringLiteral("sys.fans")},
      {Reading::network, QStringLiteral("network"), QStringLiteral("sys.network")},
      {Reading::storage, QStringLiteral("internaldrive"), QStringLiteral("sys.storage")},
      {Reading::battery, QStringLiteral("battery.100"), QStringLiteral("widget.system.battery")},
  };
  return rows;
}

QColor MenuBarOptions::color(Reading r) { return reading::color(r); }

QVariantList MenuBarOptions::rowList() {
  QVariantList out;
  for (const Row& r : rows())
    out << QVariantMap{{QStringLiteral("id"), enumName::rawValue(r.reading)},
                       {QStringLiteral("icon"), r.icon},
                       {QStringLiteral("title"), L(r.titleKey)},
                       {QStringLiteral("color"), color(r.reading)}};
  return out;
}

QList<Reading> MenuBarOptions::toggled(const QList<Reading>& current, Reading reading, bool on) {
  QList<Reading> out;
  // Walking the enum rather than current fixes the order and collapses duplicates. With {fans,
  // cpu, fans} and cpu switched off, the result is {fans}.
  for (Reading x : enumName::allCases<Reading>())
    if (x == reading ? on : current.contains(x)) out << x;
  return out;
}

QStringList MenuBarOptions::toggled(const QStringList& current, const QString& reading, bool on) {
  QList<Reading> readings;
  // Unknown raw values are skipped here, so a successful switch also drops them from the result,
  // while the early return below keeps them.
  for (const QString& raw : current)
    if (const auto r = enumName::fromRaw<Reading>(raw)) readings << *r;
  const auto r = enumName::fromRaw<Reading>(reading);
  if (!r) return current;
  QStringList out;
  for (Reading x : toggled(readings, *r, on)) out << enumName::rawValue(x);
  return out;
}

QVariantList MenuBarOptions::intervalOptions() {
  QVariantList out;
  // The value is stored as a double, so 2 becomes 2.0.
  for (int s : {1, 2, 5}) out << SettingsForm::option(format(L(QStringLiteral("menuBar.seconds")), {s}), double(s));
  return out;
}

QVariantList MenuBarOptions::cpuBarsOptions() {
  return {SettingsForm::option(L(QStringLiteral("menuBar.cpuBars.cores")), true),
          SettingsForm::option(L(QStringLiteral("menuBar.cpuBars.time")), false)};
}

}  // namespace pebra
