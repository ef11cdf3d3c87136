#include "app/PebraApp.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/surface/Rendering.h"
#include "platform/AdapterProcess.h"
#include "platform/SingleInstance.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"

namespace pebra {

namespace {
// Holds the quit until the stop path has run and the children it ended are
// gone (a child that outstays its bound is killed), so that none outlives
// the process and nothing waits on the UI thread meanwhile.
class QuitGate : public QObject {
 public:
  explicit QuitGate(AppDelegate& delegate) : m_delegate(delegate) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
    if (m_quitting) return true;
    m_quitting = true;
    m_delegate.applicationWillTerminate();
    platform::Processes::get().whenStreamsEnded(this, [] { QCoreApplication::exit(0); });
    // A child that even SIGKILL does not end holds nothing up for long.
    QTimer::singleShot(platform::StreamingChild::killAfterMs + kReapMs, this, [] { QCoreApplication::exit(0); });
    return true;
  }

 private:
  static constexpr int kReapMs = 1000;
  AppDelegate& m_delegate;
  bool m_quitting = false;
};
}  // namespace

PebraApp::PebraApp(QObject* parent) : QObject(parent), m_delegate(std::make_unique<AppDelegate>()) {}

PebraApp::~PebraApp() = default;

void PebraApp::openSettings() { SettingsWindowController::shared().show(AppSettings::shared()); }

void PebraApp::closeSettings() { SettingsWindowController::shared().performClose(); }

void PebraApp::quit() { QCoreApplication::quit(); }

int PebraApp::run(int argc, char** argv) {
  QGuiApplication::setApplicationName(QStringLiteral("Pebra"));
  QGuiApplication::setOrganizationName(QStringLiteral("Pebra"));
  QGuiApplication::setDesktopFileName(QStringLiteral("pebra"));
  // A QApplication, for the tray's icons where the desktop embeds them.
  QApplication app(argc, argv);
  // The scene graph (QT_QUICK_BACKEND overrides), before the first window.
  Rendering::setUp();
  QGuiApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

  platform::SingleInstance& instance = platform::Instances::get();
  std::unique_ptr<PebraApp> pebra;
  std::unique_ptr<QuitGate> gate;
  instance.claim([&](platform::SingleInstance::Outcome outcome) {
    if (outcome == platform::SingleInstance::Outcome::reopened) {
      QCoreApplication::exit(0);
      return;
    }
    UserDefaults::standard();
    pebra = std::make_unique<PebraApp>();
    AppDelegate& delegate = pebra->delegate();
    instance.onReopen = [&delegate] { delegate.applicationShouldHandleReopen(); };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, pebra.get(),
                     [&delegate] { delegate.applicationWillTerminate(); });
    gate = std::make_unique<QuitGate>(delegate);
    app.installEventFilter(gate.get());
    delegate.applicationDidFinishLaunching();
  });
  const int rc = app.exec();
  if (pebra) pebra->delegate().applicationWillTerminate();
  // The name goes with the bus connection, while the application still is.
  platform::Instances::reset();
  return rc;
}

}  // namespace pebra
