/*
 * Picks the day's memories out of the client's photos and turns through them while the widget is
 * on screen, with the texts that go with each. Showing the widget asks the client for a refresh,
 * unless it is being edited, fills the list from what is there already and starts the timer;
 * hiding it drops the timer. New photos refill the list while shown. The texts are worked out on
 * each read from the list, the index and the client's state, and one shared signal tells the view
 * to read them again.
 */
#include "photos/PhotoMemories.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/WorkQueue.h"
#include "notch/strips/ActionRunner.h"
#include "photos/PhotoDrive.h"
#include "settings/AppSettings.h"

namespace pebra {

std::optional<QString> yearsAgo(const QDateTime& date, const QDateTime& now, const QTimeZone& zone,
                                QCalendar calendar) {
  // Both moments are taken to the same zone and calendar first, as the day of an instant depends
  // on them.
  const QCalendar::YearMonthDay then = calendar.partsFromDate(date.toTimeZone(zone).date());
  const QCalendar::YearMonthDay today = calendar.partsFromDate(now.toTimeZone(zone).date());
  if (!then.isValid() || !today.isValid()) return std::nullopt;
  // The year test also drops photos of today and of the future, so n below is at least 1. A photo
  // of 29 February matches in leap years only.
  if (then.month != today.month || then.day != today.day || then.year >= today.year) return std::nullopt;
  const int n = today.year - then.year;
  return format(L(n == 1 ? QStringLiteral("photos.yearAgo") : QStringLiteral("photos.yearsAgo")), {n});
}

QString memoryDate(const QDateTime& date, const QTimeZone& zone, const QLocale& locale) {
  // The locale's short pattern with its day, month and year fields only.
  QString pattern = locale.dateFormat(QLocale::ShortFormat);
  // Evens out the field widths and leaves order and separators alone: "M/d/yy" becomes
  // "MM/d/yyyy", so 5 March 2024 reads 03/5/2024.
  pattern.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("d"));
  pattern.replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("MM"));
  pattern.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
  return locale.toString(date.toTimeZone(zone).date(), pattern);
}

PhotosWidgetModel::PhotosWidgetModel(QObject* parent) : PhotosWidgetModel(Environment{}, parent) {}

PhotosWidgetModel::PhotosWidgetModel(Environment env, QObject* parent)
    : QObject(parent),
      m_queue(env.queue ? env.queue : &WorkQueue::main()),
      m_now(env.now ? std::move(env.now) : [] { return QDateTime::currentDateTime(); }),
      m_random(env.random ? std::move(env.random) : [](int n) { return int(QRandomGenerator::global()->bounded(n)); }),
      m_zone(env.zone.value_or(QTimeZone::systemTimeZone())),
      m_locale(env.locale.value_or(QLocale::system())) {
  if (env.drive) connectDrive(env.drive);
}

// Const because the getters call it, though the first call may connect the shared client.
PhotoDrive& PhotosWidgetModel::drive() const {
  // The shared client is made only when no other was given before first use.
  if (!m_drive) const_cast<PhotosWidgetModel*>(this)->connectDrive(&PhotoDrive::shared());
  return *m_drive;
}

void PhotosWidgetModel::connectDrive(PhotoDrive* d) {
  m_drive = d;
  // Ignored while hidden, since setShown() chooses anew when the widget comes back.
  connect(m_drive, &PhotoDrive::photosChanged, this, [this] {
    if (!m_shown) return;
    choosePool();
    emit changed();
  });
  for (auto signal : {&PhotoDrive::signedInChanged, &PhotoDrive::problemChanged})
    connect(m_drive, signal, this, &PhotosWidgetModel::changed);
}

// Null and objects of other types are ignored, so a client can be replaced but not removed.
void PhotosWidgetModel::setDriveObject(QObject* drive) {
  auto* d = qobject_cast<PhotoDrive*>(drive);
  if (!d || d == m_drive) return;
  // Without this the former client would go on refilling the list and signalling changes.
  if (m_drive) disconnect(m_drive, nullptr, this, nullptr);
  connectDrive(d);
  if (m_shown) choosePool();
  emit driveChanged();
  emit changed();
}

// Defined here because the header only declares WorkItem, and deleting m_turn needs the full type.
PhotosWidgetModel::~PhotosWidgetModel() = default;

QObject* PhotosWidgetModel::driveObject() const { return &drive(); }

void PhotosWidgetModel::setSettings(AppSettings* settings) {
  if (m_settings == settings) return;
  m_settings = settings;
  emit settingsChanged();
}

void PhotosWidgetModel::setEditing(bool on) {
  if (m_editing == on) return;
  m_editing = on;
  emit editingChanged();
}

void PhotosWidgetModel::setShown(bool on) {
  if (m_shown == on) return;
  m_shown = on;
  if (on) {
    if (!m_editing) drive().refresh(false);
    // Fills the list from the photos already held; those the refresh brings arrive through
    // photosChanged.
    choosePool();
    schedule();
  } else {
    // The callback in schedule() does not look at m_shown, so dropping the item is what ends the
    // turning.
    m_turn.reset();
  }
  emit shownChanged();
  emit changed();
}

void PhotosWidgetModel::choosePool() {
  m_list = PhotoDrive::memories(drive().photos(), m_now(), m_zone);
  // Starts at a random memory; m_random is not asked for a number below 0 when the list is empty.
  m_index = m_list.isEmpty() ? 0 : m_random(int(m_list.size()));
}

// Each turn plans the next. The index just counts up, and current() brings it back into the list.
void PhotosWidgetModel::schedule() {
  m_turn = m_queue->after(kTurnSeconds, [this] {
    ++m_index;
    emit changed();
    schedule();
  });
}

std::optional<DrivePhoto> PhotosWidgetModel::current() const {
  if (m_list.isEmpty()) return std::nullopt;
  // With 5 memories, index 7 shows the one at 2.
  return m_list[m_index % m_list.size()];
}

QVariant PhotosWidgetModel::currentValue() const {
  const auto p = current();
  return p ? QVariant::fromValue(*p) : QVariant();
}

QString PhotosWidgetModel::mode() const {
  if (!drive().signedIn()) return QStringLiteral("signedOut");
  return m_list.isEmpty() ? QStringLiteral("note") : QStringLiteral("memory");
}

QString PhotosWidgetModel::noteText() const {
  if (!drive().signedIn()) return L(QStringLiteral("photos.hint"));
  // Photos are there but none made it into the list, as when all of them are videos.
  if (!drive().photos().isEmpty()) return L(QStringLiteral("photos.empty"));
  return L(drive().problem() ? QStringLiteral("photos.offline") : QStringLiteral("photos.loading"));
}

QString PhotosWidgetModel::title() const {
  const auto p = current();
  // Stays empty both without a current memory and for a photo without a moment; the title then
  // falls back to the general one.
  const auto moment = p ? p->moment() : std::nullopt;
  if (moment)
    if (auto text = yearsAgo(*moment, m_now(), m_zone)) return *text;
  return L(QStringLiteral("photos.memory"));
}

QString PhotosWidgetModel::dateText() const {
  const auto p = current();
  const auto moment = p ? p->moment() : std::nullopt;
  return moment ? memoryDate(*moment, m_zone, m_locale) : QString();
}

void PhotosWidgetModel::choose() {
  if (const auto p = current()) drive().setOpened(*p);
}

void PhotosWidgetModel::signIn() {
  // m_settings is a QPointer, so settings destroyed meanwhile read as null and the shared ones are
  // used.
  ActionRunner::openSettings(m_settings ? *m_settings : AppSettings::shared(), QStringLiteral("photos"));
}

}  // namespace pebra
