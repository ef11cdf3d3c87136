/*
 * Chooses applications by the first file's name, shows them in a QML window and launches the
 * picked one with all the files. show() stores the files and the candidates, entries() gives the
 * view each candidate's position, and the view's picked signal brings that position back to
 * pick(), which looks it up in the same list. The engine and the window are made at the first
 * popup and used again afterwards.
 */
#include "shelf/OpenWithMenu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QMimeDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>

#include "core/Qml.h"
#include "platform/UrlOpener.h"

namespace pebra {

OpenWithMenu& OpenWithMenu::shared() {
  // Never deleted, so the QML objects are not torn down during static destruction.
  static OpenWithMenu* menu = new OpenWithMenu;
  return *menu;
}

OpenWithMenu::OpenWithMenu() = default;

OpenWithMenu::~OpenWithMenu() {
  // The window goes first, since it was created by the engine.
  delete m_window;
  delete m_engine;
}

QList<platform::FileApp> OpenWithMenu::candidates(const QList<QUrl>& urls) {
  if (urls.isEmpty()) return {};
  static const QMimeDatabase db;
  // Goes by the name alone and never reads the file; a URL without a file name is looked up as
  // "x".
  const QString type =
      db.mimeTypeForFile(urls.first().fileName().isEmpty() ? QStringLiteral("x") : urls.first().fileName(),
                         QMimeDatabase::MatchExtension)
          .name();
  auto& apps = platform::OpenWithApps::get();
  QList<platform::FileApp> all = apps.forType(type);
  if (const auto def = apps.defaultFor(type)) {
    const qsizetype at = all.indexOf(*def);
    // 0 means the default is first already, and -1 that it is not in the list; it is not added
    // then.
    if (at > 0) all.move(at, 0);
  }
  QList<platform::FileApp> out;
  QSet<QString> seen;
  for (const platform::FileApp& app : all) {
    // One program listed under two entries is offered once.
    const QString key = app.commandLine.isEmpty() ? app.id : app.commandLine;
    if (seen.contains(key)) continue;
    seen.insert(key);
    out.append(app);
    if (out.size() == kMaxItems) break;
  }
  return out;
}

void OpenWithMenu::show(const QList<QUrl>& urls) {
  if (urls.isEmpty()) return;
  m_urls = urls;
  m_items = candidates(urls);
  if (m_items.isEmpty()) {
    for (const QUrl& u : urls) platform::Urls::get().open(u);
    return;
  }
  popUp();
}

QVariantList OpenWithMenu::entries() const {
  QVariantList out;
  for (qsizetype i = 0; i < m_items.size(); ++i) {
    QString icon = m_items[i].id;
    if (icon.endsWith(QLatin1String(".desktop"))) icon.chop(8);
    out.append(QVariantMap{{QStringLiteral("index"), int(i)},
                           {QStringLiteral("title"), m_items[i].name},
                           {QStringLiteral("app"), icon}});
  }
  return out;
}

void OpenWithMenu::popUp() {
  if (!m_window) {
    if (!m_engine) m_engine = new QQmlEngine;
    QQmlComponent component(m_engine, qmlFile(QStringLiteral("shelf"), QStringLiteral("OpenWithMenuView")));
    m_window = qobject_cast<QQuickWindow*>(component.create());
    if (!m_window) return;
    // The signal is declared in QML, so only the string form of connect can name it.
    connect(m_window, SIGNAL(picked(int)), this, SLOT(pick(int)));
  }
  m_window->setProperty("entries", entries());
  if (place) {
    place(*m_window);
  } else {
    // At the pointer, kept on its screen.
    const QPoint p = QCursor::pos();
    QRect shown(p, m_window->size());
    if (const QScreen* screen = QGuiApplication::screenAt(p)) {
      const QRect area = screen->availableGeometry();
      // Only ever moves left: at x = 1900 a menu 200 wide ends at 2099, and with the screen's
      // right edge at 1919 it starts at 1720.
      shown.moveRight(std::min(shown.right(), area.right()));
      shown.moveBottom(std::min(shown.bottom(), area.bottom()));
    }
    m_window->setPosition(shown.topLeft());
  }
  m_window->show();
  m_window->raise();
}

void OpenWithMenu::pick(int index) {
  if (index < 0 || index >= m_items.size()) return;
  platform::OpenWithApps::get().launch(m_items[index].id, m_urls);
}

}  // namespace pebra
