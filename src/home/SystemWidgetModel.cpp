/*
 * Turns the sampling service's figures into display rows. update() gathers the inputs and hands
 * them to rowsOf(), which depends only on its arguments, the colours and the current language. It
 * runs on the base class's samples and also on a language change, since the labels are translated.
 */
#include "home/SystemWidgetModel.h"

#include <QVariantMap>

#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "monitor/SystemStatsManager.h"
#include "notch/blocks/PanelBlocks.h"

namespace pebra {

SystemWidgetModel::SystemWidgetModel(QObject* parent) : StatsWidgetModel(parent) {
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &SystemWidgetModel::update);
  // Fills the rows before a service is set. The base constructor has finished by now, so the
  // virtual call reaches this class's update().
  update();
}

QList<SystemWidgetModel::Row> SystemWidgetModel::rowsOf(double cpu, double memory, std::optional<double> battery) {
  // The limits are strict: a processor at 0.93 takes the warning colour, one at exactly 0.9 keeps
  // its own, and so does a battery at exactly 0.2.
  auto row = [](QString id, QString label, double fraction, bool critical, QColor own) {
    return Row{std::move(id), std::move(label), fraction, critical ? Meter::warning() : own,
               SystemFormat::percent(fraction)};
  };
  QList<Row> rows{row(QStringLiteral("cpu"), QStringLiteral("CPU"), cpu, cpu > 0.9, Meter::cpu()),
                  row(QStringLiteral("memory"), L(QStringLiteral("widget.system.memory")), memory, memory > 0.9,
                      Meter::memory())};
  if (battery) {
    rows << row(QStringLiteral("battery"), L(QStringLiteral("widget.system.battery")), *battery, *battery < 0.2,
                Meter::battery());
  } else {
    // Built without the helper, which would print the 0 fraction as a percentage instead of "--".
    rows << Row{QStringLiteral("battery"), L(QStringLiteral("widget.system.battery")), 0, Meter::battery(),
                QStringLiteral("--")};
  }
  return rows;
}

void SystemWidgetModel::update() {
  QList<Row> rows;
  // The snapshot only tells whether there is a battery; its fraction comes from battery().
  if (service()) {
    const SystemSnapshot& now = service()->now();
    rows = rowsOf(now.cpu, service()->memory().fraction,
                  now.battery ? std::optional(service()->battery().fraction) : std::nullopt);
  } else {
    rows = rowsOf(0, 0, std::nullopt);
  }
  // Row equality includes the label, so a language change is announced even when the figures stay
  // the same.
  if (rows == m_rows) return;
  m_rows = rows;
  emit changed();
}

QVariantList SystemWidgetModel::rowList() const {
  QVariantList out;
  for (const Row& r : m_rows)
    out.append(QVariantMap{{"id", r.id}, {"label", r.label}, {"fraction", r.fraction}, {"color", r.color},
                           {"percent", r.percent}});
  return out;
}

}  // namespace pebra
