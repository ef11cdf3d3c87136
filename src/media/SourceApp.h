#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace pebra {

// The application a track plays in, from its desktop entry.
struct SourceAppInfo {
  QIcon icon;    // null when none
  QString name;  // empty when none
  bool hasIcon() const { return !icon.isNull(); }
};

namespace sourceApp {

// "" , "none" and "system" give nothing without a lookup. Otherwise the
// desktop entry of the identifier (a desktop file id, file name only) gives
// the name, with every ".app" removed, and the icon: an absolute Icon path
// that exists, else the theme icon of that name. Not installed: nothing.
SourceAppInfo info(const QString& bundleID);

// The image URL QML shows for an identifier's icon
// ("image://pebra-appicon/<id>"), empty when it has none.
QUrl iconUrl(const QString& bundleID);
// That URL without looking the identifier up.
QUrl providerUrl(const QString& bundleID);
// Serves those URLs in the engine (once per engine).
void installIconProvider(QQmlEngine* engine);

}  // namespace sourceApp

// QML: the singleton "SourceApp". info(id) gives {icon: image URL or "",
// name}; its icons are served by the image provider "pebra-appicon", which
// the singleton installs in the engine that makes it.
class SourceAppObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SourceApp)
  QML_SINGLETON
 public:
  static SourceAppObject* create(QQmlEngine* engine, QJSEngine*);
  Q_INVOKABLE static QVariantMap info(const QString& bundleID);

 private:
  SourceAppObject() = default;
};

}  // namespace pebra
