// The photo list of 10,000 items on its way from the server's reply to the
// cache file: parsing the reply, encoding the file, decoding it again at a
// relaunch, and the "on this day" filter over the whole list.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QThreadPool>

#include "photos/DrivePhoto.h"
#include "photos/PhotoDrive.h"
#include "platform/HttpsClient.h"

namespace {

using pebra::PhotoDrive;
namespace photoList = pebra::photoList;

QByteArray reply(int count) {
  QJsonArray files;
  for (int i = 0; i < count; ++i) {
    QJsonObject o{{"id", QString("f8c3b1a2-%1").arg(i, 8, 10, QChar('0'))},
                  {"name", QString("IMG_%1.HEIC").arg(i, 5, 10, QChar('0'))},
                  {"mime", i % 10 ? "image/heic" : "video/quicktime"},
                  {"created_at", 1.6e12 + i * 86400000.0 / 3},
                  {"size", 3145728 + i},
                  {"width", 4032},
                  {"height", 3024}};
    if (i % 3) o.insert("taken_at", 1.55e12 + i * 86400000.0 / 3);
    if (i % 7 == 0) o.insert("favorite", 1);
    files.append(o);
  }
  return QJsonDocument(QJsonObject{{"files", files}}).toJson(QJsonDocument::Compact);
}

const QByteArray& tenThousand() {
  static const QByteArray data = reply(10000);
  return data;
}

void BM_ParseReply(benchmark::State& state) {
  const QByteArray& data = tenThousand();
  for (auto _ : state) benchmark::DoNotOptimize(PhotoDrive::parse(data));
  state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);

// What the file worker does with a reply: parse it and encode the file.
void BM_ParseAndEncode(benchmark::State& state) {
  const QByteArray& data = tenThousand();
  for (auto _ : state) {
    const auto list = PhotoDrive::parse(data);
    benchmark::DoNotOptimize(photoList::encodeFile(*list));
  }
}
BENCHMARK(BM_ParseAndEncode)->Unit(benchmark::kMillisecond);

void BM_DecodeFile(benchmark::State& state) {
  const QByteArray file = photoList::encodeFile(*PhotoDrive::parse(tenThousand()));
  for (auto _ : state) benchmark::DoNotOptimize(photoList::decodeFile(file));
  state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}
BENCHMARK(BM_DecodeFile)->Unit(benchmark::kMillisecond);

// Comparing a fetched list with the one shown (an unchanged list publishes
// nothing).
void BM_CompareUnchanged(benchmark::State& state) {
  const auto a = *PhotoDrive::parse(tenThousand());
  const auto b = *PhotoDrive::parse(tenThousand());
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CompareUnchanged)->Unit(benchmark::kMicrosecond);

void BM_PickToday(benchmark::State& state) {
  const auto photos = *PhotoDrive::parse(tenThousand());
  const QTimeZone zone("Europe/Berlin");
  const QDateTime now(QDate(2025, 3, 12), QTime(9, 0), zone);
  for (auto _ : state) benchmark::DoNotOptimize(PhotoDrive::pick(PhotoDrive::Filter::today, photos, now, zone));
}
BENCHMARK(BM_PickToday)->Unit(benchmark::kMillisecond);

// The disk cache at sign-out: 2,000 thumbnails of 20 kB each.
void fillCache(const QString& folder) {
  QNetworkDiskCache cache;
  cache.setCacheDirectory(folder);
  cache.setMaximumCacheSize(419430400);
  const QByteArray thumbnail(20000, 'x');
  for (int i = 0; i < 2000; ++i) {
    QNetworkCacheMetaData meta;
    meta.setUrl(QUrl(QString("https://photos.example.org/api/files/%1/thumbnail").arg(i)));
    meta.setSaveToDisk(true);
    meta.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200}});
    if (QIODevice* out = cache.prepare(meta)) {
      out->write(thumbnail);
      cache.insert(out);
    }
  }
}

// What Qt's own emptying would cost the main thread.
void BM_ClearDiskCacheInPlace(benchmark::State& state) {
  QTemporaryDir dir;
  QNetworkDiskCache cache;
  cache.setCacheDirectory(dir.path());
  for (auto _ : state) {
    state.PauseTiming();
    fillCache(dir.path());
    state.ResumeTiming();
    cache.clear();
  }
}
BENCHMARK(BM_ClearDiskCacheInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the sign-out costs the main thread: the folder is moved aside and
// deleted on a worker.
void BM_ClearDiskCacheAside(benchmark::State& state) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/photos";
  for (auto _ : state) {
    state.PauseTiming();
    fillCache(folder);
    pebra::platform::QtHttpsClient client;
    client.setDiskCache(folder, 419430400);
    state.ResumeTiming();
    client.clearCache();
  }
  QThreadPool::globalInstance()->waitForDone();
}
BENCHMARK(BM_ClearDiskCacheAside)->Unit(benchmark::kMillisecond)->Iterations(5);

// Qt's JSON reader alone on the same reply, for comparison.
void BM_QtJsonOnly(benchmark::State& state) {
  const QByteArray& data = tenThousand();
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(data));
}
BENCHMARK(BM_QtJsonOnly)->Unit(benchmark::kMillisecond);
}  // namespace


BENCHMARK_MAIN();
