#pragma once

#include <QMap>
#include <functional>

#include "alerts/NotchAlertClock.h"

namespace pebra::test {

// A clock that moves only when the test advances it.
class ManualClock : public NotchAlertClock {
 public:
  double t = 1000.0;
  QMap<Handle, std::pair<double, std::function<void()>>> due;
  Handle next = 1;

  double now() const override { return t; }
  Handle after(double seconds, std::function<void()> work) override {
    due.insert(next, {t + seconds, std::move(work)});
    return next++;
  }
  void cancel(Handle h) override { due.remove(h); }
  // Runs everything due up to now + seconds, in time order.
  void advance(double seconds) {
    const double end = t + seconds;
    for (;;) {
      Handle best = 0;
      double at = 0;
      for (auto it = due.cbegin(); it != due.cend(); ++it)
        if (it->first <= end && (best == 0 || it->first < at)) best = it.key(), at = it->first;
      if (!best) break;
      t = at;
      auto work = due.take(best).second;
      work();
    }
    t = end;
  }
};

}  // namespace pebra::test
