#include "platform/ZipArchiver.h"

#include <QProcess>

namespace pebra::platform {

std::optional<int> InfoZipArchiver::zip(const QString& archive, const QStringList& paths) {
  QProcess zip;
  zip.setProgram(m_program);
  // Every path is absolute, so none can be read as an option.
  zip.setArguments(QStringList{QStringLiteral("-r"), QStringLiteral("-j"), archive} + paths);
  zip.setStandardOutputFile(QProcess::nullDevice());
  zip.setStandardErrorFile(QProcess::nullDevice());
  zip.setStandardInputFile(QProcess::nullDevice());
  zip.start();
  if (!zip.waitForStarted(-1)) return std::nullopt;
  zip.waitForFinished(-1);
  if (zip.exitStatus() != QProcess::NormalExit) return std::nullopt;
  return zip.exitCode();
}

}  // namespace pebra::platform
