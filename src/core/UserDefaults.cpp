/*
 * Keeps typed settings in memory and mirrors them in one JSON file. The constructor loads the
 * file; setValue() reduces a value to one of eight stored types, updates the map under the mutex,
 * queues a write and emits changed(). flush() encodes the whole map and replaces the file in one
 * step, so a burst of changes costs one write. Typed readers copy the value out under the mutex
 * and convert it after the lock is released. A file that cannot be read or decoded is moved aside
 * where possible, so that the next write does not destroy it.
 */
#include "core/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <limits>

#include "core/Moments.h"

namespace pebra {

namespace {

// On disk every value is a one-member object naming its type, so that 1 and
// 1.0, or a text and data, stay apart: {"int":1}, {"double":1.5},
// {"bool":true}, {"string":"x"}, {"data":"<base64>"}, {"date":<seconds since
// 2001-01-01 UTC>}, {"list":[...]}, {"map":{...}}.

QVariant normalise(const QVariant& v);

QVariant fromJson(const QJsonValue& json);

// Each element through `convert`; invalid as soon as one element is.
template <typename List, typename Convert>
QVariant listOf(const List& in, Convert convert) {
  QVariantList out;
  for (const auto& e : in) {
    QVariant v = convert(e);
    if (!v.isValid()) return {};
    out.append(v);
  }
  // An empty input gives an empty but valid list, which stays apart from the invalid result.
  return out;
}

// Each value through `convert`, keys kept; invalid as soon as one value is.
template <typename Map, typename Convert>
QVariant mapOf(const Map& in, Convert convert) {
  QVariantMap out;
  for (auto it = in.begin(); it != in.end(); ++it) {
    QVariant v = convert(it.value());
    if (!v.isValid()) return {};
    out.insert(it.key(), v);
  }
  return out;
}

// Expects a value that normalise() has accepted, since typeOf() knows only those types. Anything
// else becomes JSON null, which fromJson() rejects.
QJsonValue toJson(const QVariant& v) {
  QJsonObject o;
  switch (UserDefaults::typeOf(v)) {
    case UserDefaults::Type::Bool: o["bool"] = v.toBool(); break;
    // Stored as a 64-bit integer, so 9007199254740993 is not rounded as it would be in a double.
    case UserDefaults::Type::Int: o["int"] = v.toLongLong(); break;
    case UserDefaults::Type::Double: {
      const double d = v.toDouble();
      // JSON has no NaN or infinity; keep them as texts inside the tag.
      if (std::isnan(d)) o["double"] = "nan";
      else if (std::isinf(d)) o["double"] = d > 0 ? "inf" : "-inf";
      else o["double"] = d;
      break;
    }
    case UserDefaults::Type::String: o["string"] = v.toString(); break;
    case UserDefaults::Type::Data: o["data"] = QString::fromLatin1(v.toByteArray().toBase64()); break;
    case UserDefaults::Type::Date:
      // Only the instant is kept, to the millisecond; the time zone is lost, and fromJson() gives
      // the date back in UTC.
      o["date"] = secondsSince2001(v.toDateTime());
      break;
    case UserDefaults::Type::List: {
      QJsonArray a;
      for (const QVariant& e : v.toList()) a.append(toJson(e));
      o["list"] = a;
      break;
    }
    case UserDefaults::Type::Map: {
      QJsonObject m;
      const QVariantMap map = v.toMap();
      for (auto it = map.cbegin(); it != map.cend(); ++it) m[it.key()] = toJson(it.value());
      o["map"] = m;
      break;
    }
    case UserDefaults::Type::Absent: return QJsonValue();
  }
  return o;
}

// Returns an invalid QVariant for anything that is not a tagged value.
QVariant fromJson(const QJsonValue& json) {
  if (!json.isObject()) return {};
  const QJsonObject o = json.toObject();
  // With two members, as in {"int":1,"bool":true}, the type would be ambiguous, so the value is
  // refused.
  if (o.size() != 1) return {};
  const QString tag = o.begin().key();
  const QJsonValue x = o.begin().value();
  // Tag and JSON type have to match: {"bool":1} passes every test below and ends as invalid.
  if (tag == "bool" && x.isBool()) return x.toBool();
  if (tag == "int" && x.isDouble()) {
    // QJsonValue reports whole and fractional numbers alike as Double. toVariant() shows whether
    // an integer is held, which spares large values the detour through double.
    const QVariant raw = x.toVariant();
    if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int) return raw.toLongLong();
    const double d = x.toDouble();
    // A whole number held as a double is accepted too. The bound lies just under 2^63, about
    // 9.223e18, so the cast cannot overflow.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return qint64(d);
    return {};
  }
  if (tag == "double") {
    if (x.isDouble()) return x.toDouble();
    if (x.isString()) {
      const QString s = x.toString();
      if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
      if (s == "inf") return std::numeric_limits<double>::infinity();
      if (s == "-inf") return -std::numeric_limits<double>::infinity();
    }
    return {};
  }
  if (tag == "string" && x.isString()) return x.toString();
  if (tag == "data" && x.isString()) {
    // By default the decoder skips illegal characters; aborting makes damaged text invalid instead
    // of returning altered bytes.
    auto r = QByteArray::fromBase64Encoding(x.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return {};
    return *r;
  }
  if (tag == "date" && x.isDouble()) return dateTimeOf2001Seconds(x.toDouble());
  // One bad element spoils the list, and through nesting the whole top-level entry, which decode()
  // then drops as one.
  if (tag == "list" && x.isArray()) return listOf(x.toArray(), fromJson);
  if (tag == "map" && x.isObject()) return mapOf(x.toObject(), fromJson);
  return {};
}

// Handles plain JSON passed to setValue(), which has no type tags: 1 becomes an Int and 1.5 a
// Double. A null at any depth makes the whole value invalid.
QVariant jsonToVariant(const QJsonValue& j) {
  switch (j.type()) {
    case QJsonValue::Bool: return j.toBool();
    case QJsonValue::Double: {
      const QVariant raw = j.toVariant();
      if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int) return raw.toLongLong();
      return j.toDouble();
    }
    case QJsonValue::String: return j.toString();
    case QJsonValue::Array: return listOf(j.toArray(), jsonToVariant);
    case QJsonValue::Object: return mapOf(j.toObject(), jsonToVariant);
    default: return {};
  }
}

// Reduces the types a caller may pass to those typeOf() knows, so that an int and a qint64 of
// equal value are stored alike. An invalid result makes setValue() remove the key.
QVariant normalise(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return v.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      const qulonglong u = v.toULongLong();
      // Above 9223372036854775807 no signed value fits, and a cast would turn the number negative.
      if (u > qulonglong(std::numeric_limits<qint64>::max())) return {};
      return qint64(u);
    }
    case QMetaType::Float:
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QString: return v.toString();
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      // A QVariant holding an invalid date still counts as valid itself, so it is replaced by an
      // empty one here.
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case QMetaType::QStringList: {
      QVariantList l;
      for (const QString& s : v.toStringList()) l.append(s);
      return l;
    }
    // Elements are normalised as well, so toJson() meets known types at every depth.
    case QMetaType::QVariantList: return listOf(v.toList(), normalise);
    case QMetaType::QVariantMap: return mapOf(v.toMap(), normalise);
    case QMetaType::QVariantHash: return mapOf(v.toHash(), normalise);
    case QMetaType::QJsonValue: return jsonToVariant(v.toJsonValue());
    case QMetaType::QJsonArray: return jsonToVariant(QJsonValue(v.toJsonArray()));
    case QMetaType::QJsonObject: return jsonToVariant(QJsonValue(v.toJsonObject()));
    default: return {};
  }
}

}  // namespace

