// Entry point of every test program: a GUI application on the platform the
// test folder asks for, and XDG folders in a private temporary folder so no
// test ever reads or writes the real home.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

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
  // What the tests scheduled for deletion goes before the application does.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return rc;
}
