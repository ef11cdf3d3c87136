#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The decisions behind the form building blocks of the settings pages
// (FormSection, FormRow, TintedSwitchStyle, PopUpPicker, SegmentedPicker,
// FormStepper, FormSlider, PageTitleRow), which the settings window and the
// option sections of other folders share. QML: the singleton "SettingsForm".
//
// A picker's options are {text, value} maps, with {divider: true} between
// groups.
class SettingsForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static QVariantMap option(const QString& text, const QVariant& value);
  Q_INVOKABLE static QVariantMap divider();
  // The index of the option whose value equals `value`, or -1 when none
  // does: a stored value that is not offered shows no selection.
  Q_INVOKABLE static int optionIndex(const QVariantList& options, const QVariant& value);

  // The page-title row of a page id: L("panel." + id) for a panel page,
  // else the id with each word capitalized, the rest of it lower case
  // ("dropActions": "Dropactions").
  Q_INVOKABLE static QString pageTitle(const QString& id);
  // One option per panel page id, in NotchAction::panelIDs() order.
  Q_INVOKABLE static QVariantList pageOptions();

  // A stepper's or slider's value after a change: clamped to [minimum,
  // maximum] and put on the nearest step from the minimum.
  Q_INVOKABLE static double stepped(double value, double minimum, double maximum, double step);
};

}  // namespace pebra
