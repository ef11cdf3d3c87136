#include "app/PebraApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "app/SingleInstance.h"
#include "app/UserDefaults.h"
#include "settings/SettingsWindowController.h"

namespace pebra {

PebraApp::PebraApp(QObject* parent) : QObject(parent), m_delegate(std::make_unique<AppDelegate>()) {}

PebraApp::~PebraApp() = default;

void PebraApp::openSettings() { SettingsWindowController::shared().show(AppSettings::shared()); }

void PebraApp::closeSettings() { SettingsWindowController::shared().performClose(); }

void PebraApp::quit() { QCoreApplication::quit(); }

int PebraApp::run(int argc, char** argv) {
  QGuiApplication::setApplicationName(QStringLiteral("Pebra"));
  QGuiApplication::setOrganizationName(QStringLiteral("Pebra"));
  QGuiApplication::setDesktopFileName(QStringLiteral("pebra"));
  // The notch redraws small regions (waveform, timers) many times a second;
  // the software scene graph repaints only what changed, where a GL surface
  // repaints the whole 520-pt band each frame. QT_QUICK_BACKEND overrides.
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  QGuiApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

  SingleInstance instance;
  if (instance.claim() == SingleInstance::Outcome::reopened) return 0;

  UserDefaults::standard();
  PebraApp pebra;
  AppDelegate& delegate = pebra.delegate();
  instance.onReopen = [&delegate] { delegate.applicationShouldHandleReopen(); };
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &pebra, [&delegate] { delegate.applicationWillTerminate(); });
  // Launching finishes once the event loop runs.
  QTimer::singleShot(0, &pebra, [&delegate] { delegate.applicationDidFinishLaunching(); });
  const int rc = app.exec();
  delegate.applicationWillTerminate();
  return rc;
}

}  // namespace pebra