UserDefaults::UserDefaults(const QString& filePath, QObject* parent) : QObject(parent), m_path(filePath) { load(); }

// Writes changes whose queued flush() has not run yet.
UserDefaults::~UserDefaults() { flush(); }

QString UserDefaults::standardPath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative path is ignored, as the XDG base directory rules ask.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.config";
  return base + "/Pebra/defaults.json";
}

UserDefaults& UserDefaults::standard() {
  // Created on first use and flushed when the application object goes away.
  static UserDefaults* instance = [] {
    auto* d = new UserDefaults(standardPath());
    // This instance is never deleted, so its destructor cannot do the last write and these
    // connections do it instead. The second catches changes made after aboutToQuit. The
    // application object has to exist at the first use for them to be made.
    if (auto* app = QCoreApplication::instance()) {
      QObject::connect(app, &QCoreApplication::aboutToQuit, d, [d] { d->flush(); });
      QObject::connect(app, &QObject::destroyed, [d] { d->flush(); });
    }
    return d;
  }();
  return *instance;
}

// Covers just the types that normalise() yields: a QVariant holding a plain int gives Absent, so
// pass stored values.
UserDefaults::Type UserDefaults::typeOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return Type::Bool;
    case QMetaType::LongLong: return Type::Int;
    case QMetaType::Double: return Type::Double;
    case QMetaType::QString: return Type::String;
    case QMetaType::QByteArray: return Type::Data;
    case QMetaType::QDateTime: return Type::Date;
    case QMetaType::QVariantList: return Type::List;
    case QMetaType::QVariantMap: return Type::Map;
    default: return Type::Absent;
  }
}

