/*
 * Holds the catalogue of page parts and the list operations the layout editor runs on part ids.
 * The catalogue is built on first use and then only read; its order is the default display order,
 * and its required flags steer both restore() and canHide(). Stored lists pass through restore()
 * before use, so ids that are no longer known drop out there. PanelPartsObject turns loosely typed
 * QML values into optionals and forwards to the same rules.
 */
#include "notch/panel/PanelParts.h"

#include <algorithm>

#include "core/Localization.h"
#include "monitor/Reading.h"
#include "productivity/TodoFilter.h"
#include "settings/AppSettings.h"

namespace pebra {

// Looked up on each call; the part itself holds just the key.
QString PanelPart::title() const { return L(titleKey); }

namespace {

PanelPart part(const char* id, const char* icon, const char* titleKey, bool required = false) {
  return {QString::fromLatin1(id), QString::fromLatin1(icon), QString::fromLatin1(titleKey), required};
}

QList<PanelPart> taskParts() {
  // One part per task filter, in declaration order.
  static const QMap<TodoFilter, const char*> icons = {{TodoFilter::all, "tray.full"},
                                                      {TodoFilter::active, "circle"},
                                                      {TodoFilter::done, "checkmark.circle"},
                                                      {TodoFilter::trash, "trash"}};
  QList<PanelPart> out;
  // The enum drives the list, not the icon map, so a filter without an icon still gets a part,
  // drawn as "circle".
  for (TodoFilter f : enumName::allCases<TodoFilter>())
    out.append({enumName::rawValue(f), QString::fromLatin1(icons.value(f, "circle")), todoFilter::titleKey(f),
                false});
  return out;
}

QList<PanelPart> statsParts() {
  // One part per reading, in case order.
  static const QMap<Reading, std::pair<const char*, const char*>> looks = {
      {Reading::cpu, {"cpu", "part.cpu"}},
      {Reading::gpu, {"display", "sys.gpu"}},
      {Reading::memory, {"memorychip", "widget.system.memory"}},
      {Reading::temp, {"thermometer.medium", "sys.heat"}},
      {Reading::fans, {"fanblades", "sys.fans"}},
      {Reading::network, {"network", "sys.network"}},
      {Reading::storage, {"internaldrive", "sys.storage"}},
      {Reading::battery, {"battery.100", "widget.system.battery"}},
  };
  QList<PanelPart> out;
  for (Reading r : enumName::allCases<Reading>()) {
    // A reading missing from the map still gets a part, with the look of the cpu one.
    const auto look = looks.value(r, {"cpu", "part.cpu"});
    out.append({enumName::rawValue(r), QString::fromLatin1(look.first), QString::fromLatin1(look.second), false});
  }
  return out;
}

// Pages without an entry, such as "tray" or "photos", have no parts: restore() gives them an empty
// list and canHide() refuses.
PanelParts::Catalogue makeCatalogue() {
  PanelParts::Catalogue c;
  c.insert(QStringLiteral("media"), {part("cover", "photo", "part.cover"), part("player", "play.fill", "part.player", true)});
  c.insert(QStringLiteral("pomodoro"),
           {part("timer", "timer", "part.timer", true), part("sessions", "list.bullet", "pomo.sessions")});
  c.insert(QStringLiteral("translate"), {part("source", "text.cursor", "part.source", true),
                                         part("target", "text.bubble", "part.target", true)});
  c.insert(QStringLiteral("bluetooth"),
           {part("connected", "dot.radiowaves.left.and.right", "bt.connected"), part("paired", "link", "bt.paired")});
  c.insert(QStringLiteral("tasks"), taskParts());
  c.insert(QStringLiteral("stats"), statsParts());
  c.insert(QStringLiteral("screentime"), {part("today", "hourglass", "st.today"),
                                          part("categories", "square.stack.3d.up", "st.categories"),
                                          part("apps", "square.grid.2x2", "st.apps")});
  c.insert(QStringLiteral("notes"), {part("list", "list.bullet", "part.list", true),
                                     part("editor", "square.and.pencil", "part.editor", true)});
  return c;
}

QStringList ids(const QList<PanelPart>& parts) {
  QStringList out;
  out.reserve(parts.size());
  for (const PanelPart& p : parts) out.append(p.id);
  return out;
}

// Turns a QML value into a position: undefined, null, NaN and text that isn't a number mean none.
// Fractions are cut toward zero, so 2.7 becomes 2.
std::optional<int> intFrom(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || d != d) return std::nullopt;
  // Limits the value before the cast, because converting a double outside int's range is undefined
  // behaviour.
  if (d < -2147483647.0) return -2147483647;
  if (d > 2147483647.0) return 2147483647;
  return int(d);
}

}  // namespace

