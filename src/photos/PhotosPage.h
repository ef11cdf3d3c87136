#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include "photos/DrivePhoto.h"
#include "settings/AppSettings.h"

namespace pebra {

class PhotoDrive;

// One group of the photos page: a title and its photos.
struct PhotoGroup {
  QString title;
  QList<DrivePhoto> photos;
  friend bool operator==(const PhotoGroup&, const PhotoGroup&) = default;
};

// The photos page's grid as one flat list for a lazy ListView: a header row
// per group, then rows of up to `columns` cells. Groups with the same title
// stay apart: each is its own run of rows. Roles: "header" (bool), "title"
// (the header's text), "cells" (per cell: "photo", the DrivePhoto, and
// "badges", PhotosPage::badges of it).
class PhotoRows : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by PhotosPage")

 public:
  static constexpr int kColumns = 8;
  enum Role { HeaderRole = Qt::UserRole + 1, TitleRole, CellsRole };

  struct Row {
    bool header = false;
    QString title;
    QList<DrivePhoto> cells;
    friend bool operator==(const Row&, const Row&) = default;
  };

  explicit PhotoRows(QObject* parent = nullptr);

  // The rows of groups, `columns` cells to a row.
  static QList<Row> layout(const QList<PhotoGroup>& groups, int columns = kColumns);
  void setGroups(const QList<PhotoGroup>& groups);
  const QList<Row>& rowList() const { return m_rows; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<Row> m_rows;
};

// The decisions of the photos page: the filter, the groups by month (or by
// year on this day), the status and empty texts, what appearing and leaving
// do, and the viewer's list. QML: PhotosPage, one per page.
class PhotosPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The client (a PhotoDrive); the shared one until set.
  Q_PROPERTY(QObject* drive READ driveObject WRITE setDriveObject NOTIFY driveChanged)
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged)
  // "all", "today" or "favorites".
  Q_PROPERTY(QString filter READ filterRaw WRITE setFilterRaw NOTIFY filterChanged)
  Q_PROPERTY(pebra::PhotoRows* rows READ rows CONSTANT)
  Q_PROPERTY(int shownCount READ shownCount NOTIFY arranged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY textsChanged)
  // Shown instead of the grid when nothing passes the filter.
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY textsChanged)
  Q_PROPERTY(QString signedOutText READ signedOutText NOTIFY textsChanged)
  // A photo is open in the viewer: the grid stays, transparent and inert.
  Q_PROPERTY(bool viewing READ viewing NOTIFY viewingChanged)

 public:
  using Filter = photoList::Filter;

  explicit PhotosPage(QObject* parent = nullptr);
  // A page on a client of the test's, its clock and time zone.
  PhotosPage(PhotoDrive& drive, std::function<QDateTime()> now, QTimeZone zone, QObject* parent = nullptr);

  PhotoDrive& drive() const;
  QObject* driveObject() const;
  void setDriveObject(QObject* drive);
  AppSettings* settings() const { return m_settings; }
  void setSettings(AppSettings* settings);
  bool editing() const { return m_editing; }
  void setEditing(bool on);
  Filter filter() const { return m_filter; }
  void setFilter(Filter filter);
  QString filterRaw() const;
  void setFilterRaw(const QString& raw);
  PhotoRows* rows() { return &m_rows; }

  const QList<DrivePhoto>& shown() const { return m_shown; }
  const QList<PhotoGroup>& months() const { return m_months; }
  int shownCount() const { return int(m_shown.size()); }
  QString statusText() const;
  QString emptyText() const;
  QString signedOutText() const;
  bool viewing() const;

  // The groups of `shown` in order: consecutive photos of one title share a
  // group. Titles: the year with the filter "today", else "photos.month"
  // with the month and the year; 0 for a part the calendar cannot give.
  static QList<PhotoGroup> groups(const QList<DrivePhoto>& shown, Filter filter, const QTimeZone& zone,
                                  QCalendar calendar = QCalendar());
  // The marks at a cell's corner: "heart.fill" for a favourite, then
  // "play.fill" for a video.
  static QStringList badges(const DrivePhoto& photo);

  // Recomputes the shown list and its groups.
  void arrange();
  // The page came on screen: a refresh unless editing, and the groups.
  Q_INVOKABLE void appeared();
  // The page left the screen: unless editing, the viewer closes and the
  // client's pictures are forgotten.
  Q_INVOKABLE void left();
  // Opens a cell's photo (a DrivePhoto) in the viewer.
  Q_INVOKABLE void open(const QVariant& photo);
  // The refresh icon.
  Q_INVOKABLE void refreshNow();
  // The sign-in pill: the settings window on the options of "photos".
  Q_INVOKABLE void signIn();
  // What the viewer steps through: the shown photos when they hold the
  // opened one, else the whole list.
  QList<DrivePhoto> viewerList() const;
  Q_INVOKABLE QVariantList viewerPhotos() const;

 signals:
  void driveChanged();
  void settingsChanged();
  void editingChanged();
  void filterChanged();
  void arranged();
  void textsChanged();
  void viewingChanged();
  // The filter changed: the grid starts again at the top.
  void scrollReset();

 private:
  void connectDrive(PhotoDrive* drive);

  QPointer<PhotoDrive> m_drive;
  std::function<QDateTime()> m_now;
  QTimeZone m_zone;
  QPointer<AppSettings> m_settings;
  bool m_editing = false;
  Filter m_filter = Filter::all;
  QList<DrivePhoto> m_shown;
  QList<PhotoGroup> m_months;
  PhotoRows m_rows;
};

// Joins the client to the panel's actions: pressing the photos button on the
// photos page closes the viewer.
void joinPhotoActions(PhotoDrive& drive);

}  // namespace pebra
