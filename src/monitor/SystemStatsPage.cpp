/*
 * Turns a list of part ids and the latest system snapshot into the lists and maps that a QML grid,
 * its cells and its chip row read. The free functions hold the rules: ids become readings, their
 * count sets the grid's shape, and a reading with a snapshot gives one cell. The page object
 * stores the inputs and builds these values anew on each read, so a setter stores its value and
 * emits the signals of what depends on it. Sampling is started once a manager is set and the page
 * is active, whichever comes first.
 */
#include "monitor/SystemStatsPage.h"

#include <algorithm>

#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "monitor/ReadingDetail.h"
#include "monitor/SystemStatsManager.h"
#include "notch/blocks/PanelBlocks.h"

namespace pebra::statsPage {

// A repeated id is kept: it takes two grid slots, while cellMap, keyed by id, holds one entry for
// both.
QList<Reading> readings(const QStringList& parts) {
  QList<Reading> out;
  for (const QString& id : parts)
    if (const auto r = enumName::fromRaw<Reading>(id)) out << *r;
  return out;
}

// Four cells form two rows of two rather than three and a lone one. The result is at least 1,
// which rows needs as its loop step.
int columns(int n) {
  if (n >= 7) return 4;
  if (n == 4) return 2;
  if (n <= 0) return 1;
  return std::min(n, 3);
}

QList<QList<int>> rows(int n) {
  QList<QList<int>> out;
  const int c = columns(n);
  for (int start = 0; start < n; start += c) {
    QList<int> row;
    // Runs the full width even past n, so the last row is padded: n = 7 gives c = 4 and rows 0–3
    // and 4–7, where 7 is an empty slot.
    for (int i = start; i < start + c; ++i) row << i;
    out << row;
  }
  return out;
}

QString symbol(Reading r) {
  switch (r) {
    case Reading::cpu: return QStringLiteral("cpu");
    case Reading::gpu: return QStringLiteral("display");
    case Reading::memory: return QStringLiteral("memorychip");
    case Reading::temp: return QStringLiteral("thermometer.medium");
    case Reading::fans: return QStringLiteral("fanblades");
    case Reading::network: return QStringLiteral("network");
    case Reading::storage: return QStringLiteral("internaldrive");
    case Reading::battery: return QStringLiteral("battery.100");
  }
  return {};
}

Cell cell(Reading r, const SystemSnapshot& s) {
  Cell c;
  c.id = enumName::rawValue(r);
  c.symbol = symbol(r);
  c.title = readingDetail::title(r);
  // Network has two rates and no single value, so it returns early and leaves value, detail,
  // fraction and barColor at their defaults.
  if (r == Reading::network) {
    c.speeds = true;
    c.down = SystemFormat::speed(s.down);
    c.up = SystemFormat::speed(s.up);
    c.downColor = reading::color(Reading::network);
    c.upColor = Meter::pink();
    return c;
  }
  c.value = reading::value(r, s);
  c.detail = reading::detail(r, s);
  c.fraction = reading::fraction(r, s);
  c.barColor = reading::warns(r, s) ? Meter::warning() : reading::color(r);
  return c;
}

}  // namespace pebra::statsPage

namespace pebra {

SystemStatsPage::SystemStatsPage(QObject* parent) : QObject(parent) {
  // The cells' and chips' texts follow the interface language.
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    emit cellsChanged();
    emit chipsChanged();
  });
}

SystemStatsManager* SystemStatsPage::stats() const { return m_stats; }

void SystemStatsPage::setStats(SystemStatsManager* s) {
  if (s == m_stats) return;
  // Dropping the old connection first keeps a replaced manager from refreshing the cells. Before
  // the first manager the handle is empty and this does nothing.
  disconnect(m_published);
  m_stats = s;
  if (s) m_published = connect(s, &SystemStatsManager::nowChanged, this, &SystemStatsPage::cellsChanged);
  // Covers a manager that arrives after the page became active; setActive covers the opposite
  // order.
  if (m_active && s) s->start();
  emit statsChanged();
  emit cellsChanged();
}

