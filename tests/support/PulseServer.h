#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace pebra::test {

// A private PulseAudio server with null sinks, on its own runtime folder:
// one, or one per description given (named by the description in lower
// case, the first the default). Points PULSE_SERVER at it for the code under
// test; pactl reaches it too.
class PulseServer {
 public:
  explicit PulseServer(const QStringList& sinks = {});
  ~PulseServer();

  // False when pulseaudio is not installed or did not come up (see error()).
  bool ok() const { return m_ok; }
  QString error() const { return m_error; }

  // Runs pactl against the server; its standard output, none on failure.
  std::optional<QString> pactl(const QStringList& args) const;
  // The default sink's raw volume of the first channel (65536 = 100 %).
  std::optional<int> rawVolume() const;
  std::optional<bool> muted() const;
  bool setRawVolume(int raw) const;
  bool setMuted(bool muted) const;
  // The default sink's name.
  std::optional<QString> defaultSink() const;

 private:
  QTemporaryDir m_dir;
  QProcess m_server;
  bool m_ok = false;
  QString m_error;
};

}  // namespace pebra::test
