#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

#include "platform/DesktopEntries.h"
#include "platform/Facility.h"

class QSocketNotifier;

namespace pebra::platform {

// The application of the window that has the focus.
struct FrontApp {
  QString appId;        // its desktop id (the entry's file name without ".desktop"), else the WM_CLASS class
  QString name;         // the entry's Name in the user's language, else the WM_CLASS class
  QString instance;     // WM_CLASS: the instance name
  QString windowClass;  // WM_CLASS: the class name
  std::optional<qint64> pid;  // _NET_WM_PID
  // _NET_WM_WINDOW_TYPE, most specific first, as atom names
  // ("_NET_WM_WINDOW_TYPE_NORMAL"); types this layer does not know are left out.
  QStringList windowTypes;
  bool operator==(const FrontApp&) const = default;
};

// The frontmost application: the one whose window is active.
class FrontmostApp : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~FrontmostApp() override = default;

  // The application of the active window, read now; none when no window is
  // active (the root has the focus) or no window system can tell.
  virtual std::optional<FrontApp> frontmost() = 0;

  // The two strings of a WM_CLASS property (instance, class), each ended by a
  // NUL; a missing part is empty.
  static std::pair<QString, QString> splitWmClass(const QByteArray& value);

 signals:
  // Another window became active, or none is.
  void changed();
};

// Finds the desktop entry of a window: by its GTK application id, then by
// an entry's StartupWMClass equal to the WM_CLASS instance, then the class
// (case ignored when no exact match), then by a desktop id equal to the
// instance or the class (as written, then lower-cased). The StartupWMClass
// index is built on first need and again once an applications folder has
// changed.
class AppResolver {
 public:
  // locale: lang_COUNTRY@MODIFIER, empty for untranslated names.
  AppResolver(QStringList directories, QString locale);
  AppResolver();

  FrontApp resolve(const QString& gtkApplicationId, const QString& instance, const QString& windowClass);

  // The locale of messages: LC_ALL, LC_MESSAGES or LANG, without "C" and "POSIX".
  static QString messagesLocale();

 private:
  struct Found {
    QString id;
    DesktopEntry entry;
  };
  std::optional<Found> byId(const QString& id) const;
  std::optional<Found> byWmClass(const QString& value);
  void refreshIndex();

  QStringList m_dirs;
  QString m_locale;
  bool m_indexed = false;
  QList<QDateTime> m_stamps;
  QHash<QString, QString> m_wmClass;       // StartupWMClass -> desktop id (first found wins)
  QHash<QString, QString> m_wmClassLower;  // the same, keys lower-cased
};

// EWMH over an xcb connection of its own: _NET_ACTIVE_WINDOW on the root
// (followed through PropertyNotify), then the window's _NET_WM_PID,
// WM_CLASS, _NET_WM_WINDOW_TYPE and _GTK_APPLICATION_ID. Without an X
// server nothing is ever frontmost.
class X11FrontmostApp : public FrontmostApp {
  Q_OBJECT

 public:
  explicit X11FrontmostApp(const char* display = nullptr);
  ~X11FrontmostApp() override;

  std::optional<FrontApp> frontmost() override;

 private:
  xcb_window_t activeWindow();
  std::optional<FrontApp> read(xcb_window_t window);
  void readEvents();

  xcb_connection_t* m_c = nullptr;
  xcb_window_t m_root = 0;
  xcb_atom_t m_active = XCB_ATOM_NONE;
  xcb_atom_t m_pid = XCB_ATOM_NONE;
  xcb_atom_t m_type = XCB_ATOM_NONE;
  xcb_atom_t m_gtkId = XCB_ATOM_NONE;
  xcb_atom_t m_utf8 = XCB_ATOM_NONE;
  QHash<xcb_atom_t, QString> m_typeNames;
  std::unique_ptr<QSocketNotifier> m_notifier;
  AppResolver m_resolver;
  xcb_window_t m_lastWindow = 0;  // the active window last reported
  xcb_window_t m_cachedWindow = 0;
  std::optional<FrontApp> m_cached;
};

using Frontmost = Facility<FrontmostApp, X11FrontmostApp>;

}  // namespace pebra::platform
