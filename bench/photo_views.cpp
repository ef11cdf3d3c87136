// What the photo views compute over a library of 10,000 items: the photos
// page's filter with its month groups and flat rows (arrange), and the photos
// widget's daily memories.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "photos/PhotoDrive.h"
#include "photos/PhotosPage.h"

namespace {

using pebra::DrivePhoto;
using pebra::PhotoDrive;
using pebra::PhotoRows;
using pebra::PhotosPage;
using Filter = pebra::photoList::Filter;

// Newest first, three a day, every tenth a video, every seventh a favourite.
QList<DrivePhoto> library(int count) {
  QList<DrivePhoto> out;
  const double newest = 7.5e8;  // seconds since 2001, in 2024
  for (int i = 0; i < count; ++i) {
    DrivePhoto p;
    p.id = QString("f8c3b1a2-%1").arg(i, 8, 10, QChar('0'));
    p.name = QString("IMG_%1.HEIC").arg(i, 5, 10, QChar('0'));
    p.date = newest - i * 86400.0 / 3;
    p.video = i % 10 == 0;
    p.favorite = i % 7 == 0;
    out.append(p);
  }
  return out;
}

const QDateTime kNow(QDate(2024, 3, 14), QTime(12, 0), QTimeZone::utc());

void PickAndArrange(benchmark::State& state) {
  const QList<DrivePhoto> photos = library(10000);
  const Filter filter = Filter(state.range(0));
  for (auto _ : state) {
    const QList<DrivePhoto> shown = PhotoDrive::pick(filter, photos, kNow, QTimeZone::utc());
    const auto rows = PhotoRows::layout(PhotosPage::groups(shown, filter, QTimeZone::utc()));
    benchmark::DoNotOptimize(rows.size());
  }
}
BENCHMARK(PickAndArrange)->Arg(int(Filter::all))->Arg(int(Filter::today))->Arg(int(Filter::favorites))
    ->Unit(benchmark::kMillisecond);

void Memories(benchmark::State& state) {
  // Spanning nine years: 14 March of earlier years gives the pool.
  const QList<DrivePhoto> photos = library(10000);
  for (auto _ : state) {
    const auto memories = PhotoDrive::memories(photos, kNow, QTimeZone::utc());
    benchmark::DoNotOptimize(memories.size());
  }
}
BENCHMARK(Memories)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
