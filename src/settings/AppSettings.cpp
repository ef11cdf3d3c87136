/*
 * Loads the settings from UserDefaults when constructed and writes every later change back. The
 * PEBRA_SETTINGS rows are expanded three times here: into start-up reads, setters, and getters and
 * setters in plain forms for QML. SettingReader turns a stored value into a typed one, stored()
 * does the reverse, and Form converts to and from QML. All these paths end in the same setter,
 * which updates the member, writes the key and notifies. The button strips are read after the
 * rows, because they need defaults and repairs of their own.
 */
#include "settings/AppSettings.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/Colors.h"
#include "core/UserDefaults.h"
#include "notch/strips/Strips.h"
#include "services/AppLauncher.h"

namespace pebra {

namespace {

// Clamping happens in 64 bits before narrowing, so 5000000000 with the limits 0 and 100 gives 100
// and does not wrap. Both limits must fit an int, with lo no greater than hi.
int clampInt(qint64 v, qint64 lo, qint64 hi) { return int(std::clamp(v, lo, hi)); }

// A whole number that fits an int, from a stored integer or a double with no
// fraction.
std::optional<int> wholeNumber(const QVariant& v) {
  // A double of 25.0 gives 25, while 25.5 gives none. Other types are not converted, so the text
  // "25" also gives none.
  switch (UserDefaults::typeOf(v)) {
    case UserDefaults::Type::Int: {
      const qint64 n = v.toLongLong();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
      return int(n);
    }
    case UserDefaults::Type::Double: {
      const double d = v.toDouble();
      // The range is tested before the cast, because converting a double that does not fit an int
      // is undefined.
      if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        return std::nullopt;
      return int(d);
    }
    default: return std::nullopt;
  }
}

// Lists are stored as a QVariantList of texts; textList() reads that form back and also accepts a
// QStringList.
QVariantList stringsVariant(const QStringList& l) {
  QVariantList out;
  for (const QString& s : l) out.append(s);
  return out;
}

// A list whose every element is a text; std::nullopt otherwise.
std::optional<QStringList> textList(const QVariant& v) {
  if (v.typeId() == QMetaType::QStringList) return v.toStringList();
  if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
  QStringList out;
  for (const QVariant& e : v.toList()) {
    // One element of another type refuses the whole list; dropping it would silently change what
    // was chosen.
    if (e.typeId() != QMetaType::QString) return std::nullopt;
    out.append(e.toString());
  }
  return out;
}

// Each value of `map` converted, or none when one does not convert.
template <class V, class Convert>
std::optional<QMap<QString, V>> eachValue(const QVariantMap& map, Convert convert) {
  // An empty map converts to an empty map, which is a success and not none.
  QMap<QString, V> out;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const std::optional<V> v = convert(it.value());
    if (!v) return std::nullopt;
    out.insert(it.key(), *v);
  }
  return out;
}

// Selects the stored() overload for lists of enums. QStringList is a QList too, but its elements
// are no enum, so it keeps its own overload.
template <class T>
inline constexpr bool isEnumList = false;
template <class E>
inline constexpr bool isEnumList<QList<E>> = std::is_enum_v<E>;

// ---------------------------------------------------------------------------
// How each setting is read at start: `read` in its row of PEBRA_SETTINGS.

class SettingReader {
 public:
  // The defaults are held by reference, so a reader must not outlive them. When a read method
  // gives none, readSettings() skips the setter and the member keeps its initial value.
  SettingReader(const UserDefaults& defaults, QString key) : d(defaults), key(std::move(key)) {}

