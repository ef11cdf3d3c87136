// Listing 500 installed applications for the launcher's settings page.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "services/AppLauncher.h"

namespace {

// Entries the size of a desktop's own: a name, a comment and their
// translations, keywords, actions.
QByteArray entry(int i) {
  // 7919 shares no factor with 500, so the 500 entries get each number once, in scrambled order: i
  // = 1 gives "app 419", i = 2 "App 338". File order therefore says nothing about name order, and
  // upper and lower case are mixed.
  QByteArray s = "[Desktop Entry]\nType=Application\nName=" + QByteArray(i % 2 ? "app " : "App ") +
                 QByteArray::number((i * 7919) % 500) + "\nExec=app" + QByteArray::number(i) + " %U\nIcon=app" +
                 QByteArray::number(i) + "\nComment=Does things\n";
  // Thirty languages add 60 lines that a reader has to get past.
  for (const char* lang : {"ar", "bg", "ca", "cs", "da", "de", "el", "es", "et", "fi", "fr", "he", "hu", "it", "ja",
                           "ko", "lt", "nb", "nl", "pl", "pt", "ro", "ru", "sk", "sl", "sv", "tr", "uk", "vi", "zh_CN"})
    s += "Name[" + QByteArray(lang) + "]=App translated\nComment[" + lang + "]=Does things, translated\n";
  // The action group has its own Name and Exec, which belong to the action and not to the
  // application.
  s += "Keywords=one;two;three;\nCategories=Utility;\nActions=new-window;\n\n[Desktop Action new-window]\nName=New "
       "Window\nExec=app --new-window\n";
  return s;
}

}  // namespace

static void BM_Installed500(benchmark::State& state) {
  QTemporaryDir dir;
  const QString a = dir.path() + "/a/applications", b = dir.path() + "/b/applications";
  QDir().mkpath(a);
  QDir().mkpath(b);
  for (int i = 0; i < 500; ++i) {
    // The first folder gets 400 entries and the second 100, with no file name in both, so neither
    // hides an entry of the other.
    QFile f((i < 400 ? a : b) + QString("/org.example.App%1.desktop").arg(i));
    if (f.open(QIODevice::WriteOnly)) f.write(entry(i));
  }
  qsizetype n = 0;
  for (auto _ : state) {
    const QStringList list = pebra::AppLauncher::installedIn({a, b});
    n = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["apps"] = double(n);
}
BENCHMARK(BM_Installed500)->Unit(benchmark::kMillisecond);

// The platform must be chosen before QGuiApplication is constructed; offscreen lets it run without
// a display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
