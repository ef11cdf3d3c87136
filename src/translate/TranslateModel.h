#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "translate/TransLang.h"
#include "translate/TranslationRunner.h"

namespace pebra {

class AppSettings;
class WorkItem;
class WorkQueue;

// The translation page's model: the typed text, the last translation (or,
// when it failed for want of a language pair, a hint saying so), the two
// languages, a busy flag and the request counter the page translates on.
// The languages are kept in the user defaults under "translate.source" and
// "translate.target" (the code alone), written on every assignment. It
// translates nothing itself. Main thread only.
class TranslateModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the application")
  Q_PROPERTY(QString sourceText READ sourceText WRITE setSourceText NOTIFY sourceTextChanged)
  Q_PROPERTY(QString targetText READ targetText WRITE setTargetText NOTIFY targetTextChanged)
  Q_PROPERTY(pebra::TransLang sourceLang READ sourceLang WRITE setSourceLang NOTIFY sourceLangChanged)
  Q_PROPERTY(pebra::TransLang targetLang READ targetLang WRITE setTargetLang NOTIFY targetLangChanged)
  Q_PROPERTY(bool translating READ translating WRITE setTranslating NOTIFY translatingChanged)
  Q_PROPERTY(qint64 trigger READ trigger NOTIFY triggerChanged)
  Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)
  Q_PROPERTY(bool available READ frameworkAvailable CONSTANT)
  Q_PROPERTY(bool canTranslate READ canTranslate NOTIFY canTranslateChanged)

 public:
  static constexpr double kDebounce = 0.45;

  // On AppSettings::shared() and the event loop's timers.
  explicit TranslateModel(QObject* parent = nullptr);
  TranslateModel(AppSettings& settings, WorkQueue& queue, QObject* parent = nullptr);
  ~TranslateModel() override;

  // Translation runs on this machine: the page is always there, and says
  // what is missing when a language pair is not installed.
  static bool frameworkAvailable() { return true; }

  // The entry of the code stored under key: Auto for an empty code, the
  // table's entry for a code in it, else fallback (also when none is stored).
  static TransLang loadLang(const QString& key, const TransLang& fallback);

  QString sourceText() const { return m_sourceText; }
  void setSourceText(const QString& text);
  QString targetText() const { return m_targetText; }
  void setTargetText(const QString& text);
  TransLang sourceLang() const { return m_sourceLang; }
  void setSourceLang(const TransLang& lang);
  TransLang targetLang() const { return m_targetLang; }
  void setTargetLang(const TransLang& lang);
  bool translating() const { return m_translating; }
  void setTranslating(bool on);
  qint64 trigger() const { return m_trigger; }
  // Asks the page to translate again.
  void incrementTrigger();
  // Shown in place of an empty result: what is missing for the last
  // translation, in the interface language; empty otherwise.
  QString hint() const { return m_hint.text(); }
  TranslateHint hintInfo() const { return m_hint; }
  void setHint(const TranslateHint& hint);

  // Whether something can be translated now: some language pair is
  // installed. Read again by refreshCanTranslate().
  bool canTranslate() const { return m_canTranslate; }
  void setCanTranslate(bool can);
  void refreshCanTranslate();

  // After each change of the source text: requests a translation 0.45 s
  // later unless the text changes again first. With translate-while-typing
  // off only an emptied text is requested (so that its result is cleared).
  void scheduleTranslate();
  bool hasPendingDebounce() const { return bool(m_debounce); }
  void cancelDebounce();
  // Exchanges the languages and the texts and requests a translation at
  // once; nothing while the source is Auto.
  Q_INVOKABLE void swap();

 signals:
  void sourceTextChanged();
  void targetTextChanged();
  void sourceLangChanged();
  void targetLangChanged();
  void translatingChanged();
  void triggerChanged();
  void hintChanged();
  void canTranslateChanged();

 private:
  AppSettings& m_settings;
  WorkQueue& m_queue;
  QString m_sourceText;
  QString m_targetText;
  TransLang m_sourceLang;
  TransLang m_targetLang;
  bool m_translating = false;
  qint64 m_trigger = 0;
  TranslateHint m_hint;
  bool m_canTranslate = false;
  std::unique_ptr<WorkItem> m_debounce;
};

}  // namespace pebra
