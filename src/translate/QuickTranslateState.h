#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "translate/TranslationRunner.h"

namespace pebra {

// What the quick-translate popup shows: the copied text, its translation
// (empty while none is known) or, when that failed for want of a language
// pair, a hint saying so, the target language, a busy flag and a counter
// that goes up with each presentation. Main thread only.
class QuickTranslateState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The popup makes its state")
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QString result READ result WRITE setResult NOTIFY resultChanged)
  Q_PROPERTY(QString targetCode READ targetCode WRITE setTargetCode NOTIFY targetCodeChanged)
  Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
  Q_PROPERTY(qint64 token READ token NOTIFY tokenChanged)
  Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)

 public:
  explicit QuickTranslateState(QObject* parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString& v);
  QString result() const { return m_result; }
  void setResult(const QString& v);
  QString targetCode() const { return m_targetCode; }
  void setTargetCode(const QString& v);
  bool busy() const { return m_busy; }
  void setBusy(bool v);
  qint64 token() const { return m_token; }
  void incrementToken();
  QString hint() const { return m_hint.text(); }
  void setHint(const TranslateHint& v);

 signals:
  void textChanged();
  void resultChanged();
  void targetCodeChanged();
  void busyChanged();
  void tokenChanged();
  void hintChanged();

 private:
  QString m_text;
  QString m_result;
  QString m_targetCode = QStringLiteral("vi");
  bool m_busy = false;
  qint64 m_token = 0;
  TranslateHint m_hint;
};

}  // namespace pebra