namespace {

// Keeps the file at `path` aside under the first free name of "<path>.bad",
// "<path>.bad.1", "<path>.bad.2", …, moved or copied; an earlier copy is never
// replaced.
bool keepAside(const QString& path, bool move) {
  constexpr int kMaxCopies = 10000;
  for (int n = 0; n < kMaxCopies; ++n) {
    const QString aside = path + QStringLiteral(".bad") + (n ? QStringLiteral(".%1").arg(n) : QString());
    const QFileInfo info(aside);
    // exists() follows links and is false for a dangling one, yet that name is taken as well.
    if (info.exists() || info.isSymLink()) continue;
    // Neither call overwrites, so if the name was taken since the test above, it fails and the
    // loop goes on to the next.
    if (move ? QFile::rename(path, aside) : QFile::copy(path, aside)) return true;
    if (!QFileInfo::exists(aside)) return false;  // failed for another reason than a race on the name
  }
  return false;
}

}  // namespace

// None means that the bytes are no JSON object at all, which includes an empty file. A single bad
// entry only sets `dropped`, and the others are kept.
std::optional<QVariantMap> UserDefaults::decode(const QByteArray& bytes, bool* dropped) {
  if (dropped) *dropped = false;
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  QVariantMap values;
  const QJsonObject root = doc.object();
  for (auto it = root.begin(); it != root.end(); ++it) {
    const QVariant v = fromJson(it.value());
    if (v.isValid()) values.insert(it.key(), v);
    else if (dropped) *dropped = true;
  }
  return values;
}

QByteArray UserDefaults::encode(const QVariantMap& values) {
  QJsonObject root;
  for (auto it = values.cbegin(); it != values.cend(); ++it) root[it.key()] = toJson(it.value());
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void UserDefaults::load() {
  QFile f(m_path);
  // No file is the normal first start: the map stays empty and nothing is marked for writing.
  if (!f.exists()) return;
  // A file that is there but cannot be read goes aside like an undecodable
  // one: left in place, the next write would replace it.
  if (!f.open(QIODevice::ReadOnly)) {
    keepAside(m_path, true);
    return;
  }
  const QByteArray bytes = f.readAll();
  // readAll() returns just the bytes it got, so a failure shows only in error(). It is asked
  // before close(), which may change it.
  const bool readFailed = f.error() != QFileDevice::NoError;
  f.close();
  if (readFailed) {
    keepAside(m_path, true);
    return;
  }
  bool dropped = false;
  std::optional<QVariantMap> values = decode(bytes, &dropped);
  if (!values) {
    // Nothing in it can be read: move it aside, the next write starts afresh.
    keepAside(m_path, true);
    return;
  }
  // Done without the mutex, since the constructor calls load() before the object can be shared.
  m_values = std::move(*values);
  if (!dropped) return;
  // Some entries do not decode: keep the file as it was, then write it again
  // without them.
  if (keepAside(m_path, false)) {
    // flush() writes nothing without this mark. It is set only once the copy exists; otherwise the
    // file stays as it is for now.
    m_dirty = true;
    flush();
  }
}

bool UserDefaults::contains(const QString& key) const {
  QMutexLocker lock(&m_mutex);
  return m_values.contains(key);
}

// A missing key yields an invalid QVariant, which typeOf() reports as Absent.
UserDefaults::Type UserDefaults::type(const QString& key) const { return typeOf(value(key)); }

QVariant UserDefaults::value(const QString& key) const {
  QMutexLocker lock(&m_mutex);
  return m_values.value(key);
}

QStringList UserDefaults::keys() const {
  QMutexLocker lock(&m_mutex);
  return m_values.keys();
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
  const QVariant n = normalise(value);
  if (!n.isValid()) {
    // Null or an unsupported type counts as removal, so the old value does not stay behind.
    remove(key);
    return;
  }
  {
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, n);
    m_dirty = true;
  }
  // Both steps follow the release of the lock, so a slot that reads or sets a value can take the
  // mutex again. An equal value is not filtered out: it is written and announced too.
  scheduleWrite();
  emit changed(key);
}

