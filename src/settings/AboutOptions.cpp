/*
 * Supplies the texts of the About page and carries out its actions. Version and address come from
 * build macros, labels from the localization keys, and the licences file from the first folder
 * that holds one. Opening goes through platform::Urls, copying through the application's
 * clipboard. The copied flag belongs to each object, while the folder override is shared by the
 * whole process.
 */
#include "settings/AboutOptions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "core/Format.h"
#include "core/Localization.h"
#include "platform/UrlOpener.h"

namespace pebra {

namespace {
// Unset means the default folders; an empty list that was set is still an override and finds no
// file.
std::optional<QStringList>& folderOverride() {
  static std::optional<QStringList> folders;
  return folders;
}
}  // namespace

QString AboutOptions::version() { return QStringLiteral(PEBRA_VERSION); }

QString AboutOptions::address() { return QStringLiteral(PEBRA_PROJECT_URL); }

QString AboutOptions::versionText() { return format(L(QStringLiteral("about.version")), {version()}); }

QString AboutOptions::credits() { return QStringLiteral("Qt ") + QString::fromLatin1(qVersion()); }

// Nothing here sets m_copied back, so the "copied" title stays for the life of the object.
QString AboutOptions::copyTitle() const {
  return m_copied ? L(QStringLiteral("about.copied")) : format(L(QStringLiteral("about.copy")), {address()});
}

QStringList AboutOptions::licenseFolders() {
  if (folderOverride()) return *folderOverride();
  // bin/pebra beside share/pebra once installed; the build tree copies the
  // data to <build>/share/pebra, one level above the programs' folders.
  const QDir bin(QCoreApplication::applicationDirPath());
  return {bin.absoluteFilePath(QStringLiteral("../share/pebra")), QStringLiteral(PEBRA_BUILD_DATA_DIR)};
}

void AboutOptions::setLicenseFolders(const QStringList& folders) { folderOverride() = folders; }

QString AboutOptions::licensesPath() {
  for (const QString& folder : licenseFolders()) {
    // isFile() passes over a folder that happens to have this name, and the search goes on to the
    // next entry.
    const QFileInfo file(QDir(folder).absoluteFilePath(QStringLiteral("Licenses.txt")));
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

void AboutOptions::openLicenses() {
  const QString path = licensesPath();
  if (!path.isEmpty()) platform::Urls::get().open(QUrl::fromLocalFile(path));
}

void AboutOptions::openAddress() {
  const QUrl url(address());
  if (!address().isEmpty() && url.isValid()) platform::Urls::get().open(url);
}

void AboutOptions::copyAddress() {
  if (address().isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    // The clipboard takes ownership of the data in setMimeData(), so it must not be deleted here.
    auto* data = new QMimeData;
    data->setText(address());
    clipboard->setMimeData(data);
  }
  // A second copy fills the clipboard again but sends no signal, as the title is already changed.
  if (!m_copied) {
    m_copied = true;
    emit copiedChanged();
  }
}

}  // namespace pebra