  // A text.
  std::optional<QString> text() const {
    const QVariant v = d.value(key);
    if (UserDefaults::typeOf(v) != UserDefaults::Type::String) return std::nullopt;
    return v.toString();
  }
  // The case whose raw value the text is.
  template <class E>
  std::optional<E> raw() const {
    if (auto v = text()) return enumName::fromRaw<E>(*v);
    return std::nullopt;
  }
  // When present, as a Boolean.
  std::optional<bool> flag() const {
    // The check separates an absent key from a stored false: absent leaves the initial value,
    // which may be true. flagOrFalse() has no such check and overrides it.
    if (!d.contains(key)) return std::nullopt;
    return d.boolValue(key);
  }
  // Always: absent is false.
  std::optional<bool> flagOrFalse() const { return d.boolValue(key); }
  // When present, as a whole number clamped to lo...hi.
  std::optional<int> clamped(qint64 lo, qint64 hi) const {
    // An absent key gives none, so the initial value stays; clamping applies to stored values
    // alone.
    if (!d.contains(key)) return std::nullopt;
    return clampInt(d.integerValue(key), lo, hi);
  }
  // A stored integer or double.
  std::optional<double> number() const {
    const QVariant v = d.value(key);
    const auto t = UserDefaults::typeOf(v);
    if (t == UserDefaults::Type::Int || t == UserDefaults::Type::Double) return v.toDouble();
    return std::nullopt;
  }
  // Negative, infinite and NaN values are refused, not clamped, and the initial value stays.
  std::optional<double> nonNegative() const {
    if (auto v = number(); v && std::isfinite(*v) && *v >= 0) return v;
    return std::nullopt;
  }
  // NaN is refused because std::clamp would pass it through. An infinity is accepted and becomes
  // the nearer limit.
  std::optional<double> clampedNumber(double lo, double hi) const {
    if (auto v = number(); v && !std::isnan(*v)) return std::clamp(*v, lo, hi);
    return std::nullopt;
  }
  // The comparison is exact: a value close to an allowed one gives none and is not moved to it.
  std::optional<double> oneOf(std::initializer_list<double> allowed) const {
    const double v = d.doubleValue(key);
    if (std::find(allowed.begin(), allowed.end(), v) != allowed.end()) return v;
    return std::nullopt;
  }
  // A list of texts.
  std::optional<QStringList> strings() const { return textList(d.value(key)); }
  // Always: the list of texts, or none.
  std::optional<std::optional<QStringList>> maybeStrings() const { return strings(); }
  // Always: the list of texts, or the given list when there is none.
  std::optional<QStringList> stringsOr(const std::function<QStringList()>& fallback) const {
    // A stored empty list counts as a list, so a user who removed every entry does not get the
    // fallback back.
    if (auto v = strings()) return v;
    return fallback ? fallback() : QStringList();
  }
  // Always: the cases whose raw values the list holds, unknown ones left out.
  template <class E>
  std::optional<QList<E>> knownRaws() const {
    // Unknown names are dropped one by one, so the rest of the list survives.
    // Form<QList<E>>::from() is stricter and refuses the list.
    QList<E> out;
    for (const QString& raw : strings().value_or(QStringList()))
      if (auto e = enumName::fromRaw<E>(raw)) out.append(*e);
    return out;
  }
  // Always: the home board restored from the stored list.
  std::optional<QList<HomeWidget>> board() const { return homeWidget::restore(strings()); }
  // A page id, or empty.
  std::optional<QString> pageID() const {
    // Empty is accepted as a value of its own; a text that is neither empty nor a known panel id
    // gives none.
    if (auto v = text(); v && (v->isEmpty() || NotchAction::panelIDs().contains(*v))) return v;
    return std::nullopt;
  }
  // At most `most` of the listed time zones the system knows.
  std::optional<QStringList> zones(int most) const {
    const auto ids = strings();
    if (!ids) return std::nullopt;
    QStringList out;
    for (const QString& id : *ids) {
      // The limit counts accepted zones, so unknown ids use up no place: with `most` 2, an unknown
      // id followed by three known ones gives the first two known ones.
      if (out.size() == most) break;
      if (QTimeZone::isTimeZoneIdAvailable(id.toUtf8())) out.append(id);
    }
    return out;
  }
  std::optional<ShortcutMap> shortcuts() const {
    // The type is checked first, so a value that is not Data gives none and is never handed to the
    // decoder.
    if (d.type(key) != UserDefaults::Type::Data) return std::nullopt;
    return decodeShortcuts(d.dataValue(key));
  }
  // Always: page id -> part ids; any page whose ids are not all texts
  // empties the map.
  std::optional<settings::PanelParts> panelParts() const {
    return eachValue<QStringList>(map(), textList).value_or(settings::PanelParts());
  }
  // Always: phase key -> minutes clamped to 1...120; any value that is not
  // a whole number empties the map.
  std::optional<settings::PhaseMinutes> phaseMinutes() const {
    // The value must be whole before it is clamped: 0 becomes 1 and 500 becomes 120, but 2.5 fails
    // and empties the map.
    const auto minutes = [](const QVariant& v) -> std::optional<int> {
      if (const auto n = wholeNumber(v)) return std::clamp(*n, 1, 120);
      return std::nullopt;
    };
    return eachValue<int>(map(), minutes).value_or(settings::PhaseMinutes());
  }
  // Read elsewhere.
  template <class T>
  std::optional<T> none() const {
    // Giving none keeps readSettings() from calling the setter for such a row. T cannot be
    // deduced, so the caller has to name it.
    return std::nullopt;
  }

