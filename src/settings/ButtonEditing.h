#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/EnumNames.h"
#include "notch/strips/NotchButton.h"

namespace pebra {

// The rules of the action editor (ActionEditor.qml): the kind menu over
// the cases of NotchAction and what switching the kind or typing the text
// makes of the action.
struct ActionEditor {
  enum class Kind { openView, launchApp, openURL, openSettings, refresh, toggleWave, togglePin, lockKeyboard, none };

  static constexpr int kKindMenuWidth = 110;
  static constexpr int kPageMenuWidth = 140;

  static Kind kind(const NotchAction& action);
  // The action after choosing kind k: a text kind keeps the text (openView
  // takes "home" for none), the others drop it.
  static NotchAction setKind(const NotchAction& action, Kind k);
  // The action with text t, stored as typed; none for a kind without text.
  static std::optional<NotchAction> setParam(const NotchAction& action, const QString& t);
  // The page the page menu shows: the page id, "home" for none.
  static QString shownPage(const NotchAction& action);
  // L("action." + raw value).
  static QString title(Kind k);
  // The text field's grey placeholder; empty for the other kinds.
  static QString prompt(Kind k);
};
EnumNameList enumNames(ActionEditor::Kind);

// The symbols of the icon picker (IconPicker.qml), 7 to a row.
struct IconPicker {
  static constexpr int kColumns = 7;
  static const QStringList& symbols();
};

// The rules of one strip's editor (ButtonListEditor.qml).
struct ButtonListEditor {
  // The strip with a new button at its end: a new id, "house", opening
  // "home".
  static NotchStrip adding(const NotchStrip& strip);
  // The strip without every button of that id, the others in order.
  static NotchStrip removing(const NotchStrip& strip, const QString& id);
  // The add button shows while the strip is below the maximum.
  static bool canAdd(int count, int maxCount) { return count < maxCount; }
  static QString addLabel(int count, int maxCount);  // "Add button (%d/%d)"
  static QString maxText(int maxCount);              // "Reached max %d buttons"
};

// The editors' rules for QML, the singleton "ButtonEditing". Buttons and
// strips come in the settings' plain form ({"id", "symbol", "action"}, the
// action in its JSON form); an edit answers the whole new strip, for the
// host to write once.
class ButtonEditing : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int kindMenuWidth READ kindMenuWidth CONSTANT)
  Q_PROPERTY(int pageMenuWidth READ pageMenuWidth CONSTANT)
  Q_PROPERTY(int columns READ columns CONSTANT)

 public:
  using QObject::QObject;
  int kindMenuWidth() const { return ActionEditor::kKindMenuWidth; }
  int pageMenuWidth() const { return ActionEditor::kPageMenuWidth; }
  int columns() const { return IconPicker::kColumns; }

  // --- The action editor; an action in its JSON form.
  // The nine kinds as {text, value} options, titles in the current language.
  Q_INVOKABLE static QVariantList kindOptions();
  // The kind's raw value; empty for an action that does not decode.
  Q_INVOKABLE static QString kindOf(const QVariant& action);
  Q_INVOKABLE static QString payload(const QVariant& action);
  Q_INVOKABLE static QString shownPage(const QVariant& action);
  Q_INVOKABLE static QString prompt(const QString& kind);
  // The new action; undefined when nothing is to be written.
  Q_INVOKABLE static QVariant settingKind(const QVariant& action, const QString& kind);
  Q_INVOKABLE static QVariant settingParam(const QVariant& action, const QString& text);

  // --- The icon picker.
  Q_INVOKABLE static QStringList symbols() { return IconPicker::symbols(); }

  // --- A strip.
  Q_INVOKABLE static QVariantList adding(const QVariantList& buttons);
  Q_INVOKABLE static QVariantList removing(const QVariantList& buttons, const QString& id);
  // The strip with button i's symbol or action replaced; unchanged for an
  // index outside the strip or an action that does not decode.
  Q_INVOKABLE static QVariantList withSymbol(const QVariantList& buttons, int i, const QString& symbol);
  Q_INVOKABLE static QVariantList withAction(const QVariantList& buttons, int i, const QVariant& action);
  Q_INVOKABLE static bool canAdd(int count, int maxCount) { return ButtonListEditor::canAdd(count, maxCount); }
  Q_INVOKABLE static QString addLabel(int count, int maxCount) { return ButtonListEditor::addLabel(count, maxCount); }
  Q_INVOKABLE static QString maxText(int maxCount) { return ButtonListEditor::maxText(maxCount); }
};

}  // namespace pebra
