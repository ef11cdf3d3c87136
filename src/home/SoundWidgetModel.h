#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "home/SoundOutput.h"

namespace pebra {

class WorkItem;
class WorkQueue;

// The sound widget's loop and menu over a SoundOutput: while `shown` (and
// not in the layout editor) it refreshes the output at once and then once
// a second; hidden, nothing runs. The menu lists the devices in order, the
// current one checked.
class SoundWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::SoundOutput* sound READ sound WRITE setSound NOTIFY soundChanged)
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY shownChanged)
  // The slider, else the fixed-volume note.
  Q_PROPERTY(bool hasVolume READ hasVolume NOTIFY changed)
  Q_PROPERTY(double volume READ volume NOTIFY changed)
  // {id, title, icon}: "checkmark" on the current device, else empty.
  Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)

 public:
  static constexpr double kEvery = 1.0;

  explicit SoundWidgetModel(QObject* parent = nullptr);
  ~SoundWidgetModel() override;

  SoundOutput* sound() const { return m_sound; }
  void setSound(SoundOutput* sound);
  bool shown() const { return m_shown; }
  void setShown(bool on);
  bool editing() const { return m_editing; }
  void setEditing(bool on);
  // Where the refreshes wait; the event loop's when none.
  void setQueue(WorkQueue* queue);

  bool hasVolume() const { return m_sound && m_sound->volume(); }
  double volume() const { return m_sound ? m_sound->volume().value_or(0) : 0; }
  QVariantList menu() const;
  // A refresh is waited for.
  bool looping() const { return bool(m_tick); }

  // The speaker's click: the opposite of the mute state now.
  Q_INVOKABLE void toggleMute();
  Q_INVOKABLE void setLevel(double level);
  // A menu entry (its id as text) was chosen.
  Q_INVOKABLE void choose(const QString& id);

 signals:
  void soundChanged();
  void shownChanged();
  void changed();

 private:
  void update();
  void tick();

  QPointer<SoundOutput> m_sound;
  QList<QMetaObject::Connection> m_links;
  WorkQueue* m_queue = nullptr;
  bool m_shown = false;
  bool m_editing = false;
  std::unique_ptr<WorkItem> m_tick;
};

}  // namespace pebra
