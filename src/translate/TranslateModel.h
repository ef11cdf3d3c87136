#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace pebra {

// A translation language: its code and display name.
struct TransLang {
  Q_GADGET
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString name MEMBER name)

 public:
  QString code;
  QString name;
  bool operator==(const TransLang&) const = default;
};

// The translation page's model. Main thread only.
class TranslateModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(pebra::TransLang targetLang READ targetLang WRITE setTargetLang NOTIFY targetLangChanged)
  Q_PROPERTY(bool available READ frameworkAvailable CONSTANT)
  Q_PROPERTY(bool canTranslate READ canTranslate NOTIFY canTranslateChanged)

 public:
  explicit TranslateModel(QObject* parent = nullptr);

  // Whether the system offers a translation framework. Linux has none, so
  // the translation page shows what it needs instead.
  static bool frameworkAvailable() { return false; }

  TransLang targetLang() const { return m_targetLang; }
  void setTargetLang(const TransLang& lang);

  // Whether a translation can be typed now: an engine with an installed
  // language pair. Without one the page only says what is missing.
  bool canTranslate() const { return m_canTranslate; }
  void setCanTranslate(bool can);

 signals:
  void targetLangChanged();
  void canTranslateChanged();

 private:
  TransLang m_targetLang;
  bool m_canTranslate = frameworkAvailable();
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::TransLang)
