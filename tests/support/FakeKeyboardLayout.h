#pragma once

#include <QMap>

#include "platform/KeyboardLayout.h"

namespace pebra::test {

// Characters of virtual keys set by the test.
class FakeKeyboardLayout : public platform::KeyboardLayout {
 public:
  QString character(quint32 virtualKey) override { return characters.value(virtualKey); }
  QMap<quint32, QString> characters;
};

}  // namespace pebra::test
