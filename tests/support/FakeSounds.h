#pragma once

#include <QStringList>

#include "platform/Sounds.h"

namespace pebra::test {

// Records the names of the sounds played.
class FakeSounds : public platform::Sounds {
 public:
  void play(const QString& name) override { played << name; }
  QStringList played;
};

}  // namespace pebra::test
