#pragma once

#include <QClipboard>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "platform/FrontmostApp.h"
#include "shelf/ClipItem.h"

class QMimeData;

namespace pebra {

class UserDefaults;

// The clipboard history: what is copied on the desktop (text, images, local
// files), newest first, in memory only, at most `limit` entries and
// kBudget bytes, never from password managers or copies marked secret.
// Changes are noticed through the clipboard's change signal (one count per
// signal) and examined on the next turn of the event loop; nothing is read
// while nothing changes. Main thread only.
class ClipboardManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the application")
  Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
  Q_PROPERTY(bool blocked READ blocked NOTIFY blockedChanged)
  Q_PROPERTY(int limit READ limit NOTIFY limitChanged)
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)

 public:
  static constexpr qint64 kItemCap = 64'000'000;  // one text (UTF-8) or one image
  static constexpr qint64 kBudget = 128'000'000;  // the whole history
  static constexpr int kThumbnailSide = 160;

  struct Environment {
    platform::FrontmostApp* frontmost = nullptr;  // platform::Frontmost::get() when none
    std::function<QDateTime()> now;               // the wall clock when none
    // Whether any clipboard can be read here; X11 (and the offscreen
    // platform's in-process clipboard) when none.
    std::function<bool()> readable;
  };

  ClipboardManager(QClipboard* clipboard, UserDefaults& defaults);
  ClipboardManager(QClipboard* clipboard, UserDefaults& defaults, Environment env);
  ~ClipboardManager() override;

  // MIME types whose presence forbids recording.
  static const QStringList& privateTypes();
  // Lower-case parts of application ids that are never recorded from.
  static const QStringList& blockedApps();

  const QList<ClipItem>& items() const { return m_items; }
  // The page's edits (clear, remove); published in one assignment.
  void setItems(QList<ClipItem> items);
  int count() const { return int(m_items.size()); }
  bool enabled() const { return m_enabled; }
  bool blocked() const { return m_blocked; }
  int limit() const { return m_limit; }
  bool running() const { return m_running; }
  // The clipboard's change count (one per change signal) and the one last
  // examined or written.
  int changeCount() const { return m_changeCount; }
  int lastChange() const { return m_lastChange; }

  // Starts recording when enabled and not running; what the clipboard
  // holds now is never recorded.
  void start();
  // One possible change, with the frontmost application.
  void check(const std::optional<platform::FrontApp>& frontmost);
  // windowClasses: the frontmost window's WM_CLASS strings, also matched
  // against the blocked list.
  void check(const std::optional<QString>& appId, const std::optional<QString>& appName,
             const QStringList& windowClasses = {});
  // The privacy decision for the offered types and the frontmost application.
  static bool mayRecord(const QStringList& types, const std::optional<QString>& appId,
                        const QStringList& windowClasses = {});
  // What the clipboard holds, read as files, else text, else an image.
  std::optional<ClipItem::Content> readContent() const;
  static std::optional<ClipItem::Content> contentOf(const QMimeData& data);
  // Records content as the newest entry.
  void add(ClipItem::Content content, std::optional<QString> appName);
  // Writes an entry back to the clipboard and moves it to the front; the
  // write is never recorded. Works with recording off.
  void copy(const ClipItem& item);
  // The data written back for a content, tagged as this history's own.
  static QMimeData* mimeFor(const ClipItem::Content& content);
  static bool isOwn(const QMimeData* data);
  Q_INVOKABLE void setEnabled(bool on);
  Q_INVOKABLE void setLimit(int value);
  // At most kThumbnailSide pixels on the longer side; none when the data
  // does not decode.
  static std::optional<QImage> thumbnail(const QByteArray& data);

 signals:
  void itemsChanged();
  void enabledChanged();
  void blockedChanged();
  void limitChanged();

 private:
  void changed();
  void tick();
  void setBlocked(bool on);
  void makeThumbnail(const QUuid& id, const QByteArray& data);
  void attachThumbnail(const QUuid& id, const QImage& image);
  platform::FrontmostApp& frontmost() const;
  QDateTime now() const { return m_env.now ? m_env.now() : QDateTime::currentDateTime(); }

  QPointer<QClipboard> m_clipboard;
  UserDefaults& m_defaults;
  Environment m_env;
  QList<ClipItem> m_items;
  bool m_blocked = false;
  bool m_enabled = false;
  int m_limit = 50;
  bool m_running = false;
  bool m_checking = false;
  int m_changeCount = 0;
  int m_lastChange = 0;
  QTimer m_tick;  // zero-time single shot: the turn after a change
};

}  // namespace pebra
