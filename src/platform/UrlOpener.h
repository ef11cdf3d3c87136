#pragma once

#include <QUrl>

#include "platform/Facility.h"

namespace pebra::platform {

// Hands an address to the desktop's default handler of its scheme.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool open(const QUrl& url) = 0;
};

// QDesktopServices::openUrl (xdg-open and the portal behind it).
class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override;
};

using Urls = Facility<UrlOpener, DesktopUrlOpener>;

}  // namespace pebra::platform
