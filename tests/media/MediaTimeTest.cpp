/*
 * Turns playback times in seconds into minute and second labels and checks the edges: fractions
 * are cut, minutes run on without an hour field, and what cannot be counted in whole seconds shows
 * dashes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/MediaTime.h"

using pebra::mediaTime::mmss;
using pebra::mediaTime::wholeSeconds;

TEST(MediaTime, MmssRoundsDownAndKeepsMinutesUnwrapped) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "0:00"}, Case{59.9, "0:59"}, Case{61, "1:01"}, Case{3725, "62:05"}, Case{-3, "0:00"},
                        Case{-0.5, "0:00"}, Case{9.99, "0:09"}, Case{600, "10:00"}}) {
    EXPECT_EQ(mmss(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
  }
}

TEST(MediaTime, ValuesThatAreNoWholeNumberOfSecondsShowDashes) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(mmss(std::nan("")), "--:--");
  EXPECT_EQ(mmss(inf), "--:--");
  EXPECT_EQ(mmss(1e300), "--:--");
  EXPECT_EQ(mmss(std::numeric_limits<double>::max()), "--:--");
  // Below zero stays 0:00, also without end.
  EXPECT_EQ(mmss(-inf), "0:00");
  EXPECT_EQ(mmss(-1e300), "0:00");
  // The largest accepted value still converts exactly.
  EXPECT_EQ(wholeSeconds(9007199254740991.0), 9007199254740991LL);
  // From 2^53 on a double can no longer hold each whole number, so the accepted range ends one
  // below.
  EXPECT_EQ(wholeSeconds(9007199254740992.0), std::nullopt);
  // 150119987579016 × 60 + 31 = 9007199254740991, so no digit is lost.
  EXPECT_EQ(mmss(9007199254740991.0), "150119987579016:31");
}
