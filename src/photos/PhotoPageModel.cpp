/*
 * Holds the photo open in the viewer and the list it belongs to, loads its large picture, and
 * offers stepping, copying and saving. A new photo id or another client cancels the running load,
 * clears the picture and starts a new load. Stepping does not change the photo here: it emits
 * go(), and the view is expected to set the photo in return. Results of copying and saving appear
 * as a note that a timer clears. Callbacks hold the model through a QPointer, as it may be gone
 * before they run.
 */
#include "photos/PhotoPageModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

#include "core/Localization.h"
#include "core/WorkQueue.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoMemories.h"
#include "photos/PhotoTask.h"
#include "platform/UrlOpener.h"

namespace pebra {

namespace {

// The locale's long date without its weekday.
QString longDatePattern(const QLocale& locale) {
  QString pattern = locale.dateFormat(QLocale::LongFormat);
  // Takes the weekday with its comma and the spaces around it. "dddd, MMMM d, yyyy" becomes "MMMM
  // d, yyyy"; a weekday between two fields leaves one space, so that they don't run together.
  static const QRegularExpression weekday(QStringLiteral("\\s*d{4}[,，]?\\s*"));
  const QRegularExpressionMatch m = weekday.match(pattern);
  if (m.hasMatch()) {
    const bool inside = m.capturedStart() > 0 && m.capturedEnd() < pattern.size();
    pattern.replace(m.capturedStart(), m.capturedLength(), inside ? QStringLiteral(" ") : QString());
  }
  return pattern.trimmed();
}

}  // namespace

PhotoPageModel::PhotoPageModel(QObject* parent) : PhotoPageModel(Environment{}, parent) {}

PhotoPageModel::PhotoPageModel(Environment env, QObject* parent)
    : QObject(parent),
      m_drive(env.drive),
      m_queue(env.queue ? env.queue : &WorkQueue::main()),
      m_now(env.now ? std::move(env.now) : [] { return QDateTime::currentDateTime(); }),
      m_zone(env.zone.value_or(QTimeZone::systemTimeZone())),
      m_copy(env.copy ? std::move(env.copy) : [](const QImage& image) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
      }) {}

// Only the picture load is stopped; a download begun by save() goes on to its end.
PhotoPageModel::~PhotoPageModel() {
  if (m_loading) m_loading->cancel();
}

PhotoDrive& PhotoPageModel::drive() const { return m_drive ? *m_drive : PhotoDrive::shared(); }

QObject* PhotoPageModel::driveObject() const { return m_drive; }

// Unlike in the widget model, null or another type is accepted here and brings back the shared
// client.
void PhotoPageModel::setDriveObject(QObject* drive) {
  auto* d = qobject_cast<PhotoDrive*>(drive);
  if (d == m_drive) return;
  m_drive = d;
  emit driveChanged();
  loadLarge();
}

QVariant PhotoPageModel::photoValue() const { return m_photo ? QVariant::fromValue(*m_photo) : QVariant(); }

void PhotoPageModel::setPhotoValue(const QVariant& value) {
  // Anything but a DrivePhoto, such as undefined from QML, means no photo.
  if (value.metaType() == QMetaType::fromType<DrivePhoto>())
    setPhoto(value.value<DrivePhoto>());
  else
    setPhoto(std::nullopt);
}

void PhotoPageModel::setPhoto(const std::optional<DrivePhoto>& photo) {
  if (photo == m_photo) return;
  // Compared apart from the rest, so that a change to other details of the same item keeps its
  // picture instead of loading it again.
  const bool otherId = (photo ? photo->id : QString()) != (m_photo ? m_photo->id : QString());
  m_photo = photo;
  emit photoChanged();
  emit stepsChanged();
  if (otherId) loadLarge();
}

QVariantList PhotoPageModel::allValue() const {
  QVariantList out;
  for (const DrivePhoto& p : m_all) out.append(QVariant::fromValue(p));
  return out;
}

void PhotoPageModel::setAllValue(const QVariantList& value) {
  QList<DrivePhoto> all;
  for (const QVariant& v : value)
    if (v.metaType() == QMetaType::fromType<DrivePhoto>()) all.append(v.value<DrivePhoto>());
  setAll(all);
}

void PhotoPageModel::setAll(const QList<DrivePhoto>& all) {
  if (all == m_all) return;
  m_all = all;
  emit allChanged();
  emit stepsChanged();
}

