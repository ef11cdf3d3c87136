#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include "platform/Facility.h"

namespace pebra::platform {

// Shows a file in the file manager, selected.
class FileReveal {
 public:
  virtual ~FileReveal() = default;
  // Local files only; anything else is ignored. Never waits.
  virtual void reveal(const QUrl& file) = 0;
};

// The file manager's org.freedesktop.FileManager1.ShowItems on the session
// bus (asynchronous, bounded); when no file manager answers, the file's
// folder is opened with its default handler instead.
class FileManagerReveal : public QObject, public FileReveal {
  Q_OBJECT

 public:
  static constexpr int kTimeoutMs = 5000;
  FileManagerReveal();  // on the session bus
  explicit FileManagerReveal(const QDBusConnection& bus) : m_bus(bus) {}
  void reveal(const QUrl& file) override;

 private:
  QDBusConnection m_bus;
};

using Reveal = Facility<FileReveal, FileManagerReveal>;

}  // namespace pebra::platform
