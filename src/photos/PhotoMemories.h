#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <memory>
#include <optional>

#include "photos/DrivePhoto.h"
#include "settings/AppSettings.h"

namespace pebra {

class PhotoDrive;
class WorkItem;
class WorkQueue;

// The title of a memory: "photos.yearAgo" or "photos.yearsAgo" with the
// years since `date` when it falls on the month and day of `now` in an
// earlier year; none otherwise.
std::optional<QString> yearsAgo(const QDateTime& date, const QDateTime& now, const QTimeZone& zone,
                                QCalendar calendar = QCalendar());

// A memory's date: day, two-digit month and year in the order and with the
// separators of `locale`'s short date.
QString memoryDate(const QDateTime& date, const QTimeZone& zone, const QLocale& locale = QLocale::system());

// The photos home widget: the day's memories, the one shown, turning every
// 12 s while the widget is on screen. QML: PhotosWidgetModel, one per widget.
class PhotosWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The client (a PhotoDrive); the shared one until set.
  Q_PROPERTY(QObject* drive READ driveObject WRITE setDriveObject NOTIFY driveChanged)
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged)
  // Whether the widget is on screen; set by the view.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  // "signedOut", "note" or "memory".
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(QString noteText READ noteText NOTIFY changed)
  Q_PROPERTY(QVariant current READ currentValue NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString dateText READ dateText NOTIFY changed)

 public:
  static constexpr double kTurnSeconds = 12;

  struct Environment {
    PhotoDrive* drive = nullptr;          // PhotoDrive::shared() when none
    WorkQueue* queue = nullptr;           // WorkQueue::main() when none
    std::function<QDateTime()> now;       // the current moment when none
    std::function<int(int)> random;       // uniform in 0 ..< n when none
    std::optional<QTimeZone> zone;        // the system's when none
    std::optional<QLocale> locale;        // the system's when none
  };

  explicit PhotosWidgetModel(QObject* parent = nullptr);
  explicit PhotosWidgetModel(Environment env, QObject* parent = nullptr);
  ~PhotosWidgetModel() override;

  QObject* driveObject() const;
  void setDriveObject(QObject* drive);
  AppSettings* settings() const { return m_settings; }
  void setSettings(AppSettings* settings);
  bool editing() const { return m_editing; }
  void setEditing(bool on);
  bool shown() const { return m_shown; }
  void setShown(bool on);

  const QList<DrivePhoto>& list() const { return m_list; }
  int index() const { return m_index; }
  std::optional<DrivePhoto> current() const;
  QVariant currentValue() const;
  QString mode() const;
  QString noteText() const;
  QString title() const;
  QString dateText() const;

  // A click on the memory: the viewer opens on it (the view then opens the
  // photos page).
  Q_INVOKABLE void choose();
  // The sign-in pill: the settings window on the options of "photos".
  Q_INVOKABLE void signIn();

 signals:
  void driveChanged();
  void settingsChanged();
  void editingChanged();
  void shownChanged();
  void changed();

 private:
  PhotoDrive& drive() const;
  void connectDrive(PhotoDrive* drive);
  void choosePool();
  void schedule();

  PhotoDrive* m_drive = nullptr;
  WorkQueue* m_queue;
  std::function<QDateTime()> m_now;
  std::function<int(int)> m_random;
  QTimeZone m_zone;
  QLocale m_locale;
  QPointer<AppSettings> m_settings;
  bool m_editing = false;
  bool m_shown = false;
  QList<DrivePhoto> m_list;
  int m_index = 0;
  std::unique_ptr<WorkItem> m_turn;
};

}  // namespace pebra
