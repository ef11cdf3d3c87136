#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// Puts files and folders into a new zip archive.
class ZipArchiver {
 public:
  virtual ~ZipArchiver() = default;
  // Archives `paths` (absolute) recursively into `archive`, each file under
  // its own name without its folders, and waits until that is done: for
  // worker threads only, any thread. The archiver's exit status; none when
  // it could not be started or did not end normally.
  virtual std::optional<int> zip(const QString& archive, const QStringList& paths) = 0;
};

// The system's zip program, run with an argument list (no shell):
// "-r", "-j", the archive, the paths.
class InfoZipArchiver : public ZipArchiver {
 public:
  explicit InfoZipArchiver(QString program = QStringLiteral("/usr/bin/zip")) : m_program(std::move(program)) {}
  std::optional<int> zip(const QString& archive, const QStringList& paths) override;

 private:
  QString m_program;
};

using Zipper = Facility<ZipArchiver, InfoZipArchiver>;

}  // namespace pebra::platform
