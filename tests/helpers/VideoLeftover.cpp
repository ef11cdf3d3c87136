// Starts fetching a video whose reply never comes, prints the path of its
// private copy and ends: the copy must be gone once the process has ended.
//
//   pebra-video-leftover FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QNetworkCookie>
#include <cstdio>

#include "photos/PhotoDrive.h"
#include "support/PhotoDriveFakes.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  pebra::test::PhotoDriveFakes fakes;
  fakes.storePassword(QStringLiteral("pw"));
  fakes.defaults->setValue(QStringLiteral("photosSignedIn"), true);
  fakes.http.cookies = {QNetworkCookie("session", "s")};
  fakes.http.holding = true;
  pebra::PhotoDrive::Environment env = fakes.environment();
  env.videoFolder = folder;
  pebra::PhotoDrive drive(env);
  pebra::DrivePhoto clip;
  clip.id = QStringLiteral("v");
  clip.video = true;
  drive.video(clip, [](std::optional<QString>) {});
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  if (files.size() != 1) return 3;
  std::printf("%s\n", qPrintable(QDir(folder).filePath(files.first())));
  return 0;
}
