#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "shelf/ConvertFormat.h"

namespace pebra {

// The file work of the drop actions: converting images, zipping, unzipping.
// Called on the main thread; the work runs on the one file worker
// (FileWorker), the first result is shown in the file manager and a drop
// with nothing to do beeps. Results never replace a file or folder: each
// takes the first free name, made in a private file or folder and moved in
// without replacing, so two actions never take one name.
struct DropActions {
  // `url` when nothing exists at its path, else the first free variant in
  // the same folder: "Archive.zip" -> "Archive 2.zip", "Archive 3.zip"...,
  // a name without extension "Photos" -> "Photos 2". The extension is the
  // last dot part ("report.final" -> "report 2.final").
  static QUrl unique(const QUrl& url);

  // Converts the images that do not have the format already, each beside
  // its source; beeps when there is none.
  static void convert(const QList<QUrl>& urls, ConvertFormat format);
  // Archives every file and folder into a new "Archive.zip" in the
  // downloads folder (the first file's folder without one). Shown only when
  // the archiver made a complete archive; otherwise it beeps and leaves no
  // archive behind.
  static void zip(const QList<QUrl>& urls);
  // Extracts every ".zip" into a new folder beside it, named after it;
  // beeps when there is none.
  static void unzip(const QList<QUrl>& urls);

  // Moves `from` (a file or folder in the folder of `wanted`) to
  // unique(wanted), the next free name if another took that one meanwhile.
  // The path taken; none when the move failed.
  static std::optional<QString> claim(const QString& from, const QUrl& wanted);
  // Makes a new empty folder at unique(wanted) the same way.
  static std::optional<QString> claimFolder(const QUrl& wanted);

  // Where archives go: the XDG downloads folder when it exists, else the
  // folder of the first file.
  static QString archiveFolder(const QList<QUrl>& urls);
};

}  // namespace pebra
