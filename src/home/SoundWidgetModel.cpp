/*
 * Polls a SoundOutput through a chain of single waits, each tick() refreshing and then booking the
 * next. Setters that affect whether the loop should run end in update(), which starts or stops it.
 * m_tick doubles as the loop's state: held, a refresh is pending; empty, the loop is idle. Menu
 * choices, mute and level pass straight to the output, whose signals come back as changed().
 */
#include "home/SoundWidgetModel.h"

#include "core/WorkQueue.h"

namespace pebra {

SoundWidgetModel::SoundWidgetModel(QObject* parent) : QObject(parent) {}

SoundWidgetModel::~SoundWidgetModel() = default;

void SoundWidgetModel::setSound(SoundOutput* sound) {
  if (sound == m_sound) return;
  for (const auto& c : m_links) disconnect(c);
  m_links.clear();
  m_sound = sound;
  // These three signals cover what hasVolume, volume and menu are computed from; mute isn't a
  // property here, so mutedChanged stays unlinked.
  if (sound)
    for (auto signal : {&SoundOutput::devicesChanged, &SoundOutput::currentChanged, &SoundOutput::volumeChanged})
      m_links << connect(sound, signal, this, &SoundWidgetModel::changed);
  emit soundChanged();
  emit changed();
  update();
}

void SoundWidgetModel::setShown(bool on) {
  if (on == m_shown) return;
  m_shown = on;
  emit shownChanged();
  update();
}

void SoundWidgetModel::setEditing(bool on) {
  if (on == m_editing) return;
  m_editing = on;
  emit shownChanged();
  update();
}

void SoundWidgetModel::setQueue(WorkQueue* queue) {
  m_queue = queue;
  // Drops the wait booked on the previous queue, so update() ticks at once and books the next one
  // on the new queue.
  m_tick.reset();
  update();
}

void SoundWidgetModel::update() {
  const bool run = m_shown && !m_editing && m_sound;
  if (!run) {
    m_tick.reset();
  } else if (!m_tick) {
    tick();
  }
}

void SoundWidgetModel::tick() {
  m_tick.reset();
  if (!m_sound) return;
  m_sound->refresh();
  // The refresh emits signals synchronously, so a listener may have hidden the widget, begun
  // editing or destroyed the output; booking another tick then would keep the loop alive.
  if (!m_shown || m_editing || !m_sound) return;  // hidden by what the refresh showed
  WorkQueue& queue = m_queue ? *m_queue : WorkQueue::main();
  m_tick = queue.after(kEvery, [this] { tick(); });
}

QVariantList SoundWidgetModel::menu() const {
  QVariantList out;
  if (!m_sound) return out;
  for (const SoundOutput::Device& d : m_sound->devices())
    out.append(QVariantMap{{"id", QString::number(d.id)},
                           {"title", d.name},
                           {"icon", d.id == m_sound->current() ? QStringLiteral("checkmark") : QString()}});
  return out;
}

void SoundWidgetModel::toggleMute() {
  if (m_sound) m_sound->setMuted(!m_sound->muted());
}

void SoundWidgetModel::setLevel(double level) {
  if (m_sound) m_sound->setVolume(level);
}

void SoundWidgetModel::choose(const QString& id) {
  bool ok = false;
  // Undoes the text form menu() gives ids: "42" becomes 42, while text that isn't a number is
  // ignored.
  const uint n = id.toUInt(&ok);
  if (m_sound && ok) m_sound->choose(n);
}

}  // namespace pebra
