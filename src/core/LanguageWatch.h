#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/Localization.h"
#include "core/Qml.h"

namespace pebra {

// Follows the interface language for the views. `revision` goes up whenever
// a write of "pebra.lang" changes the language in effect, so every QML text
// binding that reads it (L10n.revision) is evaluated again, in the new
// language; models whose texts come from L() announce them again on
// changed(). Main thread only.
class LanguageWatch : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(L10n)
  QML_SINGLETON
  Q_PROPERTY(int revision READ revision NOTIFY changed)

 public:
  // The process-wide watch over the standard user defaults.
  static LanguageWatch& shared();
  // QML's singleton "L10n": the shared watch.
  static LanguageWatch* create(QQmlEngine*, QJSEngine*) { return qmlShared(shared()); }

  int revision() const { return m_revision; }
  AppLang language() const { return m_language; }

  // The text of key in the current language, as L(key).
  Q_INVOKABLE static QString text(const QString& key) { return L(key); }

 signals:
  void changed();

 private:
  LanguageWatch();
  void check();

  AppLang m_language;
  int m_revision = 0;
};

}  // namespace pebra