 private:
  // A stored map; empty for anything else.
  QVariantMap map() const {
    const QVariant v = d.value(key);
    return UserDefaults::typeOf(v) == UserDefaults::Type::Map ? v.toMap() : QVariantMap();
  }

  const UserDefaults& d;
  QString key;
};

// ---------------------------------------------------------------------------
// What each type writes to its key.

QVariant stored(bool v) { return v; }
// Widened so that integers are written with one variant type, LongLong.
QVariant stored(int v) { return qint64(v); }
QVariant stored(double v) { return v; }
QVariant stored(const QString& v) { return v; }
QVariant stored(const QStringList& v) { return stringsVariant(v); }
// Enums are stored by raw value and not by number, so reordering the cases does not change the
// meaning of stored settings.
template <class E>
  requires std::is_enum_v<E>
QVariant stored(E v) {
  return enumName::rawValue(v);
}
template <class L>
  requires isEnumList<L>
QVariant stored(const L& list) {
  QVariantList out;
  for (auto e : list) out.append(enumName::rawValue(e));
  return out;
}
// Shortcuts and strips are written in encoded form; shortcuts() and load() are the matching
// readers and expect the type Data.
QVariant stored(const ShortcutMap& v) { return encodeShortcuts(v); }
QVariant stored(const NotchStrip& v) { return encodeStrip(v); }

// Used for both the stored map and the QML form, which keeps the two alike.
QVariantMap partsMap(const settings::PanelParts& parts) {
  QVariantMap out;
  for (auto it = parts.cbegin(); it != parts.cend(); ++it) out.insert(it.key(), stringsVariant(it.value()));
  return out;
}
QVariant stored(const settings::PanelParts& v) { return partsMap(v); }

QVariantMap minutesMap(const settings::PhaseMinutes& minutes) {
  QVariantMap out;
  for (auto it = minutes.cbegin(); it != minutes.cend(); ++it) out.insert(it.key(), qint64(it.value()));
  return out;
}
QVariant stored(const settings::PhaseMinutes& v) { return minutesMap(v); }

// The type of v picks the stored() overload. For an optional list the plain function below is
// preferred over this template.
template <class T>
void store(UserDefaults& d, const QString& key, const T& v) {
  d.setValue(key, stored(v));
}
// None removes the key.
void store(UserDefaults& d, const QString& key, const std::optional<QStringList>& v) {
  // Removing the key keeps "no list" apart from an empty list, which is written as a list.
  if (v) d.setValue(key, stringsVariant(*v));
  else d.remove(key);
}

// ---------------------------------------------------------------------------
// The plain forms QML reads and writes; `from` gives none for a form that
// does not convert.

template <class T>
struct Form;

template <class E>
  requires std::is_enum_v<E>
struct Form<E> {
  static QString to(E v) { return enumName::rawValue(v); }
  static std::optional<E> from(const QString& raw) { return enumName::fromRaw<E>(raw); }
};

// The conversion from QML is all or nothing: one unknown name gives none, and the setting stays as
// it was.
template <class E>
  requires std::is_enum_v<E>
struct Form<QList<E>> {
  static QStringList to(const QList<E>& list) {
    QStringList out;
    for (E e : list) out.append(enumName::rawValue(e));
    return out;
  }
  static std::optional<QList<E>> from(const QStringList& raws) {
    QList<E> out;
    for (const QString& raw : raws) {
      const auto e = enumName::fromRaw<E>(raw);
      if (!e) return std::nullopt;
      out.append(*e);
    }
    return out;
  }
};

template <>
struct Form<ShortcutMap> {
  static QVariantMap to(const ShortcutMap& map) {
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) out.insert(it.key(), it.value().toJson().toVariantMap());
    return out;
  }
  // A single entry that is no valid shortcut refuses the whole map, so a faulty call from QML
  // cannot store part of it.
  static std::optional<ShortcutMap> from(const QVariantMap& map) {
    return eachValue<Shortcut>(map, [](const QVariant& v) { return Shortcut::fromJson(QJsonValue::fromVariant(v)); });
  }
};

