#pragma once

#include <QList>
#include <QUrl>

#include "platform/FileReveal.h"

namespace pebra::test {

// Records every file it is asked to show.
class FakeReveal : public platform::FileReveal {
 public:
  void reveal(const QUrl& file) override { revealed << file; }
  QList<QUrl> revealed;
};

}  // namespace pebra::test
