#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra::test {

// An X server of the test's own: Xvfb with one screen, or Xorg's dummy
// driver with two monitors side by side (RandR outputs DUMMY0 and DUMMY1).
class OwnXServer {
 public:
  // "WxH" for Xvfb; two sizes for the dummy driver.
  static std::unique_ptr<OwnXServer> xvfb(const QString& size);
  static std::unique_ptr<OwnXServer> twoMonitors(QSize left, QSize right);
  ~OwnXServer();

  QString display() const { return m_display; }
  bool ok() const { return !m_display.isEmpty(); }
  // Runs an X client to the end (xte, xdotool, import, xrandr).
  bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr,
           int timeoutMs = kPatienceMs) const;
  // Moves the pointer as a mouse would (XTest), not by a warp.
  bool moveMouse(int x, int y) const;
  QImage screenshot() const;
  // A full-screen white window that stands in for the desktop; true once
  // it shows.
  bool whiteDesktop(QSize size);
  // The same in another colour (an X colour name).
  bool plainDesktop(QSize size, const QString& colour);

 private:
  bool start(const QString& program, const QStringList& args);
  QProcess m_server;
  QProcess m_desktop;
  QString m_display;
  QTemporaryDir m_dir;
};

// Openbox on a server, with the tests' configuration (no key bindings) or
// its stock one; running() once it has claimed the screen. Ended with the
// object.
class Openbox {
 public:
  Openbox(const OwnXServer& x, bool stock);
  ~Openbox();
  bool running();

 private:
  const OwnXServer& m_x;
  QStringList m_args;
  QProcess m_process;
};

// A fresh Xvfb of that size with openbox (the tests' configuration) running
// on it. Now and then a fresh server's openbox never claims it: a second
// server then. False when neither works.
bool xvfbWithOpenbox(const QString& size, std::unique_ptr<OwnXServer>& x, std::unique_ptr<Openbox>& wm);

// The built pebra program on an X server, with its XDG folders and session
// bus of its own.
class PebraProcess {
 public:
  PebraProcess(const OwnXServer& x, const QString& home, const QString& busAddress);
  ~PebraProcess();
  // Starts the built program, or another copy of it. Unless `firstRun` is
  // set, its defaults say the onboarding was seen, so that it does not open.
  bool start(const QString& program = binary());
  bool firstRun = false;
  QProcess& process() { return m_process; }
  qint64 pid() const { return m_process.processId(); }
  // Runs a second launch to its end; its exit code, or none on a time-out.
  std::optional<int> runSecondLaunch(int timeoutMs = kPatienceMs);
  static QString binary();

 private:
  QStringList environment() const;
  const OwnXServer& m_x;
  QString m_home;
  QString m_bus;
  QProcess m_process;
};

// Polls (with the event loop turning) until pred holds or ms pass.
bool waitUntil(const std::function<bool()>& pred, int ms);

}  // namespace pebra::test
