#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace pebra {

// The decisions of the screen-time page and its duration format, for the
// QML view (singleton "ScreenTimePage"). It installs the image provider
// of the applications' icons.
class ScreenTimeView : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ScreenTimePage)
  QML_SINGLETON

 public:
  static constexpr int kMaxCategories = 7;
  static constexpr int kMaxApps = 6;

  static ScreenTimeView* create(QQmlEngine* engine, QJSEngine*);

  // Seconds rounded to whole ones (halves away from zero): "45s", "59m",
  // "1h 5m"; hours are not capped.
  Q_INVOKABLE static QString fmt(double seconds);
  Q_INVOKABLE static QString text(const QString& key);
  // The fixed width of a part's column: "today" 180 and "categories" 210
  // while "apps" shows, otherwise 0 (none).
  Q_INVOKABLE static double columnWidth(const QString& part, const QStringList& parts);
  // The first 7 categories as {id, label, color, time}.
  Q_INVOKABLE static QVariantList categoryRows(const QVariantList& categories);
  // The first 6 applications as {id, name, icon (image URL or ""), pooled,
  // fraction of the first row's seconds, color of its category, time}.
  Q_INVOKABLE static QVariantList appRows(const QVariantList& apps);
  // The image URL of the application's icon, "" when it has none.
  Q_INVOKABLE static QString iconUrl(const QString& bundleID);

 private:
  ScreenTimeView() = default;
};

}  // namespace pebra
