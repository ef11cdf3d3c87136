// Entry point of every test program: a GUI application on the platform the
// test folder asks for, and XDG folders in a private temporary folder so no
// test ever reads or writes the real home.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "platform/AdapterProcess.h"
#include "support/TestEnv.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);

  QTemporaryDir root(QDir::tempPath() + "/pebra-test-XXXXXX");
  root.setAutoRemove(true);
  pebra::test::pointXdgAt(root.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("Pebra");
  const int rc = RUN_ALL_TESTS();
  // Stream children end in the background; as the program's quit does, the
  // tests wait for them. Then what the tests scheduled for deletion goes
  // before the application does.
  bool streamsEnded = false;
  pebra::platform::QProcessAdapterProcesses().whenStreamsEnded(&app, [&] { streamsEnded = true; });
  (void)QTest::qWaitFor([&] { return streamsEnded; }, pebra::test::kPatienceMs);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return rc;
}
