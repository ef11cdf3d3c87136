/*
 * Prepares the data of the screen-time page so that QML only has to draw it: lists come back as
 * maps with localized labels, colours and finished duration texts. The object holds no state of
 * its own. Both row builders send seconds through fmt, and appRows takes its image URLs from
 * iconUrl; these resolve through the provider that create puts on the QML engine.
 */
#include "productivity/ScreenTimeView.h"

#include <cmath>

#include "core/Localization.h"
#include "media/SourceApp.h"
#include "productivity/ScreenTimeManager.h"

namespace pebra {

ScreenTimeView* ScreenTimeView::create(QQmlEngine* engine, QJSEngine*) {
  sourceApp::installIconProvider(engine);
  return new ScreenTimeView;
}

QString ScreenTimeView::fmt(double seconds) {
  const double rounded = std::round(seconds);  // halves away from zero
  // Casting NaN or infinity to an integer is undefined, so they count as 0 and show "0s". Rounding
  // comes before the unit is picked: 59.5 becomes 60 and shows "1m", not "60s".
  const long long n = std::isfinite(rounded) ? (long long)rounded : 0;
  if (n < 60) return QString::number(n) + QLatin1Char('s');
  if (n < 3600) return QString::number(n / 60) + QLatin1Char('m');
  // The rest is cut, not rounded: 7199 gives 1 hour and 3599 / 60 = 59 minutes, "1h 59m".
  return QString::number(n / 3600) + QStringLiteral("h ") + QString::number(n % 3600 / 60) + QLatin1Char('m');
}

QString ScreenTimeView::text(const QString& key) { return L(key); }

double ScreenTimeView::columnWidth(const QString& part, const QStringList& parts) {
  if (!parts.contains(QLatin1String("apps"))) return 0;
  if (part == QLatin1String("today")) return 180;
  if (part == QLatin1String("categories")) return 210;
  return 0;
}

QVariantList ScreenTimeView::categoryRows(const QVariantList& categories) {
  QVariantList out;
  for (qsizetype i = 0; i < categories.size() && i < kMaxCategories; ++i) {
    const QVariantMap c = categories.at(i).toMap();
    const QString raw = c.value(QStringLiteral("cat")).toString();
    ScreenTimeManager::Cat cat = ScreenTimeManager::Cat::other;
    // Relies on other being the last category, with values from 0 up and no gaps. An unknown raw
    // value keeps the colour of other.
    for (int k = 0; k <= int(ScreenTimeManager::Cat::other); ++k)
      if (ScreenTimeManager::rawValue(ScreenTimeManager::Cat(k)) == raw) cat = ScreenTimeManager::Cat(k);
    out << QVariantMap{{QStringLiteral("id"), raw},
                       {QStringLiteral("label"), L(QStringLiteral("st.cat.") + raw)},
                       {QStringLiteral("color"), ScreenTimeManager::color(cat)},
                       {QStringLiteral("time"), fmt(c.value(QStringLiteral("seconds")).toDouble())}};
  }
  return out;
}

QVariantList ScreenTimeView::appRows(const QVariantList& apps) {
  using AppRec = ScreenTimeManager::AppRec;
  // The first row is the scale, so the list must come longest first to keep fractions within 1:
  // after 7200 seconds, 1800 gives 0.25.
  const double top = apps.isEmpty() ? 0 : apps.first().value<AppRec>().seconds;
  QVariantList out;
  for (qsizetype i = 0; i < apps.size() && i < kMaxApps; ++i) {
    const AppRec r = apps.at(i).value<AppRec>();
    const bool pooled = r.bundleID == ScreenTimeManager::kPooledID;
    out << QVariantMap{
        {QStringLiteral("id"), r.bundleID},
        {QStringLiteral("name"), pooled ? L(QStringLiteral("st.cat.Other")) : r.name},
        {QStringLiteral("icon"), pooled ? QString() : iconUrl(r.bundleID)},
        {QStringLiteral("pooled"), pooled},
        {QStringLiteral("fraction"), top > 0 ? r.seconds / top : 0.0},
        {QStringLiteral("color"), ScreenTimeManager::color(ScreenTimeManager::category(r.bundleID, r.name))},
        {QStringLiteral("time"), fmt(r.seconds)}};
  }
  return out;
}

QString ScreenTimeView::iconUrl(const QString& bundleID) {
  return ScreenTimeManager::icon(bundleID) ? sourceApp::providerUrl(bundleID).toString() : QString();
}

}  // namespace pebra