void UserDefaults::remove(const QString& key) {
  {
    QMutexLocker lock(&m_mutex);
    // With nothing removed there is nothing to write or announce.
    if (!m_values.remove(key)) return;
    m_dirty = true;
  }
  scheduleWrite();
  emit changed(key);
}

// A number is true unless it is zero. Text is not interpreted: a stored "true" gives false, as an
// absent key does.
bool UserDefaults::boolValue(const QString& key) const {
  const QVariant v = value(key);
  switch (typeOf(v)) {
    case Type::Bool: return v.toBool();
    case Type::Int: return v.toLongLong() != 0;
    case Type::Double: return v.toDouble() != 0.0;
    default: return false;
  }
}

qint64 UserDefaults::integerValue(const QString& key) const {
  const QVariant v = value(key);
  switch (typeOf(v)) {
    case Type::Int: return v.toLongLong();
    case Type::Bool: return v.toBool() ? 1 : 0;
    case Type::Double: {
      const double d = v.toDouble();
      // Casting a double outside the qint64 range is undefined, hence the limits: 1e19 gives the
      // maximum and -1.9 gives -1, while NaN and both infinities give 0.
      if (!std::isfinite(d)) return 0;
      if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
      if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
      return qint64(d);
    }
    default: return 0;
  }
}

double UserDefaults::doubleValue(const QString& key) const {
  const QVariant v = value(key);
  switch (typeOf(v)) {
    case Type::Int: return double(v.toLongLong());
    case Type::Double: return v.toDouble();
    case Type::Bool: return v.toBool() ? 1.0 : 0.0;
    default: return 0.0;
  }
}

// Other types are not converted: a stored Int 5 gives a null string, as an absent key does.
QString UserDefaults::stringValue(const QString& key) const {
  const QVariant v = value(key);
  return typeOf(v) == Type::String ? v.toString() : QString();
}

QByteArray UserDefaults::dataValue(const QString& key) const {
  const QVariant v = value(key);
  return typeOf(v) == Type::Data ? v.toByteArray() : QByteArray();
}

void UserDefaults::scheduleWrite() {
  // The flag stays set until flush() starts, so ten setValue() calls in a row queue a single
  // write.
  if (m_writeQueued) return;
  m_writeQueued = true;
  QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

bool UserDefaults::flush() {
  // Cleared first, so that a change made during the write queues another one.
  m_writeQueued = false;
  QByteArray bytes;
  {
    QMutexLocker lock(&m_mutex);
    if (!m_dirty) return true;
    // Cleared under the same lock that takes the snapshot. A later change sets it again, whereas
    // clearing it after the write would lose that change.
    m_dirty = false;
    // An empty path gives a store that lives in memory only and reports success.
    if (m_path.isEmpty()) return true;
    bytes = encode(m_values);
  }
  QDir().mkpath(QFileInfo(m_path).absolutePath());
  QSaveFile f(m_path);
  if (!f.open(QIODevice::WriteOnly)) {
    QMutexLocker lock(&m_mutex);
    // The snapshot did not reach the disk, so the mark is restored for a later flush(). No retry
    // is queued here; it waits for the next change or call.
    m_dirty = true;
    return false;
  }
  // The result needs no test of its own, because commit() fails after a write error and leaves the
  // old file in place.
  f.write(bytes);
  if (!f.commit()) {
    QMutexLocker lock(&m_mutex);
    m_dirty = true;
    return false;
  }
  return true;
}

}  // namespace pebra
