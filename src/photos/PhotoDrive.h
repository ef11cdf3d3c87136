#pragma once

#include <QUrl>
#include <QVariant>
#include <optional>

namespace pebra {

// The photo-server client.
struct PhotoDrive {
  // The server address from the "photosServer" default: a text that parses
  // as an https URL. Read once per process, on first use.
  static std::optional<QUrl> address();
  // Whether a photo server is configured (address() is present). Computed
  // once per process, on first use.
  static bool available();

  // The rule of address() for a stored value.
  static std::optional<QUrl> addressFrom(const QVariant& stored);
};

}  // namespace pebra
