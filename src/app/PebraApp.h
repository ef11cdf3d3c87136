#pragma once

#include <QObject>
#include <memory>

namespace pebra {

class AppDelegate;

// The application: one delegate for the whole process and the menu
// commands. Has no window of its own.
class PebraApp : public QObject {
  Q_OBJECT

 public:
  explicit PebraApp(QObject* parent = nullptr);
  ~PebraApp() override;

  AppDelegate& delegate() { return *m_delegate; }

  // "menu.settings" (Ctrl+,): opens the settings window.
  Q_INVOKABLE void openSettings();
  // "menu.closeSettings" (Ctrl+Q): closes the settings window as its close
  // button would; nothing when it is not open.
  Q_INVOKABLE void closeSettings();
  // "menu.quit": ends the process through the normal quit.
  Q_INVOKABLE void quit();

  // The process entry: one Pebra per session (a second launch asks the
  // first to open its settings window and ends), then the event loop.
  static int run(int argc, char** argv);

 private:
  std::unique_ptr<AppDelegate> m_delegate;
};

}  // namespace pebra
