/*
 * Turns the client's photo list into what the photos page shows. arrange() is the center: it
 * filters the client's photos by the current filter, clock and time zone, groups the result and
 * hands the groups to the row model, which flattens them for the view. It runs when the photos,
 * the filter or the client change and when the page appears. The texts and the viewer's list are
 * computed on demand from the client and the last arrangement, so arrange() has to run before the
 * signals that make the view read them again.
 */
#include "photos/PhotosPage.h"

#include "core/Format.h"
#include "core/Localization.h"
#include "notch/strips/ActionRunner.h"
#include "photos/PhotoDrive.h"
#include "settings/AppSettings.h"

namespace pebra {

// --- rows ------------------------------------------------------------------

PhotoRows::PhotoRows(QObject* parent) : QAbstractListModel(parent) {}

// Twenty photos in one group with 8 columns give a header and rows of 8, 8 and 4 cells. `columns`
// must be positive, or the inner loop would not advance. A group without photos gives only its
// header.
QList<PhotoRows::Row> PhotoRows::layout(const QList<PhotoGroup>& groups, int columns) {
  QList<Row> out;
  for (const PhotoGroup& g : groups) {
    out.append(Row{true, g.title, {}});
    for (qsizetype i = 0; i < g.photos.size(); i += columns) out.append(Row{false, {}, g.photos.mid(i, columns)});
  }
  return out;
}

void PhotoRows::setGroups(const QList<PhotoGroup>& groups) {
  QList<Row> rows = layout(groups);
  // An arrangement that changes nothing must not reset the model, since a reset makes the view
  // build its rows anew.
  if (rows == m_rows) return;
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

// A flat list: a valid parent is a row, and rows have no children.
int PhotoRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant PhotoRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size()) return {};
  const Row& row = m_rows[index.row()];
  switch (role) {
    case HeaderRole: return row.header;
    case TitleRole: return row.title;
    case CellsRole: {
      QVariantList cells;
      cells.reserve(row.cells.size());
      for (const DrivePhoto& p : row.cells)
        cells.append(QVariantMap{{QStringLiteral("photo"), QVariant::fromValue(p)},
                                 {QStringLiteral("badges"), PhotosPage::badges(p)}});
      return cells;
    }
  }
  return {};
}

QHash<int, QByteArray> PhotoRows::roleNames() const {
  return {{HeaderRole, "header"}, {TitleRole, "title"}, {CellsRole, "cells"}};
}

// --- page ------------------------------------------------------------------

PhotosPage::PhotosPage(QObject* parent)
    : QObject(parent), m_now([] { return QDateTime::currentDateTime(); }), m_zone(QTimeZone::systemTimeZone()) {}

PhotosPage::PhotosPage(PhotoDrive& drive, std::function<QDateTime()> now, QTimeZone zone, QObject* parent)
    : QObject(parent), m_now(std::move(now)), m_zone(std::move(zone)) {
  connectDrive(&drive);
}

PhotoDrive& PhotosPage::drive() const {
  // The shared client is made only when no other was given before first use.
  if (!m_drive) const_cast<PhotosPage*>(this)->connectDrive(&PhotoDrive::shared());
  return *m_drive;
}

void PhotosPage::connectDrive(PhotoDrive* d) {
  m_drive = d;
  // Arranged first, because the status text counts the shown photos.
  connect(d, &PhotoDrive::photosChanged, this, [this] {
    arrange();
    emit textsChanged();
  });
  for (auto signal : {&PhotoDrive::signedInChanged, &PhotoDrive::loadingChanged, &PhotoDrive::problemChanged,
                      &PhotoDrive::uploadChanged, &PhotoDrive::uploadingChanged})
    connect(d, signal, this, &PhotosPage::textsChanged);
  connect(d, &PhotoDrive::openedChanged, this, &PhotosPage::viewingChanged);
}

QObject* PhotosPage::driveObject() const { return &drive(); }

void PhotosPage::setDriveObject(QObject* drive) {
  auto* d = qobject_cast<PhotoDrive*>(drive);
  // A null pointer or an object of another type is ignored, and the page keeps its client.
  if (!d || d == m_drive) return;
  // Without this the former client would go on triggering arrange() and the text signals.
  if (m_drive) disconnect(m_drive, nullptr, this, nullptr);
  connectDrive(d);
  arrange();
  emit driveChanged();
  emit textsChanged();
  emit viewingChanged();
}

void PhotosPage::setSettings(AppSettings* settings) {
  if (m_settings == settings) return;
  m_settings = settings;
  emit settingsChanged();
}

void PhotosPage::setEditing(bool on) {
  if (m_editing == on) return;
  m_editing = on;
  emit editingChanged();
}

void PhotosPage::setFilter(Filter filter) {
  if (m_filter == filter) return;
  m_filter = filter;
  // The new list is in place before any signal goes out, so that bindings do not read the old
  // count under the new filter.
  arrange();
  emit filterChanged();
  emit textsChanged();
  emit scrollReset();
}

