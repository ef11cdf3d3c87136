#pragma once

#include <QStringList>

#include "platform/Sounds.h"

namespace pebra::test {

// Records the names of the sounds played and stopped.
class FakeSounds : public platform::Sounds {
 public:
  void play(const QString& name) override { played << name; }
  void stop(const QString& name) override { stopped << name; }
  QStringList played;
  QStringList stopped;
};

}  // namespace pebra::test
