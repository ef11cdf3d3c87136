#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "productivity/NotesList.h"

namespace pebra {

// One note of the store: plain text, identified by its id.
struct Note {
  Q_GADGET
  Q_PROPERTY(QString id READ idText)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString body MEMBER body)
  Q_PROPERTY(QString preview READ preview)

 public:
  QUuid id;
  QString title;
  QString body;
  double modified = 0;  // seconds since 2001-01-01 00:00 UTC

  // The upper-case 36-character form.
  QString idText() const;
  // The first non-empty line of the body; lines end at a lone line feed
  // ("\r\n" does not split), spaces are kept.
  QString preview() const;
  bool operator==(const Note&) const = default;
};

// The store of the user's notes: loads "notes.json" once when made and
// rewrites the whole file after every change. Order: newest first right
// after loading; then a new note goes to the front and an edited one keeps
// its place. A file that cannot be read or decoded loads as no notes and is
// renamed to "notes.json.bad-<UTC time>" before the first save replaces it.
// Main thread only.
class NotesManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notes store is made by the application")
  // The notes as a list of Note values.
  Q_PROPERTY(QVariantList notes READ notesVariant NOTIFY notesChanged)
  Q_PROPERTY(int count READ count NOTIFY notesChanged)
  // The same as a list model, for views that show one row per note.
  Q_PROPERTY(pebra::NotesList* list READ list CONSTANT)

 public:
  using Note = pebra::Note;

  struct Environment {
    QString file;                   // none: $XDG_DATA_HOME/Pebra/notes.json
    std::function<double()> now;    // seconds since 2001; none: the system clock
    std::function<QDateTime()> utc; // for the set-aside name; none: the system clock
  };

  explicit NotesManager(QObject* parent = nullptr);
  explicit NotesManager(Environment env, QObject* parent = nullptr);

  const QList<Note>& notes() const { return m_notes; }
  QVariantList notesVariant() const;
  int count() const { return int(m_notes.size()); }
  QString fileURL() const { return m_file; }
  NotesList* list() const { return m_list; }

  // Changes title and body of the first note with that id, stamping it now;
  // the same texts, or an unknown id, change and write nothing.
  void update(const QUuid& id, const QString& title, const QString& body);
  Q_INVOKABLE void update(const QString& id, const QString& title, const QString& body);
  // A new empty note at the front, saved; its id.
  QUuid add();
  Q_INVOKABLE QString addNote();
  // Removes every note with that id and saves, even when none matched.
  void deleteNote(const QUuid& id);
  Q_INVOKABLE void deleteNote(const QString& id);
  // Writes the whole list atomically; a failure is ignored.
  void save();

  // The file form of a list, keys in the order id, title, body, modified.
  static QByteArray encode(const QList<Note>& notes);
  // The notes of a file, strictly: every object needs the four keys with
  // their types and a valid id, or nothing is read. Not sorted.
  static std::optional<QList<Note>> decode(const QByteArray& data);
  // Newest first; equal times keep their order.
  static void sortNewestFirst(QList<Note>& notes);

 signals:
  void notesChanged();

 private:
  void load();

  Environment m_env;
  QString m_file;
  QList<Note> m_notes;
  NotesList* m_list = nullptr;
  bool m_setAsidePending = false;  // the file on disk is kept, not overwritten
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::Note)
