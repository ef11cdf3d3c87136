#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The decisions of the notes page, for its QML view (singleton "NotesPage").
// Notes are the NotesManager::Note values of the store's list; an id is
// the note's upper-case text, "" for none.
class NotesPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static QString text(const QString& key);
  // "Notes: 3".
  Q_INVOKABLE static QString countText(int count);
  // The title a row or the read-only view shows: "New Note" for an empty one.
  Q_INVOKABLE static QString shownTitle(const QString& title);
  // A row's second line: the preview, or "No text yet".
  Q_INVOKABLE static QString shownPreview(const QString& preview);
  // The editor area's empty state: "Select a note", or "No notes yet".
  Q_INVOKABLE static QString emptyText(int count);

  // The note of the list with that id (the first), or null.
  Q_INVOKABLE static QVariant noteOf(const QVariantList& notes, const QString& id);
  // The id of the list's first note, "" for none.
  Q_INVOKABLE static QString firstId(const QVariantList& notes);
  // The selection when the page comes on screen: the one there is, else the
  // first note.
  Q_INVOKABLE static QString shownSelection(const QVariantList& notes, const QString& selected);
  // The selection after `deleted` left the list `notes`: the first note left
  // when the selected one went, else unchanged.
  Q_INVOKABLE static QString selectionAfterDelete(const QVariantList& notes, const QString& selected,
                                                  const QString& deleted);
};

}  // namespace pebra
