#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace pebra {

// A translation language: its code ("en", "zh-Hans"; empty for Auto, the
// source found from the text) and its own name, never translated.
struct TransLang {
  Q_GADGET
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString name MEMBER name)

 public:
  QString code;
  QString name;
  bool operator==(const TransLang&) const = default;

  // The fifteen languages of every menu and picker, in their order.
  static const QList<TransLang>& common();
  // Source only: the language is found from the text.
  static TransLang autoEntry() { return {QString(), QStringLiteral("Auto")}; }
  bool isAuto() const { return code.isEmpty(); }
};

inline size_t qHash(const TransLang& lang, size_t seed = 0) { return qHashMulti(seed, lang.code, lang.name); }

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::TransLang)