const PanelParts::Catalogue& PanelParts::all() {
  static const Catalogue catalogue = makeCatalogue();
  return catalogue;
}

QList<PanelPart> PanelParts::parts(const QString& panel) { return all().value(panel); }

// For "media", a stored list of cover, x, cover keeps the first cover, drops x as unknown, skips
// the repeat and appends the required player, giving cover, player.
QStringList PanelParts::restore(const std::optional<QStringList>& stored, const QString& panel) {
  const QList<PanelPart> catalogue = parts(panel);
  if (!stored) return ids(catalogue);
  QStringList out;
  for (const QString& id : *stored) {
    if (out.contains(id)) continue;
    for (const PanelPart& p : catalogue) {
      if (p.id == id) {
        out.append(id);
        break;
      }
    }
  }
  // Missing required parts go to the end in catalogue order, so the order the user stored isn't
  // disturbed.
  for (const PanelPart& p : catalogue)
    if (p.required && !out.contains(p.id)) out.append(p.id);
  // Reached with an empty list only when the page has no required part: an empty stored list for
  // "screentime" brings back today, categories and apps.
  if (out.isEmpty()) return ids(catalogue);
  return out;
}

// With a, b, c shown, placing c at 0 swaps it with a and gives c, b, a; the parts between don't
// shift. Placing a hidden d at 1 inserts it and gives a, d, b, c.
QStringList PanelParts::placing(const QString& id, std::optional<int> at, const QStringList& shown) {
  QStringList out = shown;
  const qsizetype i = out.indexOf(id);
  if (i >= 0) {
    if (!at || *at < 0 || *at >= out.size()) return out;
    out.swapItemsAt(i, *at);
    return out;
  }
  // A hidden part: the position is clamped to the list's bounds, so a
  // negative one inserts at the front instead of out of range.
  qsizetype pos = out.size();
  // The upper bound is the size itself, not the last index, so a position past the end appends.
  if (at) pos = std::clamp<qsizetype>(*at, 0, out.size());
  out.insert(pos, id);
  return out;
}

// Needs the list as currently shown, since the last visible part is refused even when it isn't
// required.
bool PanelParts::canHide(const QString& id, const QString& panel, const QStringList& shown) {
  if (shown.size() <= 1) return false;
  if (!shown.contains(id)) return false;
  const auto it = all().constFind(panel);
  if (it == all().constEnd()) return false;
  for (const PanelPart& p : *it)
    if (p.id == id) return !p.required;
  return false;
}

QStringList PanelParts::stored(const AppSettings& settings, const QString& panel) {
  const AppSettings::PanelParts map = settings.panelParts();
  const auto it = map.constFind(panel);
  // Keeps "no entry" apart from an empty list, which restore() treats differently.
  return restore(it == map.constEnd() ? std::nullopt : std::optional<QStringList>(*it), panel);
}

QStringList PanelPartsObject::restore(const QVariant& stored, const QString& panel) {
  // An empty array from QML is valid and not null, so it goes on as a stored list and isn't
  // replaced by the defaults here.
  if (!stored.isValid() || stored.isNull()) return PanelParts::restore(std::optional<QStringList>(), panel);
  return PanelParts::restore(std::optional<QStringList>(stored.toStringList()), panel);
}

QStringList PanelPartsObject::placing(const QString& id, const QVariant& at, const QStringList& shown) {
  return PanelParts::placing(id, intFrom(at), shown);
}

// The key names are what QML reads. The title is resolved during the call, so the returned maps
// hold finished text.
QVariantList PanelPartsObject::catalogue(const QString& panel) {
  QVariantList out;
  for (const PanelPart& p : PanelParts::parts(panel))
    out.append(QVariantMap{{QStringLiteral("id"), p.id},
                           {QStringLiteral("icon"), p.icon},
                           {QStringLiteral("titleKey"), p.titleKey},
                           {QStringLiteral("title"), p.title()},
                           {QStringLiteral("required"), p.required}});
  return out;
}

QStringList PanelPartsObject::stored(const QString& panel) { return PanelParts::stored(AppSettings::shared(), panel); }

}  // namespace pebra
