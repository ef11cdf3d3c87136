// Saves the defaults store in a loop until it is killed: each round stores
// the next generation ("generation" and its content) and writes the file,
// printing "saving G" before the write and "saved G" after it. Starts from
// the generation the file holds.
//
//   pebra-defaults-writer FILE
#include <QCoreApplication>
#include <cstdio>

#include "core/UserDefaults.h"
#include "support/StoreContent.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  pebra::UserDefaults store(QString::fromLocal8Bit(argv[1]));
  for (qint64 g = store.integerValue(QStringLiteral("generation")) + 1;; ++g) {
    store.setValue(QStringLiteral("generation"), g);
    store.setValue(QStringLiteral("content"), pebra::test::storeContent(g));
    std::printf("saving %lld\n", static_cast<long long>(g));
    std::fflush(stdout);
    if (!store.flush()) return 1;
    std::printf("saved %lld\n", static_cast<long long>(g));
    std::fflush(stdout);
  }
}
