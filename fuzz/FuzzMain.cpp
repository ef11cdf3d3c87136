/*
 * Prepares the process once before the first input, redirecting the XDG folders before the
 * application object exists.
 */
#include "FuzzMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "support/TestEnv.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QTemporaryDir root(QDir::tempPath() + "/pebra-fuzz-XXXXXX");
  pebra::test::pointXdgAt(root.path());
  // Drops every message but a fatal one, which is printed and then aborts, so the fuzzer records a
  // crash.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
      fprintf(stderr, "%s\n", qPrintable(msg));
      abort();
    }
  });
  static QCoreApplication* app = new QCoreApplication(*argc, *argv);
  QCoreApplication::setApplicationName("Pebra");
  (void)app;
  return 0;
}
