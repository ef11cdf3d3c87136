#pragma once

#include <QString>
#include <memory>

#include "platform/Facility.h"

namespace pebra::platform {

// Named system sounds ("Glass", ...), played without waiting. A name the
// system has no sound for plays nothing.
class Sounds {
 public:
  virtual ~Sounds() = default;
  virtual void play(const QString& name) = 0;
  // Cuts short the sound of that name while it plays.
  virtual void stop(const QString& name) { (void)name; }
};

// The freedesktop sound theme through libcanberra: each name stands for one
// theme event ("Glass": "complete", "Alarm": "alarm-clock-elapsed"). The
// context is opened and the sounds are started and stopped on a worker
// thread, so the caller never waits for the sound server; without one
// nothing is heard.
class CanberraSounds : public Sounds {
 public:
  CanberraSounds();
  ~CanberraSounds() override;
  void play(const QString& name) override;
  void stop(const QString& name) override;

  // The theme event of a sound name; empty for a name without one.
  static QString eventOf(const QString& name);

 private:
  struct Worker;
  std::unique_ptr<Worker> m_worker;
};

using SystemSounds = Facility<Sounds, CanberraSounds>;

}  // namespace pebra::platform