template <>
struct Form<settings::PanelParts> {
  static QVariantMap to(const settings::PanelParts& parts) { return partsMap(parts); }
  static std::optional<settings::PanelParts> from(const QVariantMap& map) { return eachValue<QStringList>(map, textList); }
};

template <>
struct Form<settings::PhaseMinutes> {
  static QVariantMap to(const settings::PhaseMinutes& minutes) { return minutesMap(minutes); }
  static std::optional<settings::PhaseMinutes> from(const QVariantMap& map) {
    // QML numbers arrive as int or double.
    return eachValue<int>(map, [](const QVariant& v) {
      // A plain int is widened to the LongLong form in which integers are stored before
      // wholeNumber() looks at its type.
      return wholeNumber(v.typeId() == QMetaType::Int ? QVariant(v.toLongLong()) : v);
    });
  }
};

// Two levels of optional are in play: an outer none means the value is refused, while an inner
// none is a valid value that removes the key.
template <>
struct Form<std::optional<QStringList>> {
  // null when absent.
  static QVariant to(const std::optional<QStringList>& v) {
    if (!v) return QVariant::fromValue(nullptr);
    return QVariant(*v);
  }
  // null or undefined: none.
  static std::optional<std::optional<QStringList>> from(const QVariant& value) {
    // A JavaScript array arrives wrapped.
    const QVariant v =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    // The inner type is spelled out because a bare std::nullopt would mean refusal.
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr) return std::optional<QStringList>();
    if (auto ids = textList(v)) return std::optional<QStringList>(*ids);
    return std::nullopt;
  }
};

template <>
struct Form<NotchStrip> {
  static QVariantList to(const NotchStrip& strip) { return Strips::stripList(strip); }
  static std::optional<NotchStrip> from(const QVariantList& list) {
    NotchStrip out;
    for (const QVariant& v : list) {
      // One button that does not parse refuses the whole strip; the order of the list becomes the
      // order of the buttons.
      const auto b = NotchButton::fromJson(QJsonValue::fromVariant(v));
      if (!b) return std::nullopt;
      out.append(*b);
    }
    return out;
  }
};

}  // namespace

// The defaults are kept by reference and must outlive this object; dockApps is needed during
// construction alone. Values are read through the setters, so a clamped or repaired value is
// written back at once, and the signals fire before anyone can be connected.
AppSettings::AppSettings(UserDefaults& defaults, std::function<QStringList()> dockApps, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
  readSettings(dockApps);
  readStrips();
}

AppSettings& AppSettings::shared() {
  // Without a stored list the launcher starts with the desktop's favourites.
  static AppSettings* instance = new AppSettings(UserDefaults::standard(), &AppLauncher::dockApps);
  return *instance;
}

// ---------------------------------------------------------------------------
// Each setting from its row: the start-up read, the setter (store, write the
// key, notify) and the plain form's getter and setter.

void AppSettings::readSettings(const std::function<QStringList()>& dockApps) {
// Each row gets its own block, so r and v do not clash between rows. The row's `read` expression
// is evaluated where r and dockApps are in scope, and none skips the setter.
#define PEBRA_SETTING_READ(form, type, name, Name, key, def, read) \
  {                                                                \
    const SettingReader r(m_defaults, QStringLiteral(key));        \
    if (std::optional<type> v = read) set##Name(*v);               \
  }
  PEBRA_SETTINGS(PEBRA_SETTING_READ)
#undef PEBRA_SETTING_READ
}

