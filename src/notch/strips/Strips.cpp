/*
 * Answers what QML asks about strip buttons: texts, selection, colours, sizes and what a press
 * does. Values from QML are first brought to JSON by jsonOf, then decoded by NotchButton or
 * NotchAction and handed to the typed overloads. A value that does not decode leads to an empty
 * text, false, or no action instead of an error. The class keeps no state, so its methods can be
 * called in any order.
 */
#include "notch/strips/Strips.h"

#include <QJSValue>
#include <QJsonObject>
#include <QJsonValue>

#include "notch/NotchController.h"
#include "notch/strips/ActionRunner.h"

namespace pebra {

namespace {

// QML hands objects over as script values; the JSON form wants plain maps.
QJsonValue jsonOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QJSValue>())
    return QJsonValue::fromVariant(value.value<QJSValue>().toVariant());
  return QJsonValue::fromVariant(value);
}

QColor grey(double white) { return QColor::fromRgbF(float(white), float(white), float(white), 1.0f); }
QColor whiteAt(double opacity) { return QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(opacity)); }

}  // namespace

Strips::Strips(QObject* parent) : QObject(parent) {}

QString Strips::tabLabel(const NotchAction& action) {
  using Kind = NotchAction::Kind;
  switch (action.kind()) {
    case Kind::openView: return NotchAction::pageTitle(action.payload());
    case Kind::launchApp: return QStringLiteral("App");
    case Kind::openURL: return QStringLiteral("Link");
    case Kind::openSettings: return QStringLiteral("Settings");
    case Kind::refreshNowPlaying: return QStringLiteral("Refresh");
    case Kind::toggleWaveform: return QStringLiteral("Wave");
    case Kind::togglePin: return QStringLiteral("Pin");
    case Kind::lockKeyboard: return QStringLiteral("Lock");
    case Kind::none: break;
  }
  return {};
}

bool Strips::opens(const NotchAction& action, const QString& activeView) {
  return action.kind() == NotchAction::Kind::openView && action.payload() == activeView;
}

// With several buttons for the same page the first one wins, so at most one tab is selected.
std::optional<int> Strips::selectedIndex(const NotchStrip& buttons, const QString& activeView) {
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    if (opens(buttons[i].action, activeView)) return int(i);
  }
  return std::nullopt;
}

std::optional<NotchButton> Strips::buttonFrom(const QVariant& value) {
  return NotchButton::fromJson(jsonOf(value));
}

std::optional<NotchAction> Strips::actionFrom(const QVariant& value) {
  const QJsonValue json = jsonOf(value);
  const QJsonObject obj = json.toObject();
  // A button is told from a bare action by having both members; its id is not needed here, though
  // buttonFrom requires it. A value that is no object gives an empty obj and is then refused by
  // fromJson.
  if (obj.contains(QStringLiteral("action")) && obj.contains(QStringLiteral("symbol")))
    return NotchAction::fromJson(obj.value(QStringLiteral("action")));
  return NotchAction::fromJson(json);
}

// Skipped entries shift the ones after them: if the second of three does not decode, the third
// ends up at index 1. Don't use indices of the result for the original list.
NotchStrip Strips::stripFrom(const QVariantList& list) {
  NotchStrip out;
  for (const QVariant& v : list) {
    if (std::optional<NotchButton> b = buttonFrom(v)) out.append(*b);
  }
  return out;
}

QVariantList Strips::stripList(const NotchStrip& strip) {
  QVariantList out;
  for (const NotchButton& b : strip) out.append(b.toJson().toVariantMap());
  return out;
}

QString Strips::tabLabel(const QVariant& button) {
  const std::optional<NotchAction> a = actionFrom(button);
  return a ? tabLabel(*a) : QString();
}

QString Strips::tooltip(const QVariant& button) {
  const std::optional<NotchAction> a = actionFrom(button);
  return a ? a->label() : QString();
}

// Reads the member without decoding the button, so the symbol is found even when the action is not
// valid; a missing one gives an empty string.
QString Strips::symbol(const QVariant& button) {
  return jsonOf(button).toObject().value(QStringLiteral("symbol")).toString();
}

bool Strips::opens(const QVariant& button, const QString& activeView) {
  const std::optional<NotchAction> a = actionFrom(button);
  return a && opens(*a, activeView);
}

int Strips::selectedIndex(const QVariantList& buttons, const QString& activeView) {
  // Indices follow the list as given, so an entry that does not decode
  // still takes its place.
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    if (opens(buttons[i], activeView)) return int(i);
  }
  return -1;
}

void Strips::run(const QVariant& button, QObject* controller) {
  // Null when the object is null or of another class, in which case nothing runs.
  auto* c = qobject_cast<NotchController*>(controller);
  const std::optional<NotchAction> a = actionFrom(button);
  if (c && a) ActionRunner::run(*a, *c);
}

// A size of 50 gives 23 inside a circle and 30 without one.
double Strips::iconSymbolSize(double size, bool circle) { return size * (circle ? 0.46 : 0.6); }

QColor Strips::iconColor(bool selected, bool circle) {
  if (selected) return grey(1);
  return grey(circle ? 0.78 : 0.5);
}

double Strips::circleFillOpacity(bool selected) { return selected ? 0.22 : 0.13; }

QColor Strips::tabIconColor(bool selected, bool hovering, bool plainIcon) {
  // Black, as StripDrop paints its icons on the white drop. A plain icon ignores the selection and
  // only follows the hovering.
  if (selected && !plainIcon) return grey(0);
  return whiteAt(hovering ? 0.9 : 0.55);
}

// Selection goes before hovering, so a selected tab does not change under the pointer.
double Strips::tabLabelOpacity(bool selected, bool hovering) {
  if (selected) return 1;
  return hovering ? 0.9 : 0.55;
}

double Strips::rowWidth(int count) {
  // The formula below would count a gap of -2 for 0 tabs and give 18 instead of 20. For 3 tabs it
  // gives 174 + 4 + 20 = 198.
  if (count <= 0) return 20;
  return 58.0 * count + 2.0 * (count - 1) + 20;
}

}  // namespace pebra
