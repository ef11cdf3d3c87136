#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The About page: the program's version, the project address (a build
// option, none by default: its button, copy button and links are then left
// out) and the licences file. QML: "AboutFacts", made by the page
// (AboutOptions.qml), one per page, so that `copied` starts false each time
// the page is built.
class AboutOptions : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AboutFacts)
  Q_PROPERTY(QString version READ version CONSTANT)
  Q_PROPERTY(QString address READ address CONSTANT)
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

 public:
  using QObject::QObject;

  // The build's version (CMake's PROJECT_VERSION).
  static QString version();
  // The project's web address, empty when the build names none.
  static QString address();
  bool copied() const { return m_copied; }

  // "Version %@" with the version; the credits line; the copy button's
  // title ("Copied" once used).
  Q_INVOKABLE static QString versionText();
  Q_INVOKABLE static QString credits();
  Q_INVOKABLE QString copyTitle() const;

  // Where "Licenses.txt" is looked for, in order: beside the data of an
  // installed program, then in the build tree. Tests put their own.
  static QStringList licenseFolders();
  static void setLicenseFolders(const QStringList& folders);
  // The licences file, empty when there is none.
  static QString licensesPath();

  // Opens the licences file with the desktop's handler; nothing without one.
  Q_INVOKABLE static void openLicenses();
  // Opens the project address; nothing without one.
  Q_INVOKABLE static void openAddress();
  // Puts the project address on the clipboard as plain text and marks it
  // copied.
  Q_INVOKABLE void copyAddress();

 signals:
  void copiedChanged();

 private:
  bool m_copied = false;
};

}  // namespace pebra
