#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimeZone>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/CalendarEvent.h"

namespace pebra::platform {

class FolderChanges;
class IcalItems;

// The user's calendars: whether they may be read, their events, and word of
// their changes. Main thread only.
class CalendarStore : public QObject {
  Q_OBJECT

 public:
  enum class Status { notDetermined, granted, denied };

  using QObject::QObject;
  ~CalendarStore() override = default;

  virtual Status status() const = 0;
  // Asks for access; `answered` runs on a later turn of the event loop with
  // whether access is granted.
  virtual void requestAccess(std::function<void(bool granted)> answered) = 0;
  // The occurrences of every calendar's events that start before `to` and
  // end after `from`, in the store's order; dates and floating times are in
  // `local`. Empty without access.
  virtual QList<CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QTimeZone& local) = 0;
  // Starts telling of changes through changed().
  virtual void watch() = 0;

 signals:
  void changed();
};

// A folder in the vdir layout: a subfolder per calendar holding one ".ics"
// file per item and optionally a "color" file ("#RRGGBB" or "#RRGGBBAA").
// Access is granted while the folder exists; without it the answer is
// notDetermined until access was asked for, denied after. Items that do not
// parse, and files over kMaxFileBytes, are skipped. Parsed items are kept
// until their file's size or time changes. While watched, the folder and
// each calendar's folder are followed (FolderChanges); without the folder,
// the folder above it.
class VdirCalendarStore : public CalendarStore {
  Q_OBJECT

 public:
  static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
  // Changes are told at most this long after the first one of a burst.
  static constexpr int kCoalesceMs = 500;

  explicit VdirCalendarStore(QString folder, QObject* parent = nullptr);
  ~VdirCalendarStore() override;

  // $XDG_DATA_HOME/calendars (~/.local/share/calendars).
  static QString defaultFolder();
  // A calendar's colour file: "#RRGGBB" or "#RRGGBBAA", blanks around it
  // ignored; invalid for anything else.
  static QColor colorFrom(const QByteArray& text);

  QString folder() const { return m_folder; }
  Status status() const override;
  void requestAccess(std::function<void(bool granted)> answered) override;
  QList<CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QTimeZone& local) override;
  void watch() override;

 private:
  struct Item;
  const IcalItems* itemAt(const QString& path, qint64 modifiedNs, qint64 size);
  void follow(const QStringList& dirs);
  void touched();

  QString m_folder;
  bool m_asked = false;
  bool m_watching = false;
  QHash<QString, std::shared_ptr<Item>> m_items;
  std::unique_ptr<FolderChanges> m_watcher;
  QTimer m_coalesce;
};

}  // namespace pebra::platform
