/*
 * Keeps one tray item for each chosen reading and keeps its picture current. Changes of settings,
 * tray or statistics are queued through later() and end in one of three steps: retray() drops
 * items of a tray that went, rearrange() matches the items to the settings, and draw() renews the
 * pictures whose description changed. Each step runs into the next, so drawing always comes last.
 * A click goes through anchor() to the panel, which is made on first use.
 */
#include "monitor/MenuBarMonitor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/EnumNames.h"
#include "core/Localization.h"
#include "monitor/SystemStatsManager.h"
#include "platform/StatusTray.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {

// Declaration order, reversed: items made together then read cpu first.
const QList<Reading>& reversedReadings() {
  static const QList<Reading> list = [] {
    QList<Reading> all = enumName::allCases<Reading>();
    std::reverse(all.begin(), all.end());
    return all;
  }();
  return list;
}

constexpr qreal kPad = 2;  // points on each side of the picture and title

}  // namespace

MenuBarMonitor::MenuBarMonitor(AppSettings& settings, SystemStatsManager& stats)
    : MenuBarMonitor(settings, stats, Environment()) {}

MenuBarMonitor::MenuBarMonitor(AppSettings& settings, SystemStatsManager& stats, Environment env)
    : m_settings(settings), m_stats(stats), m_env(std::move(env)) {
  for (auto signal : {&AppSettings::menuBarReadingsChanged, &AppSettings::menuBarGraphChanged,
                      &AppSettings::menuBarNumberChanged, &AppSettings::menuBarIntervalChanged})
    connect(&m_settings, signal, this, [this] { later(&MenuBarMonitor::rearrange); });
  connect(&m_settings, &AppSettings::menuBarCoresChanged, this, [this] { later(&MenuBarMonitor::draw); });
  connect(&m_stats, &SystemStatsManager::nowChanged, this, [this] { later(&MenuBarMonitor::draw); });
  platform::StatusTray& t = tray();
  connect(&t, &platform::StatusTray::kindChanged, this, [this] { later(&MenuBarMonitor::retray); });
  connect(&t, &platform::StatusTray::darkChanged, this, [this] { later(&MenuBarMonitor::draw); });
  // Started only after the connections above, so that no change it reports is missed.
  t.start();
  later(&MenuBarMonitor::rearrange);
}

MenuBarMonitor::~MenuBarMonitor() = default;

platform::StatusTray& MenuBarMonitor::tray() const { return m_env.tray ? *m_env.tray : platform::Tray::get(); }

void MenuBarMonitor::later(void (MenuBarMonitor::*handler)()) {
  // Queued, so the handler runs from the event loop after the code that sent the signal has
  // returned, and sees settings that were changed together. A call still waiting when this object
  // goes is dropped with it.
  QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
}

QList<Reading> MenuBarMonitor::shown() const {
  QList<Reading> list;
  for (const auto& [r, item] : m_items) list.append(r);
  return list;
}

const MenuBarMonitor::Item* MenuBarMonitor::item(Reading r) const {
  const auto it = m_items.find(r);
  return it == m_items.end() ? nullptr : &it->second;
}

MonitorPanel& MenuBarMonitor::panel() {
  // Made at the first request; code that only wants to close the panel tests m_panel instead, so
  // as not to create one.
  if (!m_panel) m_panel = std::make_unique<MonitorPanel>(m_settings, m_stats, m_env.panel);
  return *m_panel;
}

QString MenuBarMonitor::label(Reading r) {
  switch (r) {
    case Reading::cpu: return L(QStringLiteral("part.cpu"));
    case Reading::gpu: return L(QStringLiteral("sys.gpu"));
    case Reading::memory: return L(QStringLiteral("widget.system.memory"));
    case Reading::temp: return L(QStringLiteral("sys.heat"));
    case Reading::fans: return L(QStringLiteral("sys.fans"));
    case Reading::network: return L(QStringLiteral("sys.network"));
    case Reading::storage: return L(QStringLiteral("sys.storage"));
    case Reading::battery: return L(QStringLiteral("widget.system.battery"));
  }
  return {};
}

// Built from the raw value and not from label(), so it does not change with the language.
QString MenuBarMonitor::autosaveName(Reading r) { return QStringLiteral("pebra.monitor.") + enumName::rawValue(r); }

void MenuBarMonitor::retray() {
  // Items of the tray that went are made again in the new one; a tray that
  // changed and changed back keeps them.
  if (tray().kind() != m_madeIn) {
    // The panel hangs on an item's place, so it closes before the items go.
    if (m_panel) m_panel->close();
    m_items.clear();
    m_made.clear();
  }
  rearrange();
}

void MenuBarMonitor::rearrange() { arrange(m_settings.menuBarReadings(), m_settings.menuBarInterval()); }

