#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "photos/DrivePhoto.h"

namespace pebra {

class PhotoDrive;
class PhotoTask;
class WorkItem;
class WorkQueue;

// The photo viewer's decisions: the large image of the shown item (kept by
// its id), the date line, the two steps through the list, copying, the
// download and the short notes in the toolbar. It never opens or closes a
// photo itself: it asks through go(). QML: PhotoPageModel, one per viewer.
class PhotoPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The client (a PhotoDrive); the shared one while null.
  Q_PROPERTY(QObject* drive READ driveObject WRITE setDriveObject NOTIFY driveChanged)
  // The shown item (a DrivePhoto) and the list stepped through.
  Q_PROPERTY(QVariant photo READ photoValue WRITE setPhotoValue NOTIFY photoChanged)
  Q_PROPERTY(QVariantList all READ allValue WRITE setAllValue NOTIFY allChanged)
  Q_PROPERTY(bool video READ video NOTIFY photoChanged)
  Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY stepsChanged)
  Q_PROPERTY(bool hasNext READ hasNext NOTIFY stepsChanged)
  // The large image: 480 px for a video (its poster), 1400 px for a still.
  Q_PROPERTY(QImage large READ large NOTIFY largeChanged)
  Q_PROPERTY(bool hasLarge READ hasLarge NOTIFY largeChanged)
  // Read afresh each time: the years-ago phrase and the date in the
  // interface language.
  Q_PROPERTY(QString dateLine READ dateLine NOTIFY photoChanged)
  Q_PROPERTY(QString note READ note NOTIFY noteChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

 public:
  static constexpr int kPlaceholderPixels = 240;
  static constexpr int kStillPixels = 1400;
  static constexpr int kPosterPixels = 480;
  static constexpr double kNoteSeconds = 2.5;

  // What a test replaces; the defaults are the process's own.
  struct Environment {
    PhotoDrive* drive = nullptr;              // the shared client when none
    WorkQueue* queue = nullptr;               // WorkQueue::main() when none
    std::function<QDateTime()> now;           // the current time when none
    std::optional<QTimeZone> zone;            // the system's when none
    std::function<void(const QImage&)> copy;  // the clipboard when none
  };

  explicit PhotoPageModel(QObject* parent = nullptr);
  explicit PhotoPageModel(Environment env, QObject* parent = nullptr);
  ~PhotoPageModel() override;

  QObject* driveObject() const;
  void setDriveObject(QObject* drive);
  QVariant photoValue() const;
  void setPhotoValue(const QVariant& value);
  void setPhoto(const std::optional<DrivePhoto>& photo);
  const std::optional<DrivePhoto>& photo() const { return m_photo; }
  QVariantList allValue() const;
  void setAllValue(const QVariantList& value);
  void setAll(const QList<DrivePhoto>& all);
  bool video() const { return m_photo && m_photo->video; }
  bool hasPrevious() const { return target(-1).has_value(); }
  bool hasNext() const { return target(+1).has_value(); }
  const QImage& large() const { return m_large; }
  bool hasLarge() const { return !m_large.isNull(); }
  QString dateLine() const;
  const QString& note() const { return m_note; }
  bool saving() const { return m_saving; }

  // The item `offset` places from the shown one in `all`; none past either
  // end or when the shown item is not in it.
  std::optional<DrivePhoto> target(int offset) const;
  // The date line of `photo` at `now` in `zone`: the years-ago phrase when
  // it was taken on this day in an earlier year, then the long date with
  // the short time, in the locale of the interface language ("en", "vi",
  // "zh"), joined by ", ".
  static QString dateLine(const DrivePhoto& photo, const QDateTime& now, const QTimeZone& zone);

  // Back: go(nothing).
  Q_INVOKABLE void back();
  // An arrow: go(target) when there is one.
  Q_INVOKABLE void step(int offset);
  // Copies the large image of a still, once loaded, and says "Copied".
  Q_INVOKABLE void copy();
  // Downloads the shown item; its note follows when it ends.
  Q_INVOKABLE void save();
  // Opens the photo server's address in the browser.
  Q_INVOKABLE void openWeb();
  // Shows `text` for 2.5 s unless another note replaces it meanwhile.
  void say(const QString& text);

 signals:
  // Open this item (a DrivePhoto), or close the viewer (null).
  void go(const QVariant& photo);
  void driveChanged();
  void photoChanged();
  void allChanged();
  void stepsChanged();
  void largeChanged();
  void noteChanged();
  void savingChanged();

 private:
  PhotoDrive& drive() const;
  void loadLarge();
  void setLarge(const QImage& image);
  void setNote(const QString& note);

  QPointer<PhotoDrive> m_drive;
  WorkQueue* m_queue;
  std::function<QDateTime()> m_now;
  QTimeZone m_zone;
  std::function<void(const QImage&)> m_copy;
  std::optional<DrivePhoto> m_photo;
  QList<DrivePhoto> m_all;
  QImage m_large;
  std::shared_ptr<PhotoTask> m_loading;
  QString m_note;
  bool m_saving = false;
  // The clearing of each note said; each fires once.
  struct Clear {
    std::shared_ptr<bool> fired;
    std::unique_ptr<WorkItem> item;
  };
  std::vector<Clear> m_clears;
};

}  // namespace pebra
