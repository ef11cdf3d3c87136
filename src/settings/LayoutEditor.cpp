/*
 * Turns pointer moves, taps and hovers over a model of the notch into changes of the stored
 * widgets, button strips and panel parts. The view reports the frames of what it drew by key;
 * drag() decodes the carried item once and then tracks the point, target() works out from item,
 * point and frames what lies under it, and end() lets drop() write the result. The settings stay
 * the source of truth: writes go to them, and their signals clear the cache and make the view read
 * the derived values again. The cache also depends on the current panel, so whatever changes
 * settings or panel must invalidate it before emitting.
 */
#include "settings/LayoutEditor.h"

#include <QJsonObject>
#include <QVarLengthArray>
#include <array>

#include "core/Localization.h"
#include "media/MediaStyle.h"
#include "notch/NotchForm.h"
#include "notch/blocks/LayoutMeasure.h"
#include "settings/AppSettings.h"
#include "settings/SettingsNav.h"

namespace pebra {

namespace {

// Frame keys built once, so that the searches of a drag allocate nothing.
const QString& zoneKey(LayoutEditor::Zone zone) {
  // The zone's numeric value is the index, so these stand in the order of the enumerators.
  static const std::array<QString, 3> keys = {QStringLiteral("header"), QStringLiteral("right"),
                                              QStringLiteral("bottom")};
  return keys[size_t(zone)];
}

// The index must lie in 0 to slotCount - 1; it is not checked here, and target() limits its loop
// for that reason.
const QString& slotKey(int index) {
  static const std::array<QString, homeWidget::slotCount> keys = [] {
    std::array<QString, homeWidget::slotCount> k;
    for (int i = 0; i < homeWidget::slotCount; ++i) k[size_t(i)] = QStringLiteral("slot") + QString::number(i);
    return k;
  }();
  return keys[size_t(index)];
}

// The prefix keeps button ids apart from the zone, slot and part keys, as all share one frame map.
QString buttonKey(const QString& id) { return QStringLiteral("button") + id; }
QString partKey(const QString& id) { return QString::fromLatin1(LayoutMeasure::kPartPrefix) + id; }

// Half-open, as pointer hits are.
bool contains(const QRectF& r, QPointF p) {
  // Slots at 0 to 100 and 100 to 200 share the edge x = 100, and only the second one contains it,
  // so a point never hits two neighbours.
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

QRectF enlarged(const QRectF& r, double dx, double dy) { return r.adjusted(-dx, -dy, dx, dy); }

QVariantMap rectMap(const QRectF& r) {
  return {{QStringLiteral("x"), r.x()},
          {QStringLiteral("y"), r.y()},
          {QStringLiteral("width"), r.width()},
          {QStringLiteral("height"), r.height()}};
}

}  // namespace

LayoutEditor::LayoutEditor(QObject* parent) : QObject(parent) {}

LayoutEditor::LayoutEditor(AppSettings& settings, SettingsNav& nav, QObject* parent) : QObject(parent) {
  // Uses the setters, so the links to both objects are made in the one place that also undoes
  // them.
  setSettings(&settings);
  setNav(&nav);
}

void LayoutEditor::setSettings(AppSettings* settings) {
  if (settings == m_settings) return;
  // Links to the earlier store go first, or its changes would still clear the cache and redraw the
  // page.
  for (const QMetaObject::Connection& c : m_settingsLinks) disconnect(c);
  m_settingsLinks.clear();
  m_settings = settings;
  // Before the signals, since listeners read the strips and the order while handling them.
  m_cache.valid = false;
  connectSettings();
  emit settingsChanged();
  emit pageChanged();
  emit contentChanged();
  emit handlesChanged();
}

// Links each setting to what depends on it. `content` covers changes of widgets, buttons and
// parts, with the drag state included because the target is computed from the strips and the
// order. `page` announces the page first and then does all of `content`.
void LayoutEditor::connectSettings() {
  AppSettings* s = m_settings;
  if (!s) return;
  auto content = [this] {
    m_cache.valid = false;
    emit contentChanged();
    emit handlesChanged();
    emit dragChanged();
  };
  auto page = [this, content] {
    emit pageChanged();
    content();
  };
  m_settingsLinks << connect(s, &AppSettings::homeWidgetsChanged, this, content)
                  << connect(s, &AppSettings::headerButtonsChanged, this, content)
                  << connect(s, &AppSettings::rightButtonsChanged, this, content)
                  << connect(s, &AppSettings::bottomButtonsChanged, this, content)
                  << connect(s, &AppSettings::panelPartsChanged, this, content)
                  << connect(s, &AppSettings::mediaStyleChanged, this, page)
                  << connect(s, &AppSettings::tasksStartChanged, this, page)
                  << connect(s, &AppSettings::homeRowsChanged, this, [this, page] {
                       // Fewer rows can take the selected slot off the board, so the selection
                       // goes before the page is announced.
                       setSelected(std::nullopt);
                       page();
                     });
  // Page titles and chip texts follow the language.
  m_settingsLinks << connect(s, &AppSettings::languageOverrideChanged, this, page);
}

void LayoutEditor::setNav(SettingsNav* nav) {
  if (nav == m_nav) return;
  // A default connection is accepted here, so the first call needs no test.
  disconnect(m_navLink);
  m_nav = nav;
  m_cache.valid = false;
  if (nav)
    m_navLink = connect(nav, &SettingsNav::panelChanged, this, [this] {
      // The cached part order belongs to the panel just left; the strips are the same for each
      // panel and are merely read again.
      m_cache.valid = false;
      // The selection is a slot of the home board and means nothing on another page.
      setSelected(std::nullopt);
      emit pageChanged();
      emit contentChanged();
      emit handlesChanged();
      emit dragChanged();
    });
  emit navChanged();
  emit pageChanged();
  emit contentChanged();
  emit handlesChanged();
}

// Without a navigation object the editor shows the home page.
QString LayoutEditor::panel() const { return m_nav ? m_nav->panel() : QStringLiteral("home"); }

void LayoutEditor::setPanel(const QString& panel) {
  // Emits nothing itself: the navigation's panelChanged comes back through the link made in
  // setNav().
  if (m_nav) m_nav->setPanel(panel);
}

// --- Zones

QString LayoutEditor::zoneName(Zone zone) { return zoneKey(zone); }

std::optional<LayoutEditor::Zone> LayoutEditor::zoneFrom(const QString& name) {
  for (Zone z : kZones)
    if (zoneKey(z) == name) return z;
  return std::nullopt;
}

// The limits that isFull() tests and drop() passes to placing().
int LayoutEditor::maxButtons(Zone zone) {
  switch (zone) {
    case Zone::header: return 6;
    case Zone::right: return 5;
    case Zone::bottom: return 9;
  }
  return 0;
}

NotchStrip LayoutEditor::buttons(Zone zone) const { return cache().strips[size_t(zone)]; }

// Collects strips, frame keys and part order on the first read after a change, so the many reads
// of a drag neither query the settings nor build strings. The reference stays the same object, but
// its contents are replaced at the next rebuild.
const LayoutEditor::Cache& LayoutEditor::cache() const {
  if (m_cache.valid) return m_cache;
  for (Zone z : kZones) {
    NotchStrip strip;
    if (m_settings) {
      switch (z) {
        case Zone::header: strip = m_settings->headerButtons(); break;
        case Zone::right: strip = m_settings->rightButtons(); break;
        case Zone::bottom: strip = m_settings->bottomButtons(); break;
      }
    }
    QStringList keys;
    // Same order as the strip, so a position in the keys is also a position among the buttons.
    for (const NotchButton& b : strip) keys << buttonKey(b.id);
    m_cache.strips[size_t(z)] = strip;
    m_cache.buttonKeys[size_t(z)] = keys;
  }
  // Without settings the strips stay empty and the order is what restore() gives when nothing is
  // stored.
  m_cache.order = m_settings ? PanelParts::stored(*m_settings, panel()) : PanelParts::restore(std::nullopt, panel());
  m_cache.partKeys.clear();
  for (const QString& id : m_cache.order) m_cache.partKeys << partKey(id);
  m_cache.valid = true;
  return m_cache;
}

// --- View state

void LayoutEditor::setItem(const std::optional<Item>& item) {
  // Emits even for an equal item; there is no comparison as in the setters below.
  m_item = item;
  emit dragChanged();
}

void LayoutEditor::setPoint(QPointF point) {
  if (point == m_point) return;
  m_point = point;
  emit dragChanged();
}

void LayoutEditor::setFrames(const Frames& frames) {
  // The view may report the same frames after each layout pass. Stopping here keeps an unchanged
  // layout from causing another update.
  if (frames == m_frames) return;
  m_frames = frames;
  emit framesChanged();
  // Handles and the drop target are both computed from the frames, so they are announced with
  // them.
  emit handlesChanged();
  emit dragChanged();
}

QVariantMap LayoutEditor::framesMap() const {
  QVariantMap out;
  for (auto it = m_frames.constBegin(); it != m_frames.constEnd(); ++it) out.insert(it.key(), it.value());
  return out;
}

void LayoutEditor::setFramesMap(const QVariantMap& frames) {
  Frames next;
  // A value that is no rectangle converts to an empty one, which contains no point.
  for (auto it = frames.constBegin(); it != frames.constEnd(); ++it) next.insert(it.key(), it.value().toRectF());
  setFrames(next);
}

void LayoutEditor::setSelected(std::optional<int> index) {
  if (index == m_selected) return;
  m_selected = index;
  emit selectionChanged();
  emit dragChanged();
}

// Null when the view has not reported that key. The pointer leads into m_frames and holds only
// until the map changes.
const QRectF* LayoutEditor::frame(const QString& key) const {
  const auto it = m_frames.constFind(key);
  return it == m_frames.constEnd() ? nullptr : &it.value();
}

// --- Derived

QSizeF LayoutEditor::board() const {
  const std::optional<QSizeF> size = NotchForm::fixedSize(panel(), rows());
  // A panel without a fixed size gives 0 by 0.
  return size.value_or(QSizeF(0, 0));
}

double LayoutEditor::barWidth(int buttons) {
  // Fewer than three buttons count as three, which keeps a short bar from shrinking further. Each
  // takes 58, with 2 between neighbours and 20 added: one to three buttons give 174 + 4 + 20 =
  // 198, five give 290 + 8 + 20 = 318.
  const int n = std::max(buttons, 3);
  return n * 58.0 + (n - 1) * 2.0 + 20.0;
}

double LayoutEditor::barWidth() const { return barWidth(int(buttons(Zone::bottom).size())); }

QString LayoutEditor::title() const { return NotchAction::pageTitle(panel()); }

// Two rows when there are no settings.
int LayoutEditor::rows() const { return m_settings ? m_settings->homeRows() : 2; }

QList<PanelPart> LayoutEditor::movable() const {
  const QString page = panel();
  // The media page has movable parts only in a style with a cover. An empty list here also empties
  // the palette, the handles and the items that carried() accepts.
  if (page == QLatin1String("media") && m_settings && !mediaStyle::hasCover(m_settings->mediaStyle())) return {};
  return PanelParts::parts(page);
}

QString LayoutEditor::help() const {
  if (!isHome() && movable().isEmpty()) return L(QStringLiteral("layout.help.fixed"));
  return L(QStringLiteral("layout.help"));
}

// Worth showing only if at least one part can be taken away; required parts alone leave nothing to
// choose.
bool LayoutEditor::showsPartPalette() const {
  if (isHome()) return false;
  for (const PanelPart& p : movable())
    if (!p.required) return true;
  return false;
}

QString LayoutEditor::pageIdentity() const {
  const QString page = panel();
  if (!m_settings) return page;
  // Joins the panel and the tasks start, so the text changes when either does.
  return page + enumName::rawValue(m_settings->tasksStart());
}

QList<HomeWidget> LayoutEditor::shown() const {
  if (!m_settings) return {};
  // Four slots to a row: two rows show the first 8 stored widgets. The rest stay stored, and
  // because this is a prefix, an index here is also an index in the stored list.
  return m_settings->homeWidgets().mid(0, rows() * 4);
}

QStringList LayoutEditor::order() const { return cache().order; }

// Names the thing on the page that is being carried: a slot key, or the bare id of a button or
// part. An item from the palette has no place yet and gives an empty string.
QString LayoutEditor::dragged() const {
  if (!m_item) return {};
  if (const auto* w = std::get_if<WidgetItem>(&*m_item)) return w->from ? slotKey(*w->from) : QString();
  if (const auto* b = std::get_if<ButtonItem>(&*m_item)) return b->from ? b->button.id : QString();
  const auto& p = std::get<PartItem>(*m_item);
  // Parts carry no origin, so whether one came from the page is told by its presence in the order.
  return order().contains(p.part.id) ? p.part.id : QString();
}

std::optional<LayoutEditor::Zone> LayoutEditor::overZone() const {
  if (!dropping()) return std::nullopt;
  // The margins can make neighbouring zones overlap; the first in the order of kZones wins.
  for (Zone z : kZones) {
    const QRectF* f = frame(zoneKey(z));
    if (f && contains(enlarged(*f, kZoneMarginX, kZoneMarginY), m_point)) return z;
  }
  return std::nullopt;
}

bool LayoutEditor::isFull(Zone zone) const {
  // Needs a dragged button, as both dereferences rely on it. The two callers ask overZone() first
  // and get here only when it names a zone.
  const NotchButton& b = std::get<ButtonItem>(*m_item).button;
  // As placing the button at the front would find it: one of the same
  // identity or action makes room.
  const NotchStrip strip = buttons(zone);
  qsizetype count = strip.size();
  for (const NotchButton& other : strip) {
    if (other.id == b.id || other.action == b.action) {
      // One match at most is taken off. A header with 6 of 6 buttons that already holds the
      // dragged action counts 5 and is not full; with six other actions it is.
      --count;
      break;
    }
  }
  return count >= maxButtons(zone);
}

std::optional<LayoutEditor::Zone> LayoutEditor::fullZone() const {
  const std::optional<Zone> z = overZone();
  return z && isFull(*z) ? z : std::nullopt;
}

// Finds what a release at the current point would act on: a slot for a widget, a zone and index
// for a button, a position for a part. drop() reads no target as "let go outside" and may remove
// the item, so a case added here must not return nothing by accident.
std::optional<LayoutEditor::Target> LayoutEditor::target() const {
  if (!m_item) return std::nullopt;
  if (std::holds_alternative<WidgetItem>(*m_item)) {
    // Stops at the visible rows, so frames left from a higher row count are not hit, and never
    // asks slotKey() for an index past its array.
    const int count = std::min<int>(rows() * 4, homeWidget::slotCount);
    for (int i = 0; i < count; ++i) {
      const QRectF* f = frame(slotKey(i));
      if (f && contains(*f, m_point)) return Target{Target::Kind::slot, Zone::header, i};
    }
    return std::nullopt;
  }
  if (std::holds_alternative<ButtonItem>(*m_item)) {
    const std::optional<Zone> z = overZone();
    if (!z) return std::nullopt;
    // A full zone is still returned as the target; refusing the button is left to placing() in
    // drop().
    const QStringList& keys = cache().buttonKeys[size_t(*z)];
    int index = 0;
    for (const QString& key : keys) {
      const QRectF* f = frame(key);
      if (!f) continue;
      // Counts the buttons whose middle lies before the pointer, vertically in the right column.
      // With middles at 30, 90 and 150 and the pointer at 100, the index is 2, between the second
      // and the third.
      const bool before = *z == Zone::right ? f->center().y() < m_point.y() : f->center().x() < m_point.x();
      if (before) ++index;
    }
    return Target{Target::Kind::zone, *z, index};
  }
  const QStringList& keys = cache().partKeys;
  for (int i = 0; i < keys.size(); ++i) {
    const QRectF* f = frame(keys.at(i));
    // Enlarged frames may overlap, and the part earlier in the order wins.
    if (f && contains(enlarged(*f, kPartMarginX, kPartMarginY), m_point)) return Target{Target::Kind::part, Zone::header, i};
  }
  const QRectF* notch = frame(QStringLiteral("notch"));
  // Inside the notch but on no part: still a target, only without a position. Outside the notch
  // there is none, which drop() takes as hiding the part.
  if (notch && contains(*notch, m_point)) return Target{Target::Kind::part, Zone::header, std::nullopt};
  return std::nullopt;
}

// Gives the distance of the insertion line from the zone's leading edge, divided by kScale to undo
// the scale of the reported frames. It repeats the middle-of-button rule of target(), so the two
// must change together for the line to show where the button will land.
std::optional<double> LayoutEditor::insertion(Zone zone) const {
  // The target is this zone (a button dragged over it), which can take it.
  if (overZone() != zone || isFull(zone)) return std::nullopt;
  const QRectF* zf = frame(zoneKey(zone));
  if (!zf) return std::nullopt;
  const bool vertical = zone == Zone::right;
  const double pointer = vertical ? m_point.y() : m_point.x();
  // One walk: the insertion index (measured buttons whose middle lies before
  // the pointer), the leading edge of the button at that index, the last end.
  int measured = 0, index = 0;
  // Sixteen places inline, above the largest zone limit of nine, so strips within the limits need
  // no allocation.
  QVarLengthArray<double, 16> leading;
  double lastEnd = 0;
  for (const QString& key : cache().buttonKeys[size_t(zone)]) {
    const QRectF* f = frame(key);
    // A button without a frame yet is left out of the count and the edges alike, which keeps
    // `index` and `leading` in step.
    if (!f) continue;
    if ((vertical ? f->center().y() : f->center().x()) < pointer) ++index;
    leading.append(vertical ? f->top() : f->left());
    lastEnd = vertical ? f->bottom() : f->right();
    ++measured;
  }
  // An empty column marks its top, an empty row its middle.
  if (measured == 0) return vertical ? 0.0 : zf->width() * 0.5 / kScale;
  // Past the last middle the line goes to the end of the last button, as no leading edge exists
  // there. For a row starting at 100 with buttons at 110 to 150 and 160 to 200, a pointer at 155
  // gives index 1 and the edge 160, so 60 / kScale.
  const double edge = index >= measured ? lastEnd : leading.at(index);
  return (edge - (vertical ? zf->top() : zf->left())) / kScale;
}

// --- Actions

std::optional<LayoutEditor::Item> LayoutEditor::carried(const QVariantMap& carried) const {
  // The first key found decides: "widget", "palette", "zone" with "button", then "part". A map
  // with none of them, or with a value that cannot be resolved, carries nothing.
  if (carried.contains(QStringLiteral("widget"))) {
    const auto kind = enumName::fromRaw<HomeWidget>(carried.value(QStringLiteral("widget")).toString());
    if (!kind) return std::nullopt;
    // A missing "from" becomes -1 and so marks a widget from the palette, which has no slot to
    // empty later.
    const int from = carried.value(QStringLiteral("from"), -1).toInt();
    return WidgetItem{*kind, from >= 0 ? std::optional<int>(from) : std::nullopt};
  }
  if (carried.contains(QStringLiteral("palette"))) {
    const QList<NotchButton>& catalog = NotchButton::catalog();
    const int i = carried.value(QStringLiteral("palette")).toInt();
    if (i < 0 || i >= catalog.size()) return std::nullopt;
    // Made anew from the symbol and action instead of handing out the catalog's own entry. Having
    // no zone of origin, it cannot remove anything when dropped outside.
    return ButtonItem{NotchButton::make(catalog.at(i).symbol, catalog.at(i).action), std::nullopt};
  }
  if (carried.contains(QStringLiteral("zone"))) {
    const std::optional<Zone> z = zoneFrom(carried.value(QStringLiteral("zone")).toString());
    if (!z) return std::nullopt;
    const QString id = carried.value(QStringLiteral("button")).toString();
    // Looked up in the current strip, so an id that is no longer there starts no drag.
    for (const NotchButton& b : buttons(*z))
      if (b.id == id) return ButtonItem{b, z};
    return std::nullopt;
  }
  if (carried.contains(QStringLiteral("part"))) {
    const QString id = carried.value(QStringLiteral("part")).toString();
    // Limited to the movable parts, so a fixed page lets nothing be picked up.
    for (const PanelPart& p : movable())
      if (p.id == id) return PartItem{p};
  }
  return std::nullopt;
}

// Starts the drag with the first call and moves it with later ones. The map is decoded only at the
// start; afterwards it is ignored until end() or setItem() clears the item.
void LayoutEditor::drag(const QVariantMap& carriedItem, QPointF at) {
  if (!m_item) {
    const std::optional<Item> next = carried(carriedItem);
    // The point stays as it was when nothing could be picked up.
    if (!next) return;
    m_item = next;
  }
  m_point = at;
  emit dragChanged();
}

void LayoutEditor::end(QPointF at) {
  if (!m_item) return;
  m_point = at;
  // Must come before the reset, since drop() and target() read the item and the point. Settings
  // signals caused by the write therefore still find a drag in progress, and the last signal below
  // announces its end.
  drop();
  m_item.reset();
  setSelected(std::nullopt);
  emit dragChanged();
}

NotchStrip LayoutEditor::without(const NotchStrip& strip, const QString& id) {
  NotchStrip out = strip;
  out.removeIf([&](const NotchButton& b) { return b.id == id; });
  return out;
}

void LayoutEditor::writeStrip(Zone zone, const NotchStrip& strip) {
  if (!m_settings) return;
  switch (zone) {
    case Zone::header: m_settings->setHeaderButtons(strip); break;
    case Zone::right: m_settings->setRightButtons(strip); break;
    case Zone::bottom: m_settings->setBottomButtons(strip); break;
  }
}

void LayoutEditor::writeParts(const QStringList& order) {
  if (!m_settings) return;
  // Works on a copy of the whole map, so the orders of the other pages are stored back unchanged.
  AppSettings::PanelParts parts = m_settings->panelParts();
  parts.insert(panel(), order);
  m_settings->setPanelParts(parts);
}

void LayoutEditor::writeWidgets(const QList<HomeWidget>& list) {
  if (m_settings) m_settings->setHomeWidgets(list);
}

// Applies the target found for the final point. On a target the item is placed; with none,
// something taken from the page is removed and a palette item is simply dropped. Nothing is
// written without settings.
void LayoutEditor::drop() {
  if (!m_item || !m_settings) return;
  const std::optional<Target> t = target();
  if (const auto* w = std::get_if<WidgetItem>(&*m_item)) {
    if (t && t->kind == Target::Kind::slot) {
      // Works on the full stored list and not only on the visible slots, so widgets in hidden rows
      // are kept.
      writeWidgets(homeWidget::placing(w->kind, *t->index, m_settings->homeWidgets()));
    } else if (!t && w->from) {
      QList<HomeWidget> list = m_settings->homeWidgets();
      // The stored list can be shorter than the slot the drag began in suggests.
      if (*w->from >= 0 && *w->from < list.size()) {
        list[*w->from] = HomeWidget::none;
        writeWidgets(list);
      }
    }
    return;
  }
  if (const auto* b = std::get_if<ButtonItem>(&*m_item)) {
    if (t && t->kind == Target::Kind::zone) {
      const std::optional<NotchStrip> placed = placing(buttons(t->zone), b->button, *t->index, maxButtons(t->zone));
      // A refused button leaves both strips as they are: this return comes before the source strip
      // is touched, so a move into a full zone loses nothing.
      if (!placed) return;
      // Taken out of its old strip only when it changes zone; within one zone the strip in
      // `placed` already holds the new arrangement. `placed` was computed beforehand, so this
      // write does not affect it.
      if (b->from && *b->from != t->zone) writeStrip(*b->from, without(buttons(*b->from), b->button.id));
      writeStrip(t->zone, *placed);
    } else if (!t && b->from) {
      writeStrip(*b->from, without(buttons(*b->from), b->button.id));
    }
    return;
  }
  const PanelPart& p = std::get<PartItem>(*m_item).part;
  const QStringList current = order();
  if (t && t->kind == Target::Kind::part) {
    // The index is empty when the part was let go in the notch but on no other part.
    writeParts(PanelParts::placing(p.id, t->index, current));
  } else if (!t && PanelParts::canHide(p.id, panel(), current)) {
    QStringList next = current;
    next.removeAll(p.id);
    writeParts(next);
  }
}

// Places a widget without dragging: in the selected slot if there is one, else in the first empty
// slot on the board. With no selection and a full board nothing changes, so a tap never overwrites
// a widget the user did not point at.
void LayoutEditor::tapped(HomeWidget kind) {
  if (!m_settings) return;
  std::optional<int> index = m_selected;
  if (!index) {
    const qsizetype empty = shown().indexOf(HomeWidget::none);
    if (empty < 0) return;
    index = int(empty);
  }
  writeWidgets(homeWidget::placing(kind, *index, m_settings->homeWidgets()));
  setSelected(std::nullopt);
}

void LayoutEditor::tapped(const QString& kind) {
  if (const auto k = enumName::fromRaw<HomeWidget>(kind)) tapped(*k);
}

void LayoutEditor::slotClicked(int index) {
  // An empty selection equals no index, so the first click selects; a second click on the same
  // slot clears it.
  setSelected(m_selected == index ? std::nullopt : std::optional<int>(index));
}

// Follows only actions that open a known panel; clicking other buttons in the editor has no
// effect.
void LayoutEditor::show(const NotchAction& action) {
  if (action.kind() != NotchAction::Kind::openView) return;
  if (!NotchAction::panelIDs().contains(action.payload())) return;
  setPanel(action.payload());
}

void LayoutEditor::show(const QVariantMap& action) {
  if (const auto a = NotchAction::fromJson(QJsonObject::fromVariantMap(action))) show(*a);
}

// Switches a part off or on from the palette. Switching off asks canHide() as drop() does, so both
// ways of hiding obey the same rule; switching on passes no position.
void LayoutEditor::toggle(const QString& part) {
  const QStringList current = order();
  if (current.contains(part)) {
    if (!PanelParts::canHide(part, panel(), current)) return;
    QStringList next = current;
    next.removeAll(part);
    writeParts(next);
    return;
  }
  // Only a movable part of this page is added, so an unknown id never reaches the stored order.
  bool known = false;
  for (const PanelPart& p : movable()) known = known || p.id == part;
  if (known) writeParts(PanelParts::placing(part, std::nullopt, current));
}

void LayoutEditor::hover(const QString& key, bool inside) {
  if (inside) {
    if (m_hovered == key) return;
    m_hovered = key;
  } else {
    // Moving from one item to the next can report entering the new one before leaving the old one.
    // A late leave for another key is ignored and the new item stays hovered.
    if (m_hovered != key) return;
    m_hovered.clear();
  }
  emit hoveredChanged();
}

void LayoutEditor::removeWidget(int slot) {
  if (!m_settings) return;
  QList<HomeWidget> list = m_settings->homeWidgets();
  // An empty slot is left alone as well, which avoids a write that changes nothing.
  if (slot < 0 || slot >= list.size() || list.at(slot) == HomeWidget::none) return;
  list[slot] = HomeWidget::none;
  writeWidgets(list);
}

void LayoutEditor::removeButton(const QString& zone, const QString& id) {
  if (const std::optional<Zone> z = zoneFrom(zone)) writeStrip(*z, without(buttons(*z), id));
}

// --- Texts

QString LayoutEditor::bottomLabel(const NotchAction& action) {
  switch (action.kind()) {
    case NotchAction::Kind::openView: return NotchAction::pageTitle(action.payload());
    case NotchAction::Kind::launchApp: return QStringLiteral("App");
    case NotchAction::Kind::openURL: return QStringLiteral("Link");
    case NotchAction::Kind::openSettings: return QStringLiteral("Settings");
    case NotchAction::Kind::refreshNowPlaying: return QStringLiteral("Refresh");
    case NotchAction::Kind::toggleWaveform: return QStringLiteral("Wave");
    case NotchAction::Kind::togglePin: return QStringLiteral("Pin");
    case NotchAction::Kind::lockKeyboard: return QStringLiteral("Lock");
    case NotchAction::Kind::none: return {};
  }
  // Reached only by a value outside the enumeration.
  return {};
}

QString LayoutEditor::buttonTitle(const NotchAction& action) {
  if (action.kind() == NotchAction::Kind::openView) return NotchAction::pageTitle(action.payload());
  return action.label();
}

// --- QML forms

QVariantList LayoutEditor::widgetPalette() const {
  QVariantList out;
  for (HomeWidget k : homeWidget::offered()) {
    // The empty kind marks a free slot and is not something to drag.
    if (k == HomeWidget::none) continue;
    out.append(QVariantMap{{QStringLiteral("kind"), enumName::rawValue(k)},
                           {QStringLiteral("icon"), homeWidget::icon(k)},
                           {QStringLiteral("title"), L(homeWidget::titleKey(k))}});
  }
  return out;
}

QVariantList LayoutEditor::buttonPalette() const {
  QVariantList out;
  const QList<NotchButton>& catalog = NotchButton::catalog();
  for (int i = 0; i < catalog.size(); ++i)
    out.append(QVariantMap{{QStringLiteral("index"), i},
                           {QStringLiteral("symbol"), catalog.at(i).symbol},
                           {QStringLiteral("title"), buttonTitle(catalog.at(i).action)},
                           {QStringLiteral("action"), catalog.at(i).action.toJson().toVariantMap()}});
  return out;
}

QVariantList LayoutEditor::partPalette() const {
  QVariantList out;
  for (const PanelPart& p : movable())
    out.append(QVariantMap{{QStringLiteral("id"), p.id},
                           {QStringLiteral("icon"), p.icon},
                           {QStringLiteral("title"), p.title()},
                           {QStringLiteral("required"), p.required}});
  return out;
}

QVariantList LayoutEditor::slotList() const {
  QVariantList out;
  // Taken once, so index, kind and key in a row come from the same list.
  const QList<HomeWidget> kinds = shown();
  for (int i = 0; i < kinds.size(); ++i) {
    const HomeWidget k = kinds.at(i);
    out.append(QVariantMap{{QStringLiteral("index"), i},
                           {QStringLiteral("kind"), enumName::rawValue(k)},
                           {QStringLiteral("icon"), homeWidget::icon(k)},
                           {QStringLiteral("title"), L(homeWidget::titleKey(k))},
                           {QStringLiteral("empty"), k == HomeWidget::none},
                           {QStringLiteral("key"), slotKey(i)}});
  }
  return out;
}

QVariantMap LayoutEditor::zoneMap() const {
  QVariantMap out;
  const QString page = panel();
  for (Zone z : kZones) {
    QVariantList list;
    for (const NotchButton& b : buttons(z)) {
      // Marks a button that opens the page now being edited.
      const bool selected = b.action.kind() == NotchAction::Kind::openView && b.action.payload() == page;
      list.append(QVariantMap{{QStringLiteral("id"), b.id},
                              {QStringLiteral("key"), buttonKey(b.id)},
                              {QStringLiteral("symbol"), b.symbol},
                              {QStringLiteral("title"), buttonTitle(b.action)},
                              {QStringLiteral("label"), bottomLabel(b.action)},
                              {QStringLiteral("selected"), selected},
                              {QStringLiteral("action"), b.action.toJson().toVariantMap()}});
    }
    out.insert(zoneKey(z), list);
  }
  return out;
}

QStringList LayoutEditor::usedWidgets() const {
  QStringList out;
  for (HomeWidget k : shown())
    if (k != HomeWidget::none) out << enumName::rawValue(k);
  return out;
}

QList<int> LayoutEditor::usedButtons() const {
  QList<int> out;
  const QList<NotchButton>& catalog = NotchButton::catalog();
  const NotchStrip strips[] = {buttons(Zone::header), buttons(Zone::right), buttons(Zone::bottom)};
  for (int i = 0; i < catalog.size(); ++i) {
    bool used = false;
    // Compared by action and not by id, because a button placed from the palette is made anew.
    for (const NotchStrip& s : strips)
      for (const NotchButton& b : s) used = used || b.action == catalog.at(i).action;
    if (used) out << i;
  }
  return out;
}

QStringList LayoutEditor::hideable() const {
  QStringList out;
  const QStringList current = order();
  for (const QString& id : current)
    if (PanelParts::canHide(id, panel(), current)) out << id;
  return out;
}

// Gives the outlines of the shown movable parts relative to the notch's top left corner. Parts
// without a reported frame are left out until the view has measured them.
QVariantMap LayoutEditor::handles() const {
  QVariantMap out;
  const QRectF* notch = frame(QStringLiteral("notch"));
  const QPointF origin = notch ? notch->topLeft() : QPointF();
  const QStringList current = order();
  const bool exact = panel() == QLatin1String("tasks");
  for (const PanelPart& p : movable()) {
    if (!current.contains(p.id)) continue;
    const QRectF* f = frame(partKey(p.id));
    if (!f) continue;
    // Except on the tasks page, the outline has the same margins as the hit test in target(), so
    // what is drawn is what reacts.
    const QRectF r = exact ? *f : enlarged(*f, kPartMarginX, kPartMarginY);
    // With the notch at (100, 50), an exact frame at (120, 80) becomes (20, 30).
    out.insert(p.id, rectMap(r.translated(-origin)));
  }
  return out;
}

QString LayoutEditor::fullZoneName() const {
  const std::optional<Zone> z = fullZone();
  return z ? zoneKey(*z) : QString();
}

QVariantMap LayoutEditor::lines() const {
  // The pointer is over one zone at most, so the first line found is the only one.
  for (Zone z : kZones)
    if (const std::optional<double> line = insertion(z)) return {{zoneKey(z), *line}};
  return {};
}

int LayoutEditor::litSlot() const {
  const std::optional<Target> t = target();
  if (t && t->kind == Target::Kind::slot) return *t->index;
  // The selection is lit only while nothing is dragged; during a drag the slot under the pointer
  // alone counts.
  if (!m_item && m_selected) return *m_selected;
  return -1;
}

QString LayoutEditor::litPart() const {
  const std::optional<Target> t = target();
  // A target exists only with an item, which is why the item can be read below without another
  // test.
  if (!t || t->kind != Target::Kind::part || !t->index) return {};
  const QString id = order().value(*t->index);
  const auto* p = std::get_if<PartItem>(&*m_item);
  // A part held over its own place is not lit, as letting it go there would not move it to
  // another.
  return p && p->part.id == id ? QString() : id;
}

QVariantMap LayoutEditor::ghost() const {
  // The map's "kind" tells the view which form to draw: a widget has its own, while buttons and
  // parts share the tag.
  if (!m_item) return {};
  if (const auto* w = std::get_if<WidgetItem>(&*m_item))
    return {{QStringLiteral("kind"), QStringLiteral("widget")},
            {QStringLiteral("widget"), enumName::rawValue(w->kind)},
            {QStringLiteral("icon"), homeWidget::icon(w->kind)},
            {QStringLiteral("title"), L(homeWidget::titleKey(w->kind))}};
  if (const auto* b = std::get_if<ButtonItem>(&*m_item))
    return {{QStringLiteral("kind"), QStringLiteral("tag")},
            {QStringLiteral("symbol"), b->button.symbol},
            {QStringLiteral("text"), buttonTitle(b->button.action)}};
  const PanelPart& p = std::get<PartItem>(*m_item).part;
  return {{QStringLiteral("kind"), QStringLiteral("tag")},
          {QStringLiteral("symbol"), p.icon},
          {QStringLiteral("text"), p.title()}};
}

}  // namespace pebra
