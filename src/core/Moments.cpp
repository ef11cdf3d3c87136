/*
 * Converts between wall-clock time and seconds counted from 2001, and offers a monotonic clock for
 * measuring spans.
 */
#include "core/Moments.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <chrono>
#include <cmath>

namespace pebra {

double secondsSince2001Now() {
  using namespace std::chrono;
  const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return double(us) / 1e6 - kUnixSecondsAt2001;
}

QDateTime dateTimeOf2001Seconds(double seconds) {
  // Rounds to the nearest millisecond: 0.0006 becomes 1 ms past the start of 2001, where
  // truncation would give 0.
  return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((seconds + kUnixSecondsAt2001) * 1000)), QTimeZone::utc());
}

double secondsSince2001(const QDateTime& moment) { return double(moment.toMSecsSinceEpoch()) / 1000 - kUnixSecondsAt2001; }

double steadySeconds() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return double(clock.nsecsElapsed()) / 1e9;
}

}  // namespace pebra
