/*
 * Checks that a weather place survives the way to JSON and back, that its id is made from its
 * coordinates, and that incomplete or wrongly typed JSON gives no place.
 */
#include <gtest/gtest.h>

#include "services/WeatherPlace.h"

using namespace pebra;

namespace {

TEST(WeatherPlaceTest, JsonKeepsItsMemberOrderAndReadsBack) {
  const WeatherPlace p{QStringLiteral("Hà Nội \"old\""), QStringLiteral("Hanoi, Vietnam"), 21.03, 105.85};
  EXPECT_EQ(p.toJson(),
            QByteArray(R"({"name":"Hà Nội \"old\"","region":"Hanoi, Vietnam","latitude":21.03,"longitude":105.85})"));
  EXPECT_EQ(WeatherPlace::fromJson(p.toJson()), p);
  EXPECT_EQ(p.id(), "21.03,105.85");
  // Whole numbers keep one decimal in the id, so 2 and -3 give "2.0,-3.0".
  EXPECT_EQ((WeatherPlace{"x", "", 2, -3}).id(), "2.0,-3.0");
}

TEST(WeatherPlaceTest, EveryMemberIsRequired) {
  const char* bad[] = {
      R"({"name":"A","region":"B","latitude":1})",
      R"({"name":"A","region":null,"latitude":1,"longitude":2})",
      R"({"name":"A","region":"B","latitude":"1","longitude":2})",
      R"([])",
      "not json",
  };
  for (const char* json : bad) EXPECT_FALSE(WeatherPlace::fromJson(json)) << json;
  // Order does not matter when reading, an empty region is allowed and unknown members are
  // ignored.
  EXPECT_TRUE(WeatherPlace::fromJson(R"({"longitude":2,"latitude":1,"region":"","name":"A","extra":0})"));
}

}  // namespace
