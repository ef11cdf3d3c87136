/*
 * Turns the launcher entries in the settings into cells with a name and an icon address, and
 * starts the one pressed. An entry is either a bare desktop id or a path; launchId() decides
 * whether it may start and reduces it to an id, and both the name lookup and the launch go through
 * that check. Icons take a separate path: apps() encodes the entry into an image address, and the
 * provider registered in classBegin() decodes it when QML loads the picture.
 */
#include "home/LauncherWidgetModel.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

#include "notch/strips/ActionRunner.h"
#include "platform/AppLauncher.h"
#include "platform/DesktopEntries.h"
#include "services/AppLauncher.h"

namespace pebra {

namespace {

using platform::DesktopEntries;

const QString kProvider = QStringLiteral("pebra-launcher");

// "image://pebra-launcher/<percent-encoded entry>": the entry's icon.
class LauncherIconProvider : public QQuickImageProvider {
 public:
  LauncherIconProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
    // Each side falls back to 68 on its own, so a request of 32 by 0 becomes 32 by 68.
    const QSize want(requested.width() > 0 ? requested.width() : 68, requested.height() > 0 ? requested.height() : 68);
    const QString entry = QUrl::fromPercentEncoding(id.toUtf8());
    QString path = entry;
    // A bare id must first be found in the applications folders; when it isn't, the path is empty.
    // An entry with a slash is used as it stands.
    if (!entry.contains(QLatin1Char('/')))
      path = DesktopEntries::locate(entry, DesktopEntries::searchDirectories()).value_or(QString());
    QImage image = AppLauncher::icon(path).pixmap(want).toImage();
    if (size) *size = image.size();
    return image;
  }
};

// Gives both sides of a folder comparison one form, so a trailing slash makes no difference.
QString cleanDir(const QString& dir) { return QDir::cleanPath(QDir(dir).absolutePath()); }

}  // namespace

LauncherWidgetModel::LauncherWidgetModel(QObject* parent) : QObject(parent) {}

void LauncherWidgetModel::classBegin() {
  QQmlEngine* engine = qmlEngine(this);
  // Runs before QML assigns the properties, so the provider exists by the time an icon address is
  // used. The engine takes ownership of it, and the check lets several launchers on one engine
  // share it.
  if (engine && !engine->imageProvider(kProvider)) engine->addImageProvider(kProvider, new LauncherIconProvider);
}

void LauncherWidgetModel::setSettings(AppSettings* settings) {
  if (settings == m_settings) return;
  // Without this the previous settings object would go on triggering changed().
  disconnect(m_link);
  m_settings = settings;
  if (settings) m_link = connect(settings, &AppSettings::launcherAppsChanged, this, &LauncherWidgetModel::changed);
  emit settingsChanged();
  emit changed();
}

std::optional<QString> LauncherWidgetModel::launchId(const QString& entry, const QStringList& directories) {
  if (!entry.contains(QLatin1Char('/')))
    return DesktopEntries::isValidId(entry) ? std::optional<QString>(entry) : std::nullopt;
  // ".." is refused on the raw text, because cleaning the path later would fold it away and hide
  // it.
  if (!QDir::isAbsolutePath(entry) || entry.split(QLatin1Char('/')).contains(QStringLiteral(".."))) return std::nullopt;
  const QFileInfo file(entry);
  const QString id = file.fileName();
  if (!id.endsWith(QLatin1String(".desktop")) || !DesktopEntries::isValidId(id)) return std::nullopt;
  const QString folder = cleanDir(file.path());
  for (const QString& dir : directories)
    if (cleanDir(dir) == folder) return id;
  return std::nullopt;
}

QString LauncherWidgetModel::displayName(const QString& entry, const QStringList& directories) {
  const auto id = launchId(entry, directories);
  QString name;
  if (const auto path = id ? DesktopEntries::locate(*id, directories) : std::nullopt)
    if (const auto e = DesktopEntries::read(*path)) name = e->nameFor(QLocale::system().name());
  if (name.isEmpty()) {
    // Also the way out for entries that can't start: "/opt/foo.desktop" outside the given folders
    // reads "foo". The 8 is the length of ".desktop".
    name = QFileInfo(entry).fileName();
    if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
  }
  return name;
}

QVariantList LauncherWidgetModel::apps() const {
  QVariantList out;
  if (!m_settings) return out;
  const QStringList dirs = DesktopEntries::searchDirectories();
  for (const QString& entry : m_settings->launcherApps()) {
    out << QVariantMap{{QStringLiteral("path"), entry},
                       {QStringLiteral("name"), displayName(entry, dirs)},
                       {QStringLiteral("icon"), QStringLiteral("image://") + kProvider + QLatin1Char('/') +
                                                    QString::fromLatin1(QUrl::toPercentEncoding(entry))}};
  }
  return out;
}

bool LauncherWidgetModel::launch(const QString& entry) {
  if (m_editing) return false;
  const auto id = launchId(entry, DesktopEntries::searchDirectories());
  // Passes on the checked id, not the entry's path.
  return id && platform::Launcher::get().launch(*id);
}

void LauncherWidgetModel::choose() {
  if (m_editing) return;
  ActionRunner::openSettings(m_settings ? *m_settings : AppSettings::shared(), QStringLiteral("home"));
}

}  // namespace pebra