void MenuBarMonitor::arrange(const QList<Reading>& wanted, double interval) {
  // Without a tray nothing shows, and the service hears so.
  const bool tray = this->tray().kind() != platform::StatusTray::Kind::none;
  const QList<Reading> readings = tray ? wanted : QList<Reading>();
  for (auto it = m_items.begin(); it != m_items.end();) {
    // Items that stay wanted are kept as they are, and only the others are removed and made.
    if (readings.contains(it->first) && it->second.tray) {
      ++it;
      continue;
    }
    // Only the panel of the item being removed closes; one open for another reading stays.
    if (m_panel && m_panel->shown() == it->first) m_panel->close();
    m_made.removeAll(it->first);
    it = m_items.erase(it);
  }
  for (Reading r : reversedReadings()) {
    if (!readings.contains(r) || m_items.count(r)) continue;
    std::unique_ptr<platform::TrayItem> made = this->tray().add(autosaveName(r), label(r));
    // A refused item leaves no entry in m_items, so the next arrangement tries it again.
    if (!made) continue;
    // The reading is captured by value, and the connection ends when the tray item is destroyed.
    connect(made.get(), &platform::TrayItem::clicked, this, [this, r](QPoint pointer) { clicked(r, pointer); });
    m_items[r].tray = std::move(made);
    m_made.append(r);
  }
  m_madeIn = this->tray().kind();
  // Forgetting the descriptions makes draw() set each picture again, even where nothing in it
  // changed.
  for (auto& [r, item] : m_items) item.drawn.reset();
  // The interval is passed only with readings to show; an empty list goes with no interval.
  m_stats.setMenuBar(readings, readings.isEmpty() ? std::nullopt : std::optional<double>(interval));
  draw();
}

MenuBarPicture MenuBarMonitor::compose(const MenuBarPicture& picture, const QString& title, int length, bool dark) {
  // At least 18 points high, but the picture for the network rates is 22 and makes the item
  // taller.
  const qreal height = std::max<qreal>(18, picture.size.height());
  return drawnPicture(QSizeF(length, height), [&](QPainter& p) {
    const qreal scale = p.device()->devicePixelRatioF();
    // This runs once per scale; the matching image is taken so that nothing is enlarged, with the
    // 1x image as the fallback.
    const QImage& source = scale > 1 && !picture.at2.isNull() ? picture.at2 : picture.at1;
    const QRectF where(kPad, (height - picture.size.height()) / 2, picture.size.width(), picture.size.height());
    if (!source.isNull()) p.drawImage(where, source);
    if (title.isEmpty()) return;
    const QFont& font = MenuBarArt::font();
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
    // Centres the line of text: with height 18, ascent 11 and descent 3 the baseline is at 13 and
    // the text reaches from 2 to 16.
    const qreal baseline = (height + fm.ascent() - fm.descent()) / 2;
    p.drawText(QPointF(kPad + picture.size.width(), baseline), title);
  });
}

void MenuBarMonitor::draw() {
  const bool dark = tray().dark();
  for (auto& [r, item] : m_items) {
    if (!item.tray) continue;
    MenuBarArt art(r, m_stats.now(), m_stats.recent(), m_settings, dark);
    // The description covers all that the picture depends on, so an equal one means the item
    // already shows it.
    if (item.drawn == art) continue;
    const MenuBarPicture picture = art.image();
    item.title = art.text.isEmpty() ? QString() : QStringLiteral(" ") + art.text;
    // The title takes its reserved width and not its measured one, so neighbours do not move as
    // the number changes. A graph of 12 columns with a number takes 60, plus that width, plus 4
    // for the padding.
    item.length = int(std::ceil(picture.size.width())) + (art.text.isEmpty() ? 0 : MenuBarArt::width(r)) + 2 * int(kPad);
    const MenuBarPicture shown = compose(picture, item.title, item.length, dark);
    item.at1 = shown.at1;
    item.at2 = shown.at2;
    // The description is moved away here, so title and length must be worked out before.
    item.drawn = std::move(art);
    item.tray->setPicture(item.at1, item.at2);
  }
}

QRectF MenuBarMonitor::anchor(const std::optional<QRect>& item, QPoint pointer,
                              const QList<platform::ScreenInfo>& screens) {
  const QPointF at(pointer);
  // A click up to 2 points beside or 4 above or below the item still counts as on it. Farther off,
  // the reported place is not believed and the pointer decides.
  if (item && QRectF(*item).adjusted(-2, -4, 2, 4).contains(at)) return QRectF(*item);
  for (const platform::ScreenInfo& s : screens) {
    const QRectF frame(s.geometry);
    if (!frame.adjusted(0, -1, 0, 1).contains(at)) continue;
    const QRectF visible(s.availableGeometry);
    const qreal top = visible.top() - frame.top();
    const qreal bottom = frame.bottom() - visible.bottom();
    // The bar is at the bottom only if nothing is reserved at the top. On a screen 1080 high with
    // 40 reserved below, the result is a strip 40 wide from y 1040 to 1080, centred on the
    // pointer.
    if (top <= 0 && bottom > 0) return {at.x() - 20, visible.bottom(), 40, bottom};
    return {at.x() - 20, frame.top(), 40, std::max<qreal>(0, top)};
  }
  // The pointer is on no screen: the item's place is the next best, then a strip without height at
  // the pointer.
  if (item) return QRectF(*item);
  return {at.x() - 20, at.y(), 40, 0};
}

void MenuBarMonitor::clicked(Reading reading, QPoint pointer) {
  const auto it = m_items.find(reading);
  // The item may have been removed by the time its click is handled.
  if (it == m_items.end() || !it->second.tray) return;
  const QRectF rect = anchor(it->second.tray->geometry(), pointer, platform::SystemScreens::get().screens());
  panel().toggle(reading, rect);
}

}  // namespace pebra
