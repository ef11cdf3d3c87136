#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class UserDefaults;

// Today's glasses of water: `count` (0...99) belongs to `day`, the key of a
// calendar day ("2024-7-3"). "waterDay" and "waterCount" hold the count of
// the day they name; a new day starts at 0 when a user of the log next
// refreshes it, nothing watches the clock. Main thread only.
class WaterLog : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Use the shared water log")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  // Count 0 and no day yet; reads nothing until refresh().
  explicit WaterLog(UserDefaults& defaults, QObject* parent = nullptr);

  // Over the standard store, brought to today at once.
  static WaterLog& shared();

  int count() const { return m_count; }
  QString day() const { return m_day; }

  // Brings the log to the day of `now` (in local time): on another day than
  // its own, the saved count when "waterDay" names that day, else 0.
  // Writes nothing.
  Q_INVOKABLE void refresh(const QDateTime& now);
  // Adds `glasses` (signed) to the count of the day of `now`, kept in
  // 0...99, and saves the pair.
  Q_INVOKABLE void add(int glasses, const QDateTime& now);

  // The key of a day: year, month and day without padding, joined by "-".
  static QString key(const QDate& date);

  static constexpr int kMost = 99;

 signals:
  void countChanged();

 private:
  void setCount(int count);

  UserDefaults& m_defaults;
  int m_count = 0;
  QString m_day;
};

}  // namespace pebra
