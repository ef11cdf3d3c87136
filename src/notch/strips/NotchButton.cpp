/*
 * Turns strip buttons and their actions into JSON and back, gives them labels, and builds the
 * default strips and the palette. Two constant tables drive this: one ties each action kind to its
 * JSON name and label key, the other lists the pages with their symbols. Decoding goes from the
 * strip down to a button, its action and the action's payload, handing a dotted path along so that
 * an error can name the failing value; the first failure ends the whole decode. Placing a button
 * works on a copy and leaves the given strip as it was.
 */
#include "notch/strips/NotchButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>
#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/Format.h"
#include "core/Localization.h"
#include "photos/PhotoDrive.h"

namespace pebra {

namespace {

using Kind = NotchAction::Kind;

// Encoding and decoding both read the name from here, so a changed name makes data encoded under
// the old one undecodable.
struct CaseInfo {
  Kind kind;
  const char* name;      // member name in the JSON form
  const char* labelKey;  // text of the label
};

// In case order.
constexpr std::array<CaseInfo, 9> kCases = {{
    {Kind::openView, "openView", "label.openView"},
    {Kind::launchApp, "launchApp", "label.launchApp"},
    {Kind::openURL, "openURL", "label.openURL"},
    {Kind::openSettings, "openSettings", "action.openSettings"},
    {Kind::refreshNowPlaying, "refreshNowPlaying", "action.refresh"},
    {Kind::toggleWaveform, "toggleWaveform", "label.toggleWave"},
    {Kind::togglePin, "togglePin", "action.togglePin"},
    {Kind::lockKeyboard, "lockKeyboard", "action.lockKeyboard"},
    {Kind::none, "none", "label.none"},
}};

// A kind without a row gets the last row, so the row for none has to stay last.
const CaseInfo& info(Kind kind) {
  for (const CaseInfo& c : kCases) {
    if (c.kind == kind) return c;
  }
  return kCases.back();
}

// Written by NotchAction::toJson and required by actionAt for kinds that carry a payload.
const QString kPayloadKey = QStringLiteral("_0");

// Decoding failures in the form of the standard decoder's errors: the kind,
// the coding path of the failing value and a description.
QString describe(const char* kind, const QString& path, const QString& description) {
  // An empty path stands for the top-level value, giving for example "typeMismatch at <root>:
  // ...".
  const QString where = path.isEmpty() ? QStringLiteral("<root>") : path;
  return QString::fromLatin1(kind) + QStringLiteral(" at ") + where + QStringLiteral(": ") + description;
}

// Callers that don't want the text pass a null pointer, so the decoders can report without
// checking it themselves.
void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

QString jsonTypeName(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("a dictionary");
    // Undefined is what QJsonObject::value returns for an absent key; it leaves the switch and
    // reads "nothing".
    case QJsonValue::Undefined: break;
  }
  return QStringLiteral("nothing");
}

QString mismatch(const QString& path, const char* expected, const QJsonValue& found) {
  return describe("typeMismatch", path,
                  pebra::format(QStringLiteral("Expected to decode %@ but found %@ instead."),
                                {QString::fromLatin1(expected), jsonTypeName(found)}));
}

// The path is that of the object that lacks the key, not of the key itself: a third button without
// a symbol is reported at "2", not at "2.symbol".
QString keyNotFound(const QString& path, const QString& key) {
  return describe("keyNotFound", path,
                  pebra::format(QStringLiteral("No value associated with key \"%@\"."), {key}));
}

// "0" and "action" give "0.action"; at the root the key stands alone, without a leading dot.
QString join(const QString& path, const QString& key) {
  return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// Checks the outer object, the single case name, the case's value and then the payload, in that
// order. Each failure sets its own error text with the path reached so far, so the caller only has
// to pass the std::nullopt on.
std::optional<NotchAction> actionAt(const QJsonValue& v, const QString& path, QString* error) {
  if (!v.isObject()) {
    setError(error, mismatch(path, "NotchAction", v));
    return std::nullopt;
  }
  const QJsonObject obj = v.toObject();
  // Only members named after a case count; others are ignored.
  const CaseInfo* found = nullptr;
  // {} gives 0 and {"openView":{"_0":"media"},"togglePin":{}} gives 2; both are refused below,
  // since neither names one action.
  int count = 0;
  for (const CaseInfo& c : kCases) {
    if (obj.contains(QLatin1String(c.name))) {
      found = &c;
      ++count;
    }
  }
  if (count != 1) {
    setError(error, describe("typeMismatch(NotchAction)", path,
                             QStringLiteral("Invalid number of keys found, expected one.")));
    return std::nullopt;
  }
  // From here on found is not null, because a count of 1 means that the loop has set it.
  const QString casePath = join(path, QLatin1String(found->name));
  const QJsonValue value = obj.value(QLatin1String(found->name));
  // Payload-less kinds need an object too: {"togglePin":{}} decodes, {"togglePin":null} does not.
  if (!value.isObject()) {
    setError(error, mismatch(casePath, "Dictionary<String, Any>", value));
    return std::nullopt;
  }
  // Whatever the object holds is ignored for these kinds.
  if (!NotchAction::hasPayload(found->kind)) return NotchAction::make(found->kind);

  const QJsonObject payload = value.toObject();
  // Asked before reading the value, so that an absent payload is reported as keyNotFound and not
  // as a type mismatch.
  if (!payload.contains(kPayloadKey)) {
    setError(error, keyNotFound(casePath, kPayloadKey));
    return std::nullopt;
  }
  const QJsonValue text = payload.value(kPayloadKey);
  if (!text.isString()) {
    setError(error, mismatch(join(casePath, kPayloadKey), "String", text));
    return std::nullopt;
  }
  // These cases have to match hasPayload. A payload kind added there also needs a case here, or it
  // ends in the std::nullopt below without an error text.
  switch (found->kind) {
    case Kind::openView: return NotchAction::openView(text.toString());
    case Kind::launchApp: return NotchAction::launchApp(text.toString());
    case Kind::openURL: return NotchAction::openURL(text.toString());
    default: break;
  }
  return std::nullopt;
}

// An empty string counts as present and is accepted; only a missing key or a value of another type
// fails.
std::optional<QString> stringMember(const QJsonObject& obj, const QString& key, const QString& path,
                                    QString* error) {
  if (!obj.contains(key)) {
    setError(error, keyNotFound(path, key));
    return std::nullopt;
  }
  const QJsonValue v = obj.value(key);
  if (!v.isString()) {
    setError(error, mismatch(join(path, key), "String", v));
    return std::nullopt;
  }
  return v.toString();
}

// The members are checked in the order id, symbol, action, so with several bad ones the first in
// that order is reported. Other members are ignored.
std::optional<NotchButton> buttonAt(const QJsonValue& v, const QString& path, QString* error) {
  if (!v.isObject()) {
    setError(error, mismatch(path, "Dictionary<String, Any>", v));
    return std::nullopt;
  }
  const QJsonObject obj = v.toObject();
  const auto id = stringMember(obj, QStringLiteral("id"), path, error);
  if (!id) return std::nullopt;
  const auto symbol = stringMember(obj, QStringLiteral("symbol"), path, error);
  if (!symbol) return std::nullopt;
  const QString actionKey = QStringLiteral("action");
  if (!obj.contains(actionKey)) {
    setError(error, keyNotFound(path, actionKey));
    return std::nullopt;
  }
  const auto action = actionAt(obj.value(actionKey), join(path, actionKey), error);
  if (!action) return std::nullopt;
  NotchButton b;
  // The stored id is kept instead of making a new one, so a button that is encoded and decoded
  // again compares equal to itself.
  b.id = *id;
  b.symbol = *symbol;
  b.action = *action;
  return b;
}

// The pages, in the order the catalog and the settings list them, with the
// symbol of the button that opens each; "photos" only while a photo server
// is configured.
struct Page {
  // Serves as the payload of openView and as the tail of the "panel." text key.
  const char* id;
  const char* symbol;
};
constexpr Page kPages[] = {
    {"home", "house"},
    {"media", "music.note"},
    {"pomodoro", "timer"},
    {"tray", "tray.full.fill"},
    {"translate", "translate"},
    {"bluetooth", "dot.radiowaves.left.and.right"},
    {"tasks", "checklist"},
    {"stats", "chart.bar.fill"},
    {"screentime", "hourglass"},
    {"notes", "note.text"},
    {"clipboard", "doc.on.clipboard"},
    {"photos", "photo"},
};

bool offered(const Page& page, bool photosAvailable) {
  return photosAvailable || QLatin1String(page.id) != QLatin1String("photos");
}

// A new button that opens the page.
NotchButton view(const char* id) {
  // An id that is not in kPages falls through to a default button with an empty id, an empty
  // symbol and the action none, so the default strips must spell their ids as the table does.
  for (const Page& page : kPages)
    if (QLatin1String(page.id) == QLatin1String(id))
      return NotchButton::make(QString::fromLatin1(page.symbol), NotchAction::openView(QString::fromLatin1(id)));
  return NotchButton();
}

NotchStrip views(std::initializer_list<const char*> ids) {
  NotchStrip out;
  for (const char* id : ids) out.append(view(id));
  return out;
}

// Meant for kinds without a payload, as NotchAction::make leaves the payload empty.
NotchButton plain(const char* symbol, Kind kind) {
  return NotchButton::make(QString::fromLatin1(symbol), NotchAction::make(kind));
}

}  // namespace

// --- NotchAction ------------------------------------------------------------

NotchAction::NotchAction() = default;

NotchAction NotchAction::openView(const QString& id) { return NotchAction(Kind::openView, id); }
NotchAction NotchAction::launchApp(const QString& bundleId) { return NotchAction(Kind::launchApp, bundleId); }
NotchAction NotchAction::openURL(const QString& address) { return NotchAction(Kind::openURL, address); }
NotchAction NotchAction::make(Kind kind) { return NotchAction(kind, QString()); }

// Equality, encoding and decoding all ask this, so it decides for each kind whether the payload
// counts.
bool NotchAction::hasPayload(Kind kind) {
  return kind == Kind::openView || kind == Kind::launchApp || kind == Kind::openURL;
}

// Two openView actions for "media" and "notes" differ, while two togglePin actions are equal
// whatever their payload. placing relies on this to find a button that does the same thing.
bool NotchAction::operator==(const NotchAction& other) const {
  return m_kind == other.m_kind && (!hasPayload() || m_payload == other.m_payload);
}

// For openView the page's title goes into the text; for an app or an address the raw payload does.
QString NotchAction::label() const {
  const QString key = QString::fromLatin1(info(m_kind).labelKey);
  switch (m_kind) {
    case Kind::openView: return pebra::format(L(key), {pageTitle(m_payload)});
    case Kind::launchApp:
    case Kind::openURL: return pebra::format(L(key), {m_payload});
    default: break;
  }
  return L(key);
}

QStringList NotchAction::panelIDs(bool photosAvailable) {
  QStringList ids;
  for (const Page& page : kPages)
    if (offered(page, photosAvailable)) ids.append(QString::fromLatin1(page.id));
  return ids;
}

const QStringList& NotchAction::panelIDs() {
  static const QStringList ids = panelIDs(PhotoDrive::available());
  return ids;
}

// The cached list decides. While it lacks "photos", that id is not looked up as a text but becomes
// "Photos" through capitalized.
QString NotchAction::pageTitle(const QString& id) {
  if (panelIDs().contains(id)) return L(QStringLiteral("panel.") + id);
  return capitalized(id);
}

// Only white space starts a new word, and it is kept as it is: "foo-bar  BAZ" becomes "Foo-bar
// Baz".
QString NotchAction::capitalized(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool wordStart = true;
  for (const QChar c : text) {
    if (c.isSpace()) {
      out.append(c);
      wordStart = true;
    } else if (wordStart) {
      // Goes through QString because one character can become several in upper case, such as "ß"
      // to "SS".
      out.append(QString(c).toUpper());
      wordStart = false;
    } else {
      out.append(QString(c).toLower());
    }
  }
  return out;
}

QString NotchAction::caseName(Kind kind) { return QString::fromLatin1(info(kind).name); }

// The match is exact and case-sensitive. "none" is a valid name and gives Kind::none, which is not
// the same as the std::nullopt for an unknown name.
std::optional<NotchAction::Kind> NotchAction::kindFromCaseName(const QString& name) {
  for (const CaseInfo& c : kCases) {
    if (name == QLatin1String(c.name)) return c.kind;
  }
  return std::nullopt;
}

QJsonObject NotchAction::toJson() const {
  QJsonObject value;
  // Without a payload the value stays an empty object, which actionAt needs to accept the case.
  if (hasPayload()) value.insert(kPayloadKey, m_payload);
  QJsonObject obj;
  obj.insert(caseName(m_kind), value);
  return obj;
}

std::optional<NotchAction> NotchAction::fromJson(const QJsonValue& v, QString* error) {
  return actionAt(v, QString(), error);
}

// --- NotchButton ------------------------------------------------------------

QString NotchButton::newID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

NotchButton NotchButton::make(const QString& symbol, const NotchAction& action) {
  NotchButton b;
  b.id = newID();
  b.symbol = symbol;
  b.action = action;
  return b;
}

// The id counts as well, so two buttons made separately with the same symbol and action are not
// equal. Compare the actions to find out whether they do the same.
bool NotchButton::operator==(const NotchButton& other) const {
  return id == other.id && symbol == other.symbol && action == other.action;
}

QJsonObject NotchButton::toJson() const {
  QJsonObject obj;
  obj.insert(QStringLiteral("id"), id);
  obj.insert(QStringLiteral("symbol"), symbol);
  obj.insert(QStringLiteral("action"), action.toJson());
  return obj;
}

std::optional<NotchButton> NotchButton::fromJson(const QJsonValue& v, QString* error) {
  return buttonAt(v, QString(), error);
}

// Pages come first, then the five fixed actions: 17 entries with photos, 16 without. launchApp and
// openURL are left out, since they need a payload that is not known here.
QList<NotchButton> NotchButton::catalog(bool photosAvailable) {
  QList<NotchButton> list;
  for (const Page& page : kPages)
    if (offered(page, photosAvailable)) list.append(view(page.id));
  list.append(plain("pin", Kind::togglePin));
  list.append(plain("gearshape", Kind::openSettings));
  list.append(plain("keyboard", Kind::lockKeyboard));
  list.append(plain("arrow.clockwise", Kind::refreshNowPlaying));
  list.append(plain("eye", Kind::toggleWaveform));
  return list;
}

const QList<NotchButton>& NotchButton::catalog() {
  // The ids are made on the first call and then stay the same, so an entry can be recognised by
  // its id across calls.
  static const QList<NotchButton> list = catalog(PhotoDrive::available());
  return list;
}

// --- Strips -----------------------------------------------------------------

NotchStrip defaultRight() { return views({"media", "pomodoro", "home"}); }

NotchStrip defaultBottom() {
  return views({"pomodoro", "tray", "translate", "bluetooth", "tasks", "stats", "screentime", "notes", "clipboard"});
}

NotchStrip defaultHeader() {
  return {
      plain("pin", Kind::togglePin),
      plain("keyboard", Kind::lockKeyboard),
      plain("arrow.clockwise", Kind::refreshNowPlaying),
      plain("eye", Kind::toggleWaveform),
      plain("gearshape", Kind::openSettings),
  };
}

// All or nothing: one bad element loses the whole strip, unlike Strips::stripFrom, which skips it.
// "[]" is valid and gives an empty strip.
std::optional<NotchStrip> decodeStrip(const QByteArray& json, QString* error) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    setError(error, describe("dataCorrupted", QString(),
                             QStringLiteral("The given data was not valid JSON: ") + parseError.errorString()));
    return std::nullopt;
  }
  if (!doc.isArray()) {
    // An object is passed on so that the text can say "a dictionary"; any other document is
    // reported as null.
    setError(error, mismatch(QString(), "Array<Any>", doc.isObject() ? QJsonValue(doc.object()) : QJsonValue()));
    return std::nullopt;
  }
  const QJsonArray array = doc.array();
  NotchStrip strip;
  strip.reserve(array.size());
  for (qsizetype i = 0; i < array.size(); ++i) {
    // The index starts the path, so a payload of the wrong type in the third button is reported at
    // "2.action.openView._0".
    const auto button = buttonAt(array.at(i), QString::number(i), error);
    if (!button) return std::nullopt;
    strip.append(*button);
  }
  return strip;
}

QByteArray encodeStrip(const NotchStrip& strip) {
  QJsonArray array;
  for (const NotchButton& b : strip) array.append(b.toJson());
  return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Takes out a matching button first, then checks the room and inserts. The given button goes in
// with its own id and symbol, even where the match was by action only.
std::optional<NotchStrip> placing(const NotchStrip& strip, const NotchButton& button, int at, int max) {
  NotchStrip out = strip;
  // Counts in the strip as it was before the removal; -1 becomes 0, and a value past the end
  // becomes the end.
  qsizetype target = std::clamp<qsizetype>(at, 0, out.size());
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out.at(i).id == button.id || out.at(i).action == button.action) {
      out.removeAt(i);
      // Removing a button in front of the target moves the target one place left. In [A, B, C],
      // dropping A at 3 turns the target into 2 and gives [B, C, A]; dropping C at 0 leaves it at
      // 0 and gives [C, A, B].
      if (i < target) --target;
      break;
    }
  }
  // Checked after the removal, so a move within a full strip works: with max 5, five buttons
  // become four and there is room again. A new button finds five and is refused.
  if (out.size() >= max) return std::nullopt;
  out.insert(target, button);
  return out;
}

}  // namespace pebra
