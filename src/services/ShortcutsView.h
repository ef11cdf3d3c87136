#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The decisions of the Shortcuts widget (ShortcutsWidget.qml,
// ShortcutButton.qml) and of its options (ShortcutsOptions.qml). QML: the
// singleton "ShortcutsView".
class ShortcutsView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr int kMaxChosen = 6;
  using QObject::QObject;

  // --- The widget, for `count` shown shortcuts.
  // One column below 4, else two.
  Q_INVOKABLE static int columns(int count) { return count < 4 ? 1 : 2; }
  // Exactly 4: taller buttons with names on up to 2 lines.
  Q_INVOKABLE static bool tall(int count) { return count == 4; }
  Q_INVOKABLE static int buttonHeight(bool tall) { return tall ? 34 : 21; }
  Q_INVOKABLE static int nameLines(bool tall) { return tall ? 2 : 1; }
  // What the widget shows: "items", "blank" (nothing before the first
  // listing), "noneChosen" (shortcuts, but none of the choice) or "none".
  Q_INVOKABLE static QString state(bool loaded, int allCount, int shownCount);
  // The note of an empty state, and its pill ("" for none: without a
  // Shortcuts application there is nothing to open).
  Q_INVOKABLE static QString noteText(const QString& state);
  Q_INVOKABLE static QString pillTitle(const QString& state);
  // The pill of "noneChosen": the settings window on the home panel.
  Q_INVOKABLE static void choose();

  // --- The options. `chosen` are the identifiers shown (ShortcutsRunner's
  // shown() of the stored choice); `all` the listing, as [{id, name}].
  Q_INVOKABLE static QStringList ids(const QVariantList& items);
  Q_INVOKABLE static QStringList removing(const QStringList& chosen, const QString& id);
  Q_INVOKABLE static QStringList appending(const QStringList& chosen, const QString& id);
  // The shortcuts that can be added, in listing order: none once 6 are
  // chosen.
  Q_INVOKABLE static QVariantList addable(const QStringList& chosen, const QVariantList& all);
  Q_INVOKABLE static QString addLabel(int count);  // "Add shortcut (%d/%d)"
  // The name of the first listed shortcut with that identifier, "" for none.
  Q_INVOKABLE static QString nameOf(const QString& id, const QVariantList& all);
};

}  // namespace pebra
