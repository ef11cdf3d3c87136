// Zip archives dropped on the notch and unzipped: any bytes are read without
// a crash, and whatever the entries are named, nothing is written outside
// the new folder.
#include <QDir>
#include <QTemporaryDir>

#include "FuzzMain.h"
#include "shelf/ZipExtract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir root;
  const QString parent = root.path() + QStringLiteral("/parent");
  const QString target = parent + QStringLiteral("/target");
  QDir(parent).removeRecursively();
  FUZZ_CHECK(QDir().mkpath(target));
  (void)pebra::zipExtract::extractData(pebra::fuzz::bytes(data, size), target);
  const QStringList beside =
      QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  FUZZ_CHECK(beside == QStringList{QStringLiteral("target")});
  const QStringList above =
      QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  FUZZ_CHECK(above == QStringList{QStringLiteral("parent")});
  return 0;
}
