// The lunar widget's work once a minute: the lunar date of one day (in a
// thirteen-month year, which adds the leap month search) and the days to the
// next New Year (up to 68 conversions).
#include <benchmark/benchmark.h>

#include <QTimeZone>

#include "home/LunarDate.h"

namespace {

using pebra::LunarDate;

void BM_LunarDateOfADay(benchmark::State& state) {
  const QTimeZone zone("Asia/Ho_Chi_Minh");
  const QDateTime day(QDate(2023, 4, 21), QTime(9, 0), zone);
  for (auto _ : state) benchmark::DoNotOptimize(LunarDate(day, 7, zone));
}
BENCHMARK(BM_LunarDateOfADay)->Unit(benchmark::kMicrosecond);

void BM_DaysToNewYear(benchmark::State& state) {
  // After the New Year: its own window is walked, then the next year's.
  const QTimeZone zone("Asia/Ho_Chi_Minh");
  const QDateTime day(QDate(2007, 2, 18), QTime(9, 0), zone);
  for (auto _ : state) benchmark::DoNotOptimize(LunarDate::daysToNewYear(day, 7, zone));
}
BENCHMARK(BM_DaysToNewYear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
