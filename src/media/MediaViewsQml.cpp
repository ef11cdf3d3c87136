/*
 * Makes the media views' C++ types and helper singletons known to QML under the Pebra module,
 * version 1.0. Views get their own instances of the plain types, while each singleton is built by
 * its factory when an engine first needs it. The SourceApp factory also installs the provider that
 * serves application icons as images.
 */
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QtQml/qqml.h>

#include "media/ArtworkColor.h"
#include "media/ArtworkImage.h"
#include "media/DiscView.h"
#include "media/MediaPage.h"
#include "media/SourceApp.h"
#include "media/WaveformBars.h"
#include "media/WaveformMotion.h"
#include "media/WaveformTint.h"

namespace pebra {

namespace {

const QString kAppIconProvider = QStringLiteral("pebra-appicon");

// "image://pebra-appicon/<id>": the icon of the application <id>.
class AppIconProvider : public QQuickImageProvider {
 public:
  AppIconProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
    // A side that was not requested, or is not positive, falls back to 64 pixels; the two sides
    // are decided separately.
    const QSize want(requested.width() > 0 ? requested.width() : 64,
                     requested.height() > 0 ? requested.height() : 64);
    const SourceAppInfo app = sourceApp::info(id);
    QImage image = app.hasIcon() ? app.icon.pixmap(want).toImage() : QImage();
    // Reports the size of the image made, which can differ from the wanted one because QIcon may
    // return a smaller pixmap. Without an icon it is the size of a null image, 0 × 0.
    if (size) *size = image.size();
    return image;
  }
};

}  // namespace

// The media views' types: artwork colour and image, waveform, record, and
// the page's helpers.
void registerMediaViewsQmlTypes() {
  // Makes repeated calls harmless: only the first one registers.
  static bool done = false;
  if (done) return;
  done = true;
  qmlRegisterType<ArtworkColor>("Pebra", 1, 0, "ArtworkColor");
  qmlRegisterType<ArtworkImage>("Pebra", 1, 0, "ArtworkImage");
  qmlRegisterType<WaveformMotion>("Pebra", 1, 0, "WaveformMotion");
  qmlRegisterType<WaveformBars>("Pebra", 1, 0, "WaveformBars");
  qmlRegisterType<WaveformTint>("Pebra", 1, 0, "WaveformTint");
  qmlRegisterType<DiscSpin>("Pebra", 1, 0, "DiscSpin");
  qmlRegisterSingletonType<MediaPage>("Pebra", 1, 0, "MediaPage",
                                      [](QQmlEngine*, QJSEngine*) -> QObject* { return new MediaPage; });
  qmlRegisterSingletonType<MediaTimeObject>("Pebra", 1, 0, "MediaTime",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* { return new MediaTimeObject; });
  qmlRegisterSingletonType<SourceAppObject>("Pebra", 1, 0, "SourceApp", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
    // Runs once per engine, when SourceApp is first used there, so icon URLs resolve only after
    // that. The engine takes ownership of the provider.
    if (engine && !engine->imageProvider(kAppIconProvider)) engine->addImageProvider(kAppIconProvider, new AppIconProvider);
    return new SourceAppObject;
  });
}

}  // namespace pebra