void SystemStatsPage::setParts(const QStringList& p) {
  if (p == m_parts) return;
  m_parts = p;
  // The rows, columns and reading ids all notify through partsChanged; cells and chips have their
  // own signals and need them here too.
  emit partsChanged();
  emit cellsChanged();
  emit chipsChanged();
}

void SystemStatsPage::setEditing(bool e) {
  if (e == m_editing) return;
  m_editing = e;
  emit editingChanged();
}

void SystemStatsPage::setActive(bool a) {
  if (a == m_active) return;
  m_active = a;
  // Going inactive changes only the flag; the manager is not stopped here.
  if (a && m_stats) m_stats->start();
  emit activeChanged();
}

QStringList SystemStatsPage::readingIds() const {
  QStringList out;
  for (Reading r : statsPage::readings(m_parts)) out << enumName::rawValue(r);
  return out;
}

QVariantList SystemStatsPage::rowList() const {
  const QStringList ids = readingIds();
  const int n = int(ids.size());
  QVariantList out;
  const QList<QList<int>> rows = statsPage::rows(n);
  for (int k = 0; k < rows.size(); ++k) {
    QVariantList places;
    for (int j = 0; j < rows[k].size(); ++j) {
      const int i = rows[k][j];
      // With five readings the second row holds slots 3, 4 and 5: their dividers are 0, 1 and 0,
      // and slot 5 gets an empty id.
      places << QVariantMap{{QStringLiteral("id"), i < n ? ids[i] : QString()},
                           {QStringLiteral("divider"), j == 0 ? 0.0 : i < n ? 1.0 : 0.0},
                           {QStringLiteral("first"), j == 0}};
    }
    out << QVariantMap{{QStringLiteral("line"), k > 0}, {QStringLiteral("slots"), places}};
  }
  return out;
}

QVariantMap SystemStatsPage::cellMap() const {
  // Without a manager, or once it has been destroyed and the QPointer is null, a default snapshot
  // still yields a cell for each reading.
  const SystemSnapshot s = m_stats ? m_stats->now() : SystemSnapshot{};
  QVariantMap out;
  for (Reading r : statsPage::readings(m_parts)) {
    const statsPage::Cell c = statsPage::cell(r, s);
    out.insert(c.id, QVariantMap{{QStringLiteral("id"), c.id},
                                 {QStringLiteral("symbol"), c.symbol},
                                 {QStringLiteral("title"), c.title},
                                 {QStringLiteral("speeds"), c.speeds},
                                 {QStringLiteral("value"), c.value},
                                 {QStringLiteral("detail"), c.detail},
                                 {QStringLiteral("fraction"), c.fraction},
                                 {QStringLiteral("barColor"), c.barColor},
                                 {QStringLiteral("down"), c.down},
                                 {QStringLiteral("up"), c.up},
                                 {QStringLiteral("downColor"), c.downColor},
                                 {QStringLiteral("upColor"), c.upColor}});
  }
  return out;
}

QVariantList SystemStatsPage::chipList() const {
  // The leading chip's empty id is what choose takes as the way back to the overview. Its "on" is
  // fixed at false.
  QVariantList out{QVariantMap{{QStringLiteral("id"), QString()},
                               {QStringLiteral("title"), L(QStringLiteral("sys.all"))},
                               {QStringLiteral("on"), false}}};
  for (Reading r : statsPage::readings(m_parts)) {
    const QString id = enumName::rawValue(r);
    out << QVariantMap{{QStringLiteral("id"), id},
                       {QStringLiteral("title"), readingDetail::title(r)},
                       {QStringLiteral("on"), id == m_open}};
  }
  return out;
}

void SystemStatsPage::setOpen(const QString& id) {
  if (id == m_open) return;
  m_open = id;
  emit openChanged();
  // Each chip's "on" is derived from m_open, so the chips change with it.
  emit chipsChanged();
}

void SystemStatsPage::clickCell(const QString& id) {
  if (m_editing) return;
  // An id that names no reading leaves the current state as it is.
  if (enumName::fromRaw<Reading>(id)) setOpen(id);
}

void SystemStatsPage::choose(const QString& id) {
  if (id.isEmpty()) setOpen({});
  else if (enumName::fromRaw<Reading>(id)) setOpen(id);
}

void SystemStatsPage::showOverview() { setOpen({}); }

}  // namespace pebra
