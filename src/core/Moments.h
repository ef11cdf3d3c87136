#pragma once

#include <QDateTime>

namespace pebra {

// Moments as the stored files hold them: seconds since 2001-01-01 00:00 UTC,
// with fraction.

// 2001-01-01 00:00 UTC in Unix seconds.
inline constexpr double kUnixSecondsAt2001 = 978307200;

// Now, at the clock's full precision.
double secondsSince2001Now();
// The moment as a date-time in UTC (milliseconds kept).
QDateTime dateTimeOf2001Seconds(double seconds);
double secondsSince2001(const QDateTime& moment);

// Seconds on a steady clock (it never jumps with the wall clock), counted
// from its first use in the process.
double steadySeconds();

}  // namespace pebra