// The neighbour at `offset`, or none past either end: from place 4 of 5 photos, counted from 0, a
// step of +1 gives 5 and so nothing. A photo that is not in the list has no neighbours.
std::optional<DrivePhoto> PhotoPageModel::target(int offset) const {
  if (!m_photo) return std::nullopt;
  const qsizetype index = m_all.indexOf(*m_photo);
  if (index < 0) return std::nullopt;
  const qsizetype at = index + offset;
  if (at < 0 || at >= m_all.size()) return std::nullopt;
  return m_all.at(at);
}

QString PhotoPageModel::dateLine() const { return m_photo ? dateLine(*m_photo, m_now(), m_zone) : QString(); }

QString PhotoPageModel::dateLine(const DrivePhoto& photo, const QDateTime& now, const QTimeZone& zone) {
  const std::optional<QDateTime> moment = photo.moment();
  if (!moment) return {};
  QStringList parts;
  if (auto phrase = yearsAgo(*moment, now, zone)) parts.append(*phrase);
  // Follows the language chosen in the app, which may differ from the system's.
  const QLocale locale(appLang::code(appLang::current()));
  const QDateTime local = moment->toTimeZone(zone);
  parts.append(locale.toString(local.date(), longDatePattern(locale)) + QLatin1Char(' ') +
               locale.toString(local.time(), QLocale::ShortFormat));
  return parts.join(QStringLiteral(", "));
}

void PhotoPageModel::loadLarge() {
  // m_loading is emptied before cancel() runs, so nothing called from there finds the old load
  // still in place.
  if (m_loading) std::exchange(m_loading, nullptr)->cancel();
  // Keeps the former photo's picture from standing under the new one while loading.
  setLarge({});
  if (!m_photo) return;
  auto task = PhotoTask::make();
  // Must be set before image() is called: a cached picture is answered within that call, and the
  // callback drops answers whose task is not the current one.
  m_loading = task;
  QPointer<PhotoPageModel> self(this);
  drive().image(
      *m_photo, m_photo->video ? kPosterPixels : kStillPixels,
      [self, task](QImage image) {
        if (!self || self->m_loading != task) return;
        self->m_loading.reset();
        self->setLarge(image);
      },
      task);
}

void PhotoPageModel::setLarge(const QImage& image) {
  // Null after null is no change; any other assignment signals, without comparing pixels.
  if (image.isNull() && m_large.isNull()) return;
  m_large = image;
  emit largeChanged();
}

// An empty value tells the view to leave the photo.
void PhotoPageModel::back() { emit go(QVariant()); }

void PhotoPageModel::step(int offset) {
  if (auto to = target(offset)) emit go(QVariant::fromValue(*to));
}

// Copies the picture as loaded for the screen, not the full file. Videos are left out because
// their large picture is only a poster.
void PhotoPageModel::copy() {
  if (!m_photo || m_photo->video || m_large.isNull()) return;
  m_copy(m_large);
  say(L(QStringLiteral("clip.copied")));
}

void PhotoPageModel::save() {
  // One save at a time, even if another photo is opened meanwhile; the flag falls when the
  // download reports success or failure.
  if (!m_photo || m_saving) return;
  m_saving = true;
  emit savingChanged();
  QPointer<PhotoPageModel> self(this);
  drive().download(*m_photo, [self](PhotoDrive::Saved saved) {
    if (!self) return;
    self->m_saving = false;
    emit self->savingChanged();
    self->say(L(saved.path ? QStringLiteral("photos.saved") : QStringLiteral("photos.failed")));
  });
}

void PhotoPageModel::openWeb() {
  if (auto base = drive().endpoint(PhotoPath{})) platform::Urls::get().open(*base);
}

void PhotoPageModel::say(const QString& text) {
  setNote(text);
  // Finished timers are removed here, at the next note, and not by their own callback, which would
  // destroy the item while it runs.
  std::erase_if(m_clears, [](const Clear& c) { return *c.fired; });
  auto fired = std::make_shared<bool>(false);
  QPointer<PhotoPageModel> self(this);
  m_clears.push_back({fired, m_queue->after(kNoteSeconds, [self, fired, text] {
                        *fired = true;
                        // A timer clears only the text it was made for, so a different, newer note
                        // stays.
                        if (self && self->m_note == text) self->setNote({});
                      })});
}

void PhotoPageModel::setNote(const QString& note) {
  if (note == m_note) return;
  m_note = note;
  emit noteChanged();
}

}  // namespace pebra
