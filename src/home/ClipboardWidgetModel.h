#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <deque>
#include <memory>

#include "shelf/ClipboardManager.h"

namespace pebra {

class WorkItem;
class WorkQueue;

// The clipboard widget (ClipboardWidget.qml): the note for a history that
// is off, blocked or empty, and the three newest entries; a click copies an
// entry back (the history moves it to the front) and marks it for 1.2 s,
// until another click moves the mark.
class ClipboardWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::ClipboardManager* clipboard READ clipboard WRITE setClipboard NOTIFY clipboardChanged)
  // "off", "blocked", "empty" or "items".
  Q_PROPERTY(QString state READ state NOTIFY changed)
  // Up to three maps {id, icon, title}, newest first.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  // The id of the entry whose check mark shows, "" for none.
  Q_PROPERTY(QString copied READ copied NOTIFY copiedChanged)

 public:
  static constexpr int kShown = 3;
  static constexpr int kTitleCharacters = 200;
  static constexpr double kMarkFor = 1.2;

  explicit ClipboardWidgetModel(QObject* parent = nullptr);
  ~ClipboardWidgetModel() override;

  ClipboardManager* clipboard() const { return m_clipboard; }
  void setClipboard(ClipboardManager* clipboard);
  QString state() const;
  QVariantList rows() const;
  QString copied() const { return m_copied; }

  // Where the mark's clearing waits; the event loop's timers when unset.
  WorkQueue* queue = nullptr;

  // One line for an entry: a text's first 200 characters with its white
  // space collapsed, "Image", a single file's name or "%d files".
  static QString title(const ClipItem& item);

  // A row's click: copies the entry back and marks it.
  Q_INVOKABLE void copy(const QString& id);

 signals:
  void clipboardChanged();
  void changed();
  void copiedChanged();

 private:
  QPointer<ClipboardManager> m_clipboard;
  QList<QMetaObject::Connection> m_links;
  QString m_copied;
  std::deque<std::unique_ptr<WorkItem>> m_clears;
};

}  // namespace pebra
