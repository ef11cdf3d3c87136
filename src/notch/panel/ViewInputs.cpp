/*
 * Turns the compact input strings of the view tables into ViewInput records and those into maps
 * for QML. Each pair is first tried as a fixed value and otherwise split into path, condition and
 * fallback.
 */
#include "notch/panel/ViewInputs.h"

#include <QVariantMap>
#include <optional>

namespace pebra::viewInputs {

namespace {

// Integers are tried before doubles, so "8" stays an int and "1.5" becomes a double. "undefined"
// yields an invalid QVariant inside a filled optional, which differs from nullopt, the sign of a
// path.
std::optional<QVariant> literal(const QString& text) {
  if (text == QLatin1String("true")) return QVariant(true);
  if (text == QLatin1String("false")) return QVariant(false);
  if (text == QLatin1String("null")) return QVariant::fromValue(nullptr);
  if (text == QLatin1String("undefined")) return QVariant();
  if (text == QLatin1String("[]")) return QVariant(QVariantList());
  bool ok = false;
  const int i = text.toInt(&ok);
  if (ok) return QVariant(i);
  const double d = text.toDouble(&ok);
  if (ok) return QVariant(d);
  return std::nullopt;
}

}  // namespace

QList<ViewInput> parse(const char* pairs) {
  QList<ViewInput> out;
  for (const QString& pair : QString::fromLatin1(pairs).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    const QString name = pair.left(eq);
    QString from = pair.mid(eq + 1);
    if (const std::optional<QVariant> fixed = literal(from)) {
      out.append({name, QString(), *fixed});
      continue;
    }
    ViewInput in(name, QString());
    const qsizetype bar = from.indexOf(QLatin1Char('|'));
    // The fallback is cut off first, so `when` can't swallow it: a.b?c|0 gives value 0, then
    // condition c, then path a.b.
    if (bar >= 0) {
      // A fallback that isn't a literal leaves the default null.
      in.value = literal(from.mid(bar + 1)).value_or(in.value);
      from.truncate(bar);
    }
    const qsizetype ask = from.indexOf(QLatin1Char('?'));
    if (ask >= 0) {
      in.when = from.mid(ask + 1);
      from.truncate(ask);
    }
    in.from = from;
    out.append(in);
  }
  return out;
}

QVariantList toVariant(const QList<ViewInput>& inputs) {
  QVariantList out;
  for (const ViewInput& i : inputs)
    out.append(QVariantMap{{QStringLiteral("name"), i.name},
                           {QStringLiteral("from"), i.from},
                           {QStringLiteral("value"), i.value},
                           {QStringLiteral("when"), i.when}});
  return out;
}

}  // namespace pebra::viewInputs
