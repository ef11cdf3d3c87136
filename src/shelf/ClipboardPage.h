#pragma once

#include <QAbstractListModel>
#include <QLocale>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/WorkQueue.h"
#include "shelf/ClipboardManager.h"

namespace pebra {

// What one row of the clipboard page shows of an entry.
struct ClipRow {
  // Text: the first 300 characters, split at white space (newlines too),
  // empty pieces dropped, joined by single blanks. Image: "Image". Files:
  // the first file's name, then " +" and the number of the others.
  static QString title(const ClipItem& item);
  // The time of the entry in the locale's short style, after the
  // application's name and ", " when there is one.
  static QString subtitle(const ClipItem& item, const QLocale& locale = QLocale());
  // The symbol shown without a thumbnail.
  static QString icon(const ClipItem& item);
  // The first `characters` characters (grapheme clusters) of a text, split
  // at white space, empty pieces dropped, joined by single blanks.
  static QString oneLine(const QString& text, int characters);
  // The last component of a file address ("/" for the root).
  static QString fileName(const QUrl& url);
};

// The history's entries as rows for the clipboard page.
class ClipRows : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the clipboard page")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, SubtitleRole, IconRole, ThumbnailRole, HasThumbnailRole, CopiedRole };

  explicit ClipRows(QObject* parent = nullptr);
  void setManager(ClipboardManager* manager);
  void setCopied(const QUuid& id);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return rowCount(); }

 signals:
  void countChanged();

 private:
  void reload();
  QPointer<ClipboardManager> m_manager;
  QList<ClipItem> m_items;
  QUuid m_copied;
};

// The decisions of the clipboard page, for its QML view: the header's
// texts and buttons, the rows, copying back with the copied mark for 1.2 s
// per entry, removing, clearing, switching on and off.
class ClipboardPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::ClipboardManager* manager READ manager WRITE setManager NOTIFY managerChanged)
  Q_PROPERTY(pebra::ClipRows* rows READ rows CONSTANT)
  Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
  Q_PROPERTY(QString status READ status NOTIFY stateChanged)
  Q_PROPERTY(bool showClear READ showClear NOTIFY stateChanged)
  Q_PROPERTY(bool showList READ showList NOTIFY stateChanged)
  Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY stateChanged)
  Q_PROPERTY(QString copiedId READ copiedId NOTIFY copiedChanged)

 public:
  static constexpr double kCopiedFor = 1.2;

  explicit ClipboardPage(QObject* parent = nullptr);
  ~ClipboardPage() override;

  ClipboardManager* manager() const { return m_manager; }
  void setManager(ClipboardManager* manager);
  ClipRows* rows() { return &m_rows; }
  // Where the copied mark's end is scheduled (tests); the event loop's when unset.
  void setQueue(WorkQueue* queue) { m_queue = queue; }

  bool enabled() const;
  QString status() const;  // the blocked message, else the hint while there are entries, else empty
  bool showClear() const;  // "Clear all": only while there are entries
  bool showList() const;   // the grid: entries, or blocked (the header then says why)
  bool showEmpty() const;  // the empty state
  QString copiedId() const;

  Q_INVOKABLE void copy(const QString& id);
  Q_INVOKABLE void remove(const QString& id);
  Q_INVOKABLE void clear();
  Q_INVOKABLE void turnOn();
  Q_INVOKABLE void turnOff();

 signals:
  void managerChanged();
  void stateChanged();
  void copiedChanged();

 private:
  QPointer<ClipboardManager> m_manager;
  ClipRows m_rows;
  WorkQueue* m_queue = nullptr;
  QUuid m_copied;
  std::unique_ptr<WorkItem> m_uncopy;
  QList<QMetaObject::Connection> m_links;
};

}  // namespace pebra