// The member and the key are updated before the signal, so a slot that reads either one sees the
// new value. There is no comparison with the old value: setting the same value again writes and
// notifies again.
#define PEBRA_SETTING_SETTER(form, type, name, Name, key, def, read) \
  void AppSettings::set##Name(settings::Param<type> v) {             \
    m_##name = v;                                                    \
    store(m_defaults, QStringLiteral(key), v);                       \
    emit name##Changed();                                            \
    changed(&AppSettings::name##Changed);                            \
  }
PEBRA_SETTINGS(PEBRA_SETTING_SETTER)
#undef PEBRA_SETTING_SETTER

#define PEBRA_SETTING_FORMS_PLAIN(type, name, Name)
#define PEBRA_SETTING_FORMS_FORM(form, type, name, Name)                                                   \
  PEBRA_SETTING_FORM_TYPE_##form AppSettings::PEBRA_SETTING_FORM_NAME_##form(name)() const {                \
    return Form<type>::to(m_##name);                                                                        \
  }                                                                                                         \
  void AppSettings::PEBRA_SETTING_FORM_NAME_##form(set##Name)(const PEBRA_SETTING_FORM_TYPE_##form& value) { \
    if (auto v = Form<type>::from(value)) set##Name(*v);                                                    \
  }
#define PEBRA_SETTING_FORMS_RAW(type, name, Name) PEBRA_SETTING_FORMS_FORM(RAW, type, name, Name)
#define PEBRA_SETTING_FORMS_RAWS(type, name, Name) PEBRA_SETTING_FORMS_FORM(RAWS, type, name, Name)
#define PEBRA_SETTING_FORMS_MAP(type, name, Name) PEBRA_SETTING_FORMS_FORM(MAP, type, name, Name)
#define PEBRA_SETTING_FORMS_VARIANT(type, name, Name) PEBRA_SETTING_FORMS_FORM(VARIANT, type, name, Name)
#define PEBRA_SETTING_FORMS_LIST(type, name, Name) PEBRA_SETTING_FORMS_FORM(LIST, type, name, Name)
#define PEBRA_SETTING_FORMS(form, type, name, Name, key, def, read) PEBRA_SETTING_FORMS_##form(type, name, Name)
PEBRA_SETTINGS(PEBRA_SETTING_FORMS)

void AppSettings::changed(void (AppSettings::*signal)()) {
  // hasSides is computed from the two side settings, so a change of either must announce it too.
  // The signal may come even when the result is the same.
  if (signal == &AppSettings::sideLeftChanged || signal == &AppSettings::sideRightChanged) emit hasSidesChanged();
}

// ---------------------------------------------------------------------------
// The strips

void AppSettings::readStrips() {
  // A strip that cannot be loaded takes its default. The setters fill the members that the repairs
  // below work on, so these two lines must come first.
  setRightButtons(load(rightButtonsKey).value_or(defaultRight()));
  setBottomButtons(load(bottomButtonsKey).value_or(defaultBottom()));

  // The page "pet" is gone.
  setBottomButtons(replacingPet(m_bottomButtons));
  setRightButtons(replacingPet(m_rightButtons));

  // The tab bar always offers tasks, screen time and notes.
  static const std::pair<const char*, const char*> required[] = {
      {"checklist", "tasks"}, {"hourglass", "screentime"}, {"note.text", "notes"}};
  // Each pass looks at the current m_bottomButtons, so a button added by an earlier pass is kept.
  for (const auto& [symbol, page] : required) {
    const NotchAction open = NotchAction::openView(QString::fromLatin1(page));
    const bool has = std::any_of(m_bottomButtons.cbegin(), m_bottomButtons.cend(),
                                 [&open](const NotchButton& b) { return b.action == open; });
    if (has) continue;
    // New buttons go in just before the settings button, or at the end when there is none, since
    // find_if then returns end(). If tasks and notes are missing, both land before settings, tasks
    // first.
    NotchStrip strip = m_bottomButtons;
    const auto settings = std::find_if(strip.begin(), strip.end(), [](const NotchButton& b) {
      return b.action.kind() == NotchAction::Kind::openSettings;
    });
    strip.insert(settings, NotchButton::make(QString::fromLatin1(symbol), open));
    setBottomButtons(strip);
  }

  // The header always has a pin.
  NotchStrip header = load(headerButtonsKey).value_or(defaultHeader());
  const bool hasPin = std::any_of(header.cbegin(), header.cend(), [](const NotchButton& b) {
    return b.action.kind() == NotchAction::Kind::togglePin;
  });
  // The pin goes in front of the existing buttons, whose order is kept; a strip that already has
  // one is left as it is.
  if (!hasPin) header.prepend(NotchButton::make(QStringLiteral("pin"), NotchAction::make(NotchAction::Kind::togglePin)));
  setHeaderButtons(header);
}

