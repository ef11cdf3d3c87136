#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>

#include "platform/FileApps.h"

class QQmlEngine;

namespace pebra {

// The menu of applications that open dropped files, at the pointer. Main
// thread; one for the process.
class OpenWithMenu : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxItems = 15;

  static OpenWithMenu& shared();
  OpenWithMenu();
  ~OpenWithMenu() override;

  // The menu's applications for files: those that open the first file's
  // type, its default first, each program once, at most 15.
  static QList<platform::FileApp> candidates(const QList<QUrl>& urls);

  // Keeps the files and pops the menu up at the pointer; without an
  // application for them each file opens with its default handler and no
  // menu shows. Nothing for no files.
  void show(const QList<QUrl>& urls);

  const QList<QUrl>& urls() const { return m_urls; }
  const QList<platform::FileApp>& items() const { return m_items; }
  // The menu window, once shown.
  QQuickWindow* window() const { return m_window; }
  // The menu's entries as the view draws them: {id, title} per item.
  QVariantList entries() const;

  // Where the menu pops up (the pointer by default); a test's place.
  std::function<void(QQuickWindow&)> place;

 public slots:
  // Opens the kept files with the application of menu item `index`.
  void pick(int index);

 private:
  void popUp();

  QList<QUrl> m_urls;
  QList<platform::FileApp> m_items;
  QQmlEngine* m_engine = nullptr;
  QPointer<QQuickWindow> m_window;
};

}  // namespace pebra