QString PhotosPage::filterRaw() const { return enumName::rawValue(m_filter); }

void PhotosPage::setFilterRaw(const QString& raw) {
  // An unknown name leaves the filter as it is.
  if (const auto f = enumName::fromRaw<Filter>(raw)) setFilter(*f);
}

// One pass that compares each photo with the one before it; nothing is sorted. Photos of May, May
// and April 2024 give two groups, and a later May photo would open a third. The date is taken in
// `zone`, so a moment near midnight can fall in another month than in UTC.
QList<PhotoGroup> PhotosPage::groups(const QList<DrivePhoto>& shown, Filter filter, const QTimeZone& zone,
                                     QCalendar calendar) {
  QList<PhotoGroup> out;
  // The title is formatted once per group: the photos of a run share it.
  int lastYear = 0;
  int lastMonth = 0;
  for (const DrivePhoto& p : shown) {
    int year = 0;
    int month = 0;
    if (const auto moment = p.moment()) {
      const QCalendar::YearMonthDay parts = calendar.partsFromDate(moment->toTimeZone(zone).date());
      if (parts.isValid()) {
        year = parts.year;
        month = parts.month;
      }
    }
    // With the month levelled to 0, photos of one year share a group under the "today" filter.
    if (filter == Filter::today) month = 0;
    if (!out.isEmpty() && year == lastYear && month == lastMonth) {
      out.last().photos.append(p);
      continue;
    }
    const QString title =
        filter == Filter::today ? QString::number(year) : format(L(QStringLiteral("photos.month")), {month, year});
    // Different months can still format to the same title, for instance if a translation leaves
    // out a part; such neighbours are joined.
    if (!out.isEmpty() && out.last().title == title)
      out.last().photos.append(p);
    else
      out.append(PhotoGroup{title, {p}});
    lastYear = year;
    lastMonth = month;
  }
  return out;
}

void PhotosPage::arrange() {
  m_shown = PhotoDrive::pick(m_filter, drive().photos(), m_now(), m_zone);
  m_months = groups(m_shown, m_filter, m_zone);
  m_rows.setGroups(m_months);
  emit arranged();
}

QString PhotosPage::statusText() const {
  // The file being sent has already left the waiting list, hence the 1: while the first of three
  // is sent, two wait and the text says 3.
  if (drive().uploadRunning())
    return format(L(QStringLiteral("upload.progress")), {drive().upload().waitingCount() + 1});
  if (!drive().problem()) return format(L(QStringLiteral("photos.count")), {shownCount()});
  return L(QStringLiteral("photos.offline"));
}

QString PhotosPage::emptyText() const {
  // "Loading" shows only while there are no photos at all. If the filter merely hides them, the
  // text speaks of the filter even during a refresh.
  if (drive().loading() && drive().photos().isEmpty()) return L(QStringLiteral("photos.loading"));
  if (m_filter == Filter::today) return L(QStringLiteral("photos.empty.today"));
  return L(QStringLiteral("photos.empty"));
}

QString PhotosPage::signedOutText() const {
  return L(drive().problem() == PhotoDrive::Problem::password ? QStringLiteral("photos.changed")
                                                                : QStringLiteral("photos.hint"));
}

bool PhotosPage::viewing() const { return drive().opened().has_value(); }

QStringList PhotosPage::badges(const DrivePhoto& p) {
  QStringList out;
  if (p.favorite) out.append(QStringLiteral("heart.fill"));
  if (p.video) out.append(QStringLiteral("play.fill"));
  return out;
}

void PhotosPage::appeared() {
  if (!m_editing) drive().refresh(false);
  // Arranged even while editing, and without waiting for the refresh. The clock is read anew, so
  // "today" is right after a change of day.
  arrange();
}

void PhotosPage::left() {
  if (m_editing) return;
  drive().setOpened(std::nullopt);
  drive().images().clear();
}

void PhotosPage::open(const QVariant& photo) {
  if (photo.canConvert<DrivePhoto>()) drive().setOpened(photo.value<DrivePhoto>());
}

void PhotosPage::refreshNow() { drive().refresh(true); }

void PhotosPage::signIn() {
  ActionRunner::openSettings(m_settings ? *m_settings : AppSettings::shared(), QStringLiteral("photos"));
}

QList<DrivePhoto> PhotosPage::viewerList() const {
  const auto& opened = drive().opened();
  // The opened photo may be missing from the filtered list, for instance after a change of filter;
  // the whole list then gives the viewer something to step through.
  if (opened && m_shown.contains(*opened)) return m_shown;
  return drive().photos();
}

QVariantList PhotosPage::viewerPhotos() const {
  QVariantList out;
  for (const DrivePhoto& p : viewerList()) out.append(QVariant::fromValue(p));
  return out;
}

void joinPhotoActions(PhotoDrive& drive) {
  // The action runner keeps the callback, which may outlive the client.
  QPointer<PhotoDrive> d(&drive);
  ActionRunner::setReturnPhotosToGrid([d] {
    if (d) d->setOpened(std::nullopt);
  });
}

}  // namespace pebra
