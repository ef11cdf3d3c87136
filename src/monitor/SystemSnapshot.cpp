/*
 * Derives display figures from a snapshot and condenses history for charts. A SystemPoint flattens
 * one SystemSnapshot: absent values become 0 and memory sizes become shares of the total.
 * average() folds a list of points into one, and bars() sorts points by date into fixed time slots
 * and averages each slot. Both walk the same table of member pointers. No state is kept between
 * calls.
 */
#include "monitor/SystemSnapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pebra {

namespace {

// Lists every value of SystemPoint except `date`. A value missing here would not be averaged: it
// would carry over from the last point.
constexpr std::array<double SystemPoint::*, 15> kValues{
    &SystemPoint::cpu,  &SystemPoint::user, &SystemPoint::system,     &SystemPoint::gpu,
    &SystemPoint::memory, &SystemPoint::app, &SystemPoint::wired,     &SystemPoint::compressed,
    &SystemPoint::temp, &SystemPoint::fan,  &SystemPoint::battery,    &SystemPoint::down,
    &SystemPoint::up,   &SystemPoint::read, &SystemPoint::write};

// NaN needs its own test because std::clamp would return it unchanged.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

double SystemSnapshot::fanFraction() const {
  if (fans.isEmpty()) return 0;
  const FanSpeed* top = &fans.first();
  for (const FanSpeed& f : fans)
    if (f.rpm > top->rpm) top = &f;
  // Written as a negation so that a NaN maximum ends here too.
  if (!(top->high > 0)) return 0;
  return clamp01(top->rpm / top->high);
}

std::optional<double> SystemSnapshot::coreAverage(bool efficiency) const {
  // The clamp keeps the split inside the list. With 4 efficiency cores of 10, true averages
  // indexes 0 to 3 and false 4 to 9.
  const qsizetype split = std::clamp<qsizetype>(efficiencyCores, 0, cores.size());
  const qsizetype from = efficiency ? 0 : split;
  const qsizetype to = efficiency ? split : cores.size();
  if (to <= from) return std::nullopt;
  double sum = 0;
  for (qsizetype i = from; i < to; ++i) sum += cores[i];
  return sum / double(to - from);
}

double SystemSnapshot::memoryFraction() const {
  if (memory.total <= 0) return 0;
  return std::min(memory.used() / memory.total, 1.0);
}

double SystemSnapshot::storageFraction() const {
  if (diskTotal <= 0) return 0;
  return clamp01(1 - diskFree / diskTotal);
}

SystemPoint::SystemPoint(const SystemSnapshot& s, double at)
    : date(at), cpu(s.cpu), user(s.cpuUser), system(s.cpuSystem), gpu(s.gpu.value_or(0)),
      memory(s.memoryFraction()) {
  const double divisor = s.memory.total >= 1 ? s.memory.total : 1;
  app = s.memory.app / divisor;
  wired = s.memory.wired / divisor;
  compressed = s.memory.compressed / divisor;
  // 110 degrees fills the scale, so 55 gives 0.5.
  temp = s.heat.cpu ? clamp01(*s.heat.cpu / 110) : 0;
  fan = s.fanFraction();
  battery = s.battery ? s.battery->fraction : 0;
  down = s.down;
  up = s.up;
  read = s.diskRead;
  write = s.diskWrite;
}

std::optional<SystemPoint> SystemPoint::average(const QList<SystemPoint>& points) {
  if (points.isEmpty()) return std::nullopt;
  SystemPoint out = points.last();
  for (auto field : kValues) {
    double sum = 0;
    for (const SystemPoint& p : points) sum += p.*field;
    out.*field = sum / double(points.size());
  }
  return out;
}

QList<std::optional<SystemPoint>> SystemPoint::bars(const QList<SystemPoint>& points, int count, double width,
                                                    double end) {
  QList<std::optional<SystemPoint>> out;
  if (count <= 0) return out;
  const auto slotOf = [width](double date) { return std::floor(date / width); };
  const double last = slotOf(end);
  // With width 60, end 605 and count 3, the slots are 8, 9 and 10.
  const double first = last - count + 1;
  // Per slot: the running sums in list order (the same sums average() makes)
  // and the slot's last point.
  struct Slot {
    std::array<double, kValues.size()> sums{};
    const SystemPoint* last = nullptr;
    int n = 0;
  };
  std::vector<Slot> buckets(static_cast<size_t>(count));
  for (const SystemPoint& p : points) {
    const double slot = slotOf(p.date);
    if (!(slot >= first && slot <= last)) continue;
    Slot& s = buckets[size_t(slot - first)];
    for (size_t k = 0; k < kValues.size(); ++k) s.sums[k] += p.*kValues[k];
    s.last = &p;
    ++s.n;
  }
  out.reserve(count);
  std::optional<std::pair<SystemPoint, int>> filled;
  // At width 10 a bar filled at index 3 repeats through index 6 (30 s); index 7 is 40 s away and
  // stays empty.
  const double reach = std::max(width, 35.0);
  for (int i = 0; i < count; ++i) {
    const Slot& s = buckets[size_t(i)];
    if (s.n > 0) {
      SystemPoint bar = *s.last;
      for (size_t k = 0; k < kValues.size(); ++k) bar.*kValues[k] = s.sums[k] / double(s.n);
      // Only real bars set the index, so repeats cannot extend their own reach.
      filled = std::make_pair(bar, i);
      out << bar;
    } else if (filled && (i - filled->second) * width <= reach) {
      out << filled->first;
    } else {
      out << std::nullopt;
    }
  }
  return out;
}

}  // namespace pebra
