/*
 * Turns an application identifier into a name and an icon, and hands the icon to QML through an
 * image URL. The URL carries the identifier and not the picture, so a displayed icon is looked up
 * twice: once when the QML singleton decides whether to give out a URL, and again when the engine
 * asks the provider for pixels. The provider must be in the engine before such a URL is loaded,
 * which is why create() installs it before it makes the singleton.
 */
#include "media/SourceApp.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include "platform/DesktopApps.h"

namespace pebra::sourceApp {

SourceAppInfo info(const QString& bundleID) {
  if (bundleID.isEmpty() || bundleID == QLatin1String("none") || bundleID == QLatin1String("system")) return {};
  const auto app = platform::Apps::get().find(bundleID);
  if (!app) return {};
  SourceAppInfo out;
  out.name = app->name;
  out.name.remove(QStringLiteral(".app"));
  if (!app->icon.isEmpty()) {
    // An icon given as a relative path with a slash fits neither branch: the icon stays null and
    // the name is still returned.
    if (QDir::isAbsolutePath(app->icon)) {
      if (QFileInfo(app->icon).isFile()) out.icon = QIcon(app->icon);
    } else if (!app->icon.contains(QLatin1Char('/'))) {
      platform::useIconThemeFallback();
      if (QIcon::hasThemeIcon(app->icon)) out.icon = QIcon::fromTheme(app->icon);
    }
  }
  return out;
}

QUrl iconUrl(const QString& bundleID) { return info(bundleID).hasIcon() ? providerUrl(bundleID) : QUrl(); }

QUrl providerUrl(const QString& bundleID) {
  QUrl url;
  url.setScheme(QStringLiteral("image"));
  url.setHost(QStringLiteral("pebra-appicon"));
  url.setPath(QLatin1Char('/') + bundleID);
  return url;
}

}  // namespace pebra::sourceApp

namespace pebra {

namespace {

const QString kAppIconProvider = QStringLiteral("pebra-appicon");

// "image://pebra-appicon/<id>": the icon of the application <id>.
class AppIconProvider : public QQuickImageProvider {
 public:
  AppIconProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
    // Each side falls back to 64 on its own, so a request for 32×0 becomes 32×64.
    const QSize want(requested.width() > 0 ? requested.width() : 64,
                     requested.height() > 0 ? requested.height() : 64);
    const SourceAppInfo app = sourceApp::info(id);
    QImage image = app.hasIcon() ? app.icon.pixmap(want).toImage() : QImage();
    // QIcon may return a pixmap smaller than asked for, so the size reported is that of the image
    // itself.
    if (size) *size = image.size();
    return image;
  }
};

}  // namespace

void sourceApp::installIconProvider(QQmlEngine* engine) {
  // The engine takes ownership of the provider. The check keeps a second call from replacing the
  // one in use.
  if (engine && !engine->imageProvider(kAppIconProvider)) engine->addImageProvider(kAppIconProvider, new AppIconProvider);
}

SourceAppObject* SourceAppObject::create(QQmlEngine* engine, QJSEngine*) {
  sourceApp::installIconProvider(engine);
  return new SourceAppObject;
}

QVariantMap SourceAppObject::info(const QString& bundleID) {
  const SourceAppInfo i = sourceApp::info(bundleID);
  const QUrl url = i.hasIcon() ? sourceApp::providerUrl(bundleID) : QUrl();
  return {{QStringLiteral("icon"), url.isEmpty() ? QString() : url.toString()}, {QStringLiteral("name"), i.name}};
}

}  // namespace pebra
