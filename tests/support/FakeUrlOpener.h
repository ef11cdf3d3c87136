#pragma once

#include <QList>
#include <QUrl>

#include "platform/UrlOpener.h"

namespace pebra::test {

// Records every address it is asked to open.
class FakeUrlOpener : public platform::UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened << url;
    return true;
  }
  QList<QUrl> opened;
};

}  // namespace pebra::test
