#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace pebra::platform {

// Runs the Shortcuts command-line tool once per request: the program with
// an argument list, standard input and standard error on the null device,
// standard output read to its end (when asked) before the wait for its
// exit. Each request runs on a thread of its own, with no time-out, and
// its result comes back on the thread of `context`, unless that is gone.
// Linux has no such tool: the launch fails and the request reports failure.
class ShortcutsTool {
 public:
  static constexpr const char* kProgram = "/usr/bin/shortcuts";

  explicit ShortcutsTool(QString program = QString::fromLatin1(kProgram)) : m_program(std::move(program)) {}

  QString program() const { return m_program; }
  // ok: the tool ran and exited with status 0; text: what it printed
  // (UTF-8, invalid sequences replaced), empty unless `read`.
  void run(const QStringList& args, bool read, QObject* context, std::function<void(bool ok, QString text)> done) const;

  // The blocking work of one request.
  static std::pair<bool, QString> runBlocking(const QString& program, const QStringList& args, bool read);

 private:
  QString m_program;
};

}  // namespace pebra::platform
