#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// An application that can open a type of file, as its desktop entry gives it.
struct FileApp {
  QString id;           // desktop file id ("org.example.Viewer.desktop")
  QString name;         // display name
  QString commandLine;  // the entry's Exec line: one program is one line
  bool operator==(const FileApp&) const = default;
};

// The applications that open files of a content type, and launching one.
// The rules of mimeapps.list (defaults, added and removed associations) hold.
// Main thread.
class FileApps {
 public:
  virtual ~FileApps() = default;
  // Every application for a MIME type, in the system's order.
  virtual QList<FileApp> forType(const QString& mimeType) = 0;
  // The default application of a MIME type, if any.
  virtual std::optional<FileApp> defaultFor(const QString& mimeType) = 0;
  // Starts application `id` with the files; false when it cannot be started.
  virtual bool launch(const QString& id, const QList<QUrl>& files) = 0;
};

// GIO's desktop application database.
class GioFileApps : public FileApps {
 public:
  QList<FileApp> forType(const QString& mimeType) override;
  std::optional<FileApp> defaultFor(const QString& mimeType) override;
  bool launch(const QString& id, const QList<QUrl>& files) override;
};

using OpenWithApps = Facility<FileApps, GioFileApps>;

}  // namespace pebra::platform
