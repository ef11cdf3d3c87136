/*
 * Builds the lists that the settings window's QML shows: sidebar tabs, strip editors and picker
 * options. They are made afresh from constant tables and localized strings at each call, so
 * nothing here caches a text. A language change is passed on as textsChanged, which makes bindings
 * to the tabs read them again.
 */
#include "settings/SettingsView.h"

#include <QVariantMap>

#include "core/Format.h"
#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "notch/strips/NotchButton.h"
#include "notch/strips/Strips.h"
#include "settings/AppSettings.h"
#include "settings/PreviewSources.h"
#include "settings/SettingsForm.h"

namespace pebra {

// The preview is built from m_sources, not from the argument, which has been moved from by then;
// m_sources must therefore stay declared before m_preview.
SettingsView::SettingsView(SettingsNav& nav, std::optional<PanelSources> sources, QObject* parent)
    : QObject(parent),
      m_nav(nav),
      m_sources(std::move(sources)),
      m_general(new GeneralOptions(AppSettings::shared(), this)),
      m_preview(new PreviewSources(m_sources, this)) {
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &SettingsView::textsChanged);
}

QVariantList SettingsView::tabs() const {
  QVariantList out;
  for (SettingsTab tab : settingsTab::all())
    out << QVariantMap{{QStringLiteral("id"), enumName::rawValue(tab)},
                       {QStringLiteral("title"), settingsTab::title(tab)},
                       {QStringLiteral("icon"), settingsTab::icon(tab)}};
  return out;
}

namespace {
// Stores a function for the defaults rather than a strip, so stripDefaults() creates new buttons
// at each call.
struct StripEditor {
  const char* strip;
  const char* titleKey;
  int maxCount;
  NotchStrip (*defaults)();
};
constexpr StripEditor kStripEditors[] = {
    {"right", "settings.rightCol", 5, &defaultRight},
    {"bottom", "settings.bottomRow", 9, &defaultBottom},
    {"header", "settings.headerActions", 6, &defaultHeader},
};
}  // namespace

QVariantList SettingsView::buttonEditors() {
  QVariantList out;
  for (const StripEditor& e : kStripEditors)
    out << QVariantMap{{QStringLiteral("strip"), QString::fromLatin1(e.strip)},
                       {QStringLiteral("title"), L(QString::fromLatin1(e.titleKey))},
                       {QStringLiteral("maxCount"), e.maxCount}};
  return out;
}

QVariantList SettingsView::stripDefaults(const QString& strip) {
  for (const StripEditor& e : kStripEditors)
    if (strip == QLatin1String(e.strip)) return Strips::stripList(e.defaults());
  return {};
}

QVariantList SettingsView::every(const QList<int>& minutes) {
  QVariantList out{SettingsForm::option(L(QStringLiteral("remind.off")), 0), SettingsForm::divider()};
  for (int m : minutes) out << SettingsForm::option(format(L(QStringLiteral("remind.every")), {m}), m);
  return out;
}

// Off is -1 here, unlike the 0 of every(). The loop includes both ends, giving eleven times, and
// counts on past midnight so the values keep rising.
QVariantList SettingsView::bedtimeOptions() {
  QVariantList out{SettingsForm::option(L(QStringLiteral("remind.off")), -1), SettingsForm::divider()};
  for (int m = 1260; m <= 1560; m += 30) out << SettingsForm::option(bedtimeLabel(m), m);
  return out;
}

// The second modulo brings a negative remainder back into 0 to 1439: -30 becomes 1410, shown as
// 23:30. A time past midnight wraps, so 1500 becomes 60 and reads 1:00. The zero before a
// single-digit minute is put into the pattern itself.
QString SettingsView::bedtimeLabel(int minutes) {
  const int day = ((minutes % 1440) + 1440) % 1440;
  const int m = day % 60;
  return format(QStringLiteral("%d:") + (m < 10 ? QStringLiteral("0%d") : QStringLiteral("%d")), {day / 60, m});
}

QString SettingsView::remindFooter(int dayStart, int dayEnd) {
  return format(L(QStringLiteral("remind.help")), {dayStart, dayEnd});
}

}  // namespace pebra
