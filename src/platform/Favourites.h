#pragma once

#include <QStringList>

#include "platform/Facility.h"

namespace pebra::platform {

// The applications the desktop keeps in its dock or favourites bar, as
// desktop entry ids ("org.example.App.desktop"), in the desktop's order.
class AppFavourites {
 public:
  virtual ~AppFavourites() = default;
  // Empty when the desktop keeps no such list or it cannot be read.
  virtual QStringList favourites() const = 0;
};

// GSettings "org.gnome.shell" "favorite-apps" through GIO, when that schema
// is installed.
class GnomeFavourites : public AppFavourites {
 public:
  QStringList favourites() const override;
};

using Favourites = Facility<AppFavourites, GnomeFavourites>;

}  // namespace pebra::platform
