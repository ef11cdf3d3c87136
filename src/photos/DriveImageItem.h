#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>
#include <memory>

#include "photos/DrivePhoto.h"

namespace pebra {

class PhotoDrive;
class PhotoTask;

// Draws one photo-server picture asked of the client at `pixels`: filling
// the item and cropped (`fill`), or fitted inside it. The load is keyed by
// the photo's id: another id cancels it and starts a new one, the old
// picture staying until the new one arrives; the item going away cancels
// it. A load that gives nothing leaves the item empty.
class DriveImageItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The client it asks (a PhotoDrive); the shared one while null.
  Q_PROPERTY(QObject* drive READ driveObject WRITE setDriveObject NOTIFY driveChanged)
  Q_PROPERTY(QVariant photo READ photoValue WRITE setPhotoValue NOTIFY photoChanged)
  Q_PROPERTY(int pixels READ pixels WRITE setPixels NOTIFY pixelsChanged)
  Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
  // The corner radius of the rounded rectangle the drawing is clipped to.
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
  // The picture's scale about the item's centre, inside the clip.
  Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)

 public:
  explicit DriveImageItem(QQuickItem* parent = nullptr);
  ~DriveImageItem() override;

  QObject* driveObject() const;
  void setDriveObject(QObject* drive);
  QVariant photoValue() const;
  void setPhotoValue(const QVariant& value);
  int pixels() const { return m_pixels; }
  void setPixels(int pixels);
  bool fill() const { return m_fill; }
  void setFill(bool fill);
  bool loaded() const { return !m_image.isNull(); }
  double radius() const { return m_radius; }
  void setRadius(double radius);
  double zoom() const { return m_zoom; }
  void setZoom(double zoom);
  const QImage& picture() const { return m_image; }
  bool busy() const { return bool(m_task); }

  void paint(QPainter* painter) override;

 signals:
  void driveChanged();
  void photoChanged();
  void pixelsChanged();
  void fillChanged();
  void loadedChanged();
  void radiusChanged();
  void zoomChanged();

 protected:
  void componentComplete() override;

 private:
  void load();

  QPointer<PhotoDrive> m_drive;
  std::optional<DrivePhoto> m_photo;
  int m_pixels = 240;
  bool m_fill = true;
  double m_radius = 0;
  double m_zoom = 1;
  QImage m_image;
  std::shared_ptr<PhotoTask> m_task;
};

}  // namespace pebra
