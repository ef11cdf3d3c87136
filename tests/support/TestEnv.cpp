/*
 * Gives a test program private XDG folders and works out the paths that tests read and write.
 * pointXdgAt() stores the root that tempRoot() and the default screenshot folder use later, so it
 * has to run before them.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace pebra::test {

namespace {
QString g_root;
}

void pointXdgAt(const QString& root) {
  g_root = root;
  const auto set = [&](const char* var, const QString& sub) {
    const QString path = root + "/" + sub;
    QDir().mkpath(path);
    qputenv(var, path.toUtf8());
  };
  set("HOME", "home");
  set("XDG_CONFIG_HOME", "config");
  set("XDG_DATA_HOME", "data");
  set("XDG_CACHE_HOME", "cache");
  QDir().mkpath(root + "/runtime");
  // The XDG base directory rules want the runtime folder open to its owner alone (0700), while
  // mkpath() goes by the umask.
  QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
}

QString tempRoot() { return g_root; }

QString fixturePath(const QString& name) { return QStringLiteral(PEBRA_SOURCE_DIR "/tests/fixtures/") + name; }

QString shotsDir() {
  QString dir = qEnvironmentVariable("PEBRA_SHOTS_DIR");
  if (dir.isEmpty()) dir = g_root + QStringLiteral("/shots");
  QDir().mkpath(dir);
  return dir;
}

bool saveShot(const QImage& image, const QString& name) {
  const QString path = shotsDir() + QLatin1Char('/') + name;
  QDir().mkpath(QFileInfo(path).path());
  return image.save(path);
}

}  // namespace pebra::test
