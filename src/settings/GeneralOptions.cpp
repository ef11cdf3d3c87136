/*
 * Changes the login item and builds the option lists for the pickers of the General tab. The
 * lists, the delay text and the capture check are static and keep no state; only the login switch
 * does. An attempt to change it ends by reading the status back, so the switch follows what
 * LoginItem reports and not what was asked for.
 */
#include "settings/GeneralOptions.h"

#include "core/Localization.h"
#include "core/LoginItem.h"
#include "notch/sides/SideItem.h"
#include "notch/strips/NotchButton.h"
#include "platform/CaptureHiding.h"
#include "settings/SettingsForm.h"
#include "settings/WelcomeWindow.h"

namespace pebra {

GeneralOptions::GeneralOptions(AppSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_launchAtLogin(LoginItem::enabled()) {}

bool GeneralOptions::captureAvailable() { return platform::WindowCapture::get().available(); }

void GeneralOptions::setLaunchAtLogin(bool on) {
  try {
    LoginItem::set(on);
    m_loginError.clear();
  } catch (const LoginItemError& error) {
    m_loginError = QString::fromStdString(error.what());
  }
  // Read on both paths, since after a failure the status may differ from `on`. The error text is
  // settled before this, as one signal announces both properties.
  m_launchAtLogin = LoginItem::enabled();
  emit loginChanged();
}

void GeneralOptions::review(int step) {
  // A raw value that matches no step opens nothing.
  if (const auto s = welcomeStep::fromRaw(step)) WelcomeWindow::shared().show(m_settings, *s);
}

QVariantList GeneralOptions::languageOptions() {
  QVariantList out;
  for (const char* code : {"system", "en", "vi", "zh"})
    out << SettingsForm::option(L(QStringLiteral("lang.") + QLatin1String(code)), QString::fromLatin1(code));
  return out;
}

QVariantList GeneralOptions::startPageOptions(const QStringList& ids) {
  QVariantList out;
  for (const QString& id : ids) out << SettingsForm::option(SettingsForm::pageTitle(id), id);
  out << SettingsForm::divider() << SettingsForm::option(L(QStringLiteral("settings.startPanel.last")), QString());
  return out;
}

QVariantList GeneralOptions::startPageOptions() { return startPageOptions(NotchAction::panelIDs()); }

QVariantList GeneralOptions::sideOptions() {
  QVariantList out;
  for (SideItem item : enumName::allCases<SideItem>())
    out << SettingsForm::option(sideItem::title(item), enumName::rawValue(item));
  return out;
}

QString GeneralOptions::delayText(double seconds) { return QString::number(seconds, 'f', 2) + QLatin1Char('s'); }

}  // namespace pebra
