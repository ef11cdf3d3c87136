/*
 * Shows a photo obtained from a client: a change of the photo's id, the size or the client goes
 * through load(), while changes to the look only repaint. m_task marks the one request still
 * wanted, so replies to earlier ones are dropped.
 */
#include "photos/DriveImageItem.h"

#include "core/WorkQueue.h"
#include "notch/blocks/RoundedImage.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoTask.h"

namespace pebra {

DriveImageItem::DriveImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

DriveImageItem::~DriveImageItem() {
  if (m_task) m_task->cancel();
}

QObject* DriveImageItem::driveObject() const { return m_drive; }

void DriveImageItem::setDriveObject(QObject* drive) {
  auto* d = qobject_cast<PhotoDrive*>(drive);
  if (d == m_drive) return;
  m_drive = d;
  emit driveChanged();
  load();
}

QVariant DriveImageItem::photoValue() const { return m_photo ? QVariant::fromValue(*m_photo) : QVariant(); }

void DriveImageItem::setPhotoValue(const QVariant& value) {
  std::optional<DrivePhoto> photo;
  // The exact type is required as well, because canConvert() also accepts types that merely
  // convert; anything else counts as no photo.
  if (value.canConvert<DrivePhoto>() && value.metaType() == QMetaType::fromType<DrivePhoto>())
    photo = value.value<DrivePhoto>();
  const bool sameId = photo && m_photo && photo->id == m_photo->id;
  m_photo = photo;
  emit photoChanged();
  // New details under the same id, such as a changed favorite flag, need no new picture.
  if (!sameId) load();
}

void DriveImageItem::setPixels(int pixels) {
  if (m_pixels == pixels) return;
  m_pixels = pixels;
  emit pixelsChanged();
  load();
}

void DriveImageItem::setFill(bool fill) {
  if (m_fill == fill) return;
  m_fill = fill;
  emit fillChanged();
  update();
}

void DriveImageItem::setRadius(double radius) {
  if (m_radius == radius) return;
  m_radius = radius;
  emit radiusChanged();
  update();
}

void DriveImageItem::setZoom(double zoom) {
  if (m_zoom == zoom) return;
  m_zoom = zoom;
  emit zoomChanged();
  update();
}

void DriveImageItem::componentComplete() {
  QQuickPaintedItem::componentComplete();
  load();
}

void DriveImageItem::load() {
  // Setters called while QML is still building the item only store; componentComplete() then loads
  // with the final values.
  if (!isComponentComplete()) return;
  if (m_task) m_task->cancel();
  m_task.reset();
  if (!m_photo) return;
  PhotoDrive* drive = m_drive ? m_drive.data() : &PhotoDrive::shared();
  auto task = PhotoTask::make();
  m_task = task;
  QPointer<DriveImageItem> self(this);
  drive->image(
      *m_photo, m_pixels,
      [self, task](QImage picture) {
        // The item may be gone, or a later load() may have put another task in m_task. As m_task
        // is set before the request, a reply that came within the call would still match.
        if (!self || task->cancelled() || self->m_task != task) return;
        self->m_task.reset();
        const bool was = self->loaded();
        self->m_image = std::move(picture);
        self->update();
        if (was != self->loaded()) emit self->loadedChanged();
      },
      task);
}

void DriveImageItem::paint(QPainter* painter) { RoundedImage::draw(*painter, m_image, size(), m_fill, m_radius, m_zoom); }

}  // namespace pebra
