/*
 * Returns a favourites list that the test passes in or later replaces through the public field.
 */
#pragma once

#include "platform/Favourites.h"

namespace pebra::test {

class FakeFavourites : public platform::AppFavourites {
 public:
  explicit FakeFavourites(QStringList ids = {}) : ids(std::move(ids)) {}
  QStringList favourites() const override { return ids; }
  QStringList ids;
};

}  // namespace pebra::test
