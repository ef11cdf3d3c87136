#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace pebra {

// The typed key-value store behind every "user default".
//
// Values are Booleans, integers (qint64), doubles, texts, data (QByteArray),
// dates, lists and maps of these; each keeps its type across a restart. The
// store lives in memory and is persisted to one JSON file through an atomic
// replace. Writes made during one event-loop turn are written together at the
// end of it; flush() and destruction write at once. Reads are safe from any
// thread; writes must come from the store's thread.
//
// A missing file gives an empty store. A file that does not parse gives an
// empty store too; an entry that does not decode is dropped and the others
// are kept. Either way the file as it was is first kept aside, each time
// under a new name ("<file>.bad", "<file>.bad.1", …). A store with an empty
// path lives in memory only.
class UserDefaults : public QObject {
  Q_OBJECT

 public:
  enum class Type { Absent, Bool, Int, Double, String, Data, Date, List, Map };

  explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);
  ~UserDefaults() override;

  // The process-wide store at $XDG_CONFIG_HOME/Pebra/defaults.json.
  static UserDefaults& standard();
  // Default path of the standard store, from the environment.
  static QString standardPath();

  QString filePath() const { return m_path; }

  bool contains(const QString& key) const;
  Type type(const QString& key) const;
  // The stored value, or an invalid QVariant when absent. Integers come back
  // as qlonglong, doubles as double, data as QByteArray, dates as QDateTime,
  // lists as QVariantList and maps as QVariantMap.
  QVariant value(const QString& key) const;
  QStringList keys() const;

  // Stores a value. int, uint, long and qlonglong become integers; float
  // becomes double; QStringList becomes a list of texts; QJsonValue and
  // QJsonArray / QJsonObject are converted. A value of another type, or an
  // invalid QVariant, removes the key.
  void setValue(const QString& key, const QVariant& value);
  void remove(const QString& key);

  // Typed reads with the platform's conventions for absent or mistyped values.
  bool boolValue(const QString& key) const;        // false unless a Bool, or a non-zero number
  qint64 integerValue(const QString& key) const;   // 0 unless a number (doubles truncated)
  double doubleValue(const QString& key) const;    // 0 unless a number
  QString stringValue(const QString& key) const;   // empty unless a text
  QByteArray dataValue(const QString& key) const;  // empty unless data

  // Writes pending changes now.
  bool flush();

  static Type typeOf(const QVariant& v);

  // The values of a defaults file's bytes, in the forms value() gives;
  // std::nullopt when the bytes are not a JSON object. An entry that does not
  // decode is left out, and then `dropped` (if given) is set.
  static std::optional<QVariantMap> decode(const QByteArray& bytes, bool* dropped = nullptr);
  // The file form of values of the forms value() gives.
  static QByteArray encode(const QVariantMap& values);

 signals:
  void changed(const QString& key);

 private:
  void load();
  void scheduleWrite();

  QString m_path;
  mutable QMutex m_mutex;
  QVariantMap m_values;
  bool m_dirty = false;
  bool m_writeQueued = false;
};

}  // namespace pebra