// None for a key that is absent or of another type, which makes readStrips() use the default
// strip.
std::optional<NotchStrip> AppSettings::load(const QString& key) const {
  if (m_defaults.type(key) != UserDefaults::Type::Data) return std::nullopt;
  return decodeStrip(m_defaults.dataValue(key));
}

NotchStrip AppSettings::replacingPet(const NotchStrip& buttons) {
  const NotchAction pet = NotchAction::openView(QStringLiteral("pet"));
  const NotchAction clipboard = NotchAction::openView(QStringLiteral("clipboard"));
  // Looks through the whole strip first, so a clipboard button that comes after "pet" also
  // prevents a second one.
  bool hasClipboard = std::any_of(buttons.cbegin(), buttons.cend(),
                                  [&clipboard](const NotchButton& b) { return b.action == clipboard; });
  NotchStrip out;
  for (const NotchButton& b : buttons) {
    if (b.action != pet) {
      out.append(b);
    } else if (!hasClipboard) {
      out.append(NotchButton::make(QStringLiteral("doc.on.clipboard"), clipboard));
      // Later "pet" buttons are then dropped: A, pet, B, pet becomes A, clipboard, B.
      hasClipboard = true;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Derived values

bool AppSettings::hasSides() const { return m_sideLeft != SideItem::none || m_sideRight != SideItem::none; }

AppSettings::ActiveShortcuts AppSettings::activeShortcuts() const {
  ActiveShortcuts out;
  // With the snap keys switched off no shortcut is active, though the stored ones are kept.
  if (!m_snapKeys) return out;
  // m_snapShortcuts holds the layouts that differ from their default, so each missing layout is
  // filled in with its default.
  for (SnapLayout l : enumName::allCases<SnapLayout>())
    out.insert(l, m_snapShortcuts.value(enumName::rawValue(l), snapLayout::defaultShortcut(l)));
  return out;
}

// Gives a layout its shortcut and takes it away from any other layout that uses it, so that one
// combination does not trigger two layouts. Changes are gathered in a copy and set once, which
// means one write and one notification.
void AppSettings::setShortcut(SnapLayout layout, const Shortcut& shortcut) {
  ShortcutMap m = m_snapShortcuts;
  // A shortcut without modifiers takes nothing from the other layouts, so several of them can have
  // such a shortcut at once.
  if (shortcut.modifiers != 0) {
    for (SnapLayout other : enumName::allCases<SnapLayout>()) {
      if (other == layout) continue;
      const QString raw = enumName::rawValue(other);
      // The loser gets an explicit empty shortcut. Merely removing its entry would bring back its
      // default, which may be the very combination just taken.
      if (m_snapShortcuts.value(raw, snapLayout::defaultShortcut(other)) == shortcut) m.insert(raw, Shortcut{});
    }
  }
  const QString raw = enumName::rawValue(layout);
  // A layout back at its default needs no entry, which keeps the map to real differences.
  if (shortcut == snapLayout::defaultShortcut(layout)) m.remove(raw);
  else m.insert(raw, shortcut);
  setSnapShortcuts(m);
}

void AppSettings::setShortcut(const QString& layout, quint32 key, quint32 modifiers) {
  // A name that is no layout is ignored and nothing is written.
  if (auto l = enumName::fromRaw<SnapLayout>(layout)) setShortcut(*l, Shortcut{key, modifiers});
}

QColor AppSettings::waveformColor(const QColor& artwork) const {
  if (m_waveformColorModeRaw == QLatin1String("artwork")) return artwork;
  // Any mode other than "artwork" uses the chosen colour; a text that is no hex colour falls back
  // to the standard green.
  return colorFromHex(m_waveformColorHex).value_or(standardGreen());
}

}  // namespace pebra
