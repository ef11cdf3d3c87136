#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace pebra {

// One input of a view a slot hosts: the view's property `name` and where
// its value comes from. The tables write an input as "name=from":
//   name=8, name=true          a fixed value (a number, true, false, null,
//                              undefined or [])
//   name=a.b.c                 a path the slot's host reads over its scope;
//                              null when an object on the way is missing
//   name=a.b.c|false           the same with false (any fixed value) instead
//                              of null
//   name=a.b.c?d               the value while its property d holds, else null
//                              (or the value after |)
// A table whose host resolves its inputs otherwise (the home board's widgets)
// uses `from` as a name of its own.
struct ViewInput {
  QString name;
  QString from;    // a path or a host's name; empty for a fixed value
  QVariant value;  // the fixed value, or the value when the path is broken or `when` fails
  QString when;    // a property of the value that must hold

  ViewInput() = default;
  ViewInput(QString name, QString from, QVariant value = QVariant::fromValue(nullptr), QString when = {})
      : name(std::move(name)), from(std::move(from)), value(std::move(value)), when(std::move(when)) {}
  bool operator==(const ViewInput&) const = default;
};

namespace viewInputs {

// The inputs of "name=from" pairs separated by blanks.
QList<ViewInput> parse(const char* pairs);
// [{name, from, value, when}] for QML, in their order.
QVariantList toVariant(const QList<ViewInput>& inputs);

}  // namespace viewInputs

}  // namespace pebra
