#include <QGuiApplication>

#include "app/UserDefaults.h"
#include "platform/TerminateSignal.h"

int main(int argc, char** argv) {
  QGuiApplication::setApplicationName(QStringLiteral("Pebra"));
  QGuiApplication::setOrganizationName(QStringLiteral("Pebra"));
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication app(argc, argv);

  pebra::platform::TerminateSignal terminate;
  QObject::connect(&terminate, &pebra::platform::TerminateSignal::triggered, &app, [] { QCoreApplication::quit(); });

  pebra::UserDefaults::standard();
  const int rc = app.exec();
  pebra::UserDefaults::standard().flush();
  return rc;
}
