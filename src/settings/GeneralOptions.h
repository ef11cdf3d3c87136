#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class AppSettings;

// The General tab's state and choices. One is made with each settings window
// (SettingsView::general), so the login switch's state and its error live as
// long as the window, across tab switches.
class GeneralOptions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with each settings window")
  // The login item's status as last read; a registration that failed or
  // waits for approval is off.
  Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY loginChanged)
  // Why the last change of the login item failed; empty when it did not.
  Q_PROPERTY(QString loginError READ loginError NOTIFY loginChanged)
  // Whether windows can be hidden from screen capture here.
  Q_PROPERTY(bool captureAvailable READ captureAvailable CONSTANT)

 public:
  explicit GeneralOptions(AppSettings& settings, QObject* parent = nullptr);

  bool launchAtLogin() const { return m_launchAtLogin; }
  QString loginError() const { return m_loginError; }
  static bool captureAvailable();

  // Registers or removes the login item; a failure keeps its text in
  // loginError, a success clears it; either way the switch then shows the
  // status read back.
  Q_INVOKABLE void setLaunchAtLogin(bool on);
  // Opens the onboarding window at a step (its raw value).
  Q_INVOKABLE void review(int step);

  // The pickers' options ({text, value}, SettingsForm), in the current
  // language.
  // "System", "English", "Tiếng Việt", "中文" with "system", "en", "vi", "zh".
  Q_INVOKABLE static QVariantList languageOptions();
  // Each page of `ids` by its title, then a divider and "Last used tab" ("").
  static QVariantList startPageOptions(const QStringList& ids);
  Q_INVOKABLE static QVariantList startPageOptions();
  // The thirteen side items in their order, by title, with their raw values.
  Q_INVOKABLE static QVariantList sideOptions();
  // The hover delay as "%.2fs".
  Q_INVOKABLE static QString delayText(double seconds);

 signals:
  void loginChanged();

 private:
  AppSettings& m_settings;
  bool m_launchAtLogin = false;
  QString m_loginError;
};

}  // namespace pebra
