#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "translate/QuickTranslateState.h"
#include "translate/TranslationRunner.h"

namespace pebra {

// What the quick-translate card does, for QuickTranslateView.qml: it
// translates the state's text into its target (found from the text) in a
// session kept while the target stays the same, each time a presentation
// raises the token; it sizes the result area between 56 and 240 points from
// the result's measured height, and copies the result. Lives as long as the
// popup.
class QuickTranslateContent : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The popup makes its content")
  Q_PROPERTY(pebra::QuickTranslateState* state READ state CONSTANT)
  Q_PROPERTY(qreal resultH READ resultH WRITE setResultH NOTIFY resultHChanged)
  Q_PROPERTY(qreal areaHeight READ areaHeight NOTIFY resultHChanged)
  Q_PROPERTY(bool scrolls READ scrolls NOTIFY resultHChanged)
  Q_PROPERTY(QString shownResult READ shownResult NOTIFY shownResultChanged)
  Q_PROPERTY(bool canCopy READ canCopy NOTIFY shownResultChanged)
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
  Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY copiedChanged)
  Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged)

 public:
  static constexpr qreal kMinResultH = 56;
  static constexpr qreal kMaxResultH = 240;

  explicit QuickTranslateContent(QuickTranslateState& state, QObject* parent = nullptr);
  ~QuickTranslateContent() override;

  QuickTranslateState* state() const { return &m_state; }

  // The last measured height of the result text.
  qreal resultH() const { return m_resultH; }
  void setResultH(qreal h);
  // The result area's height, and whether it scrolls (with its indicator).
  qreal areaHeight() const;
  bool scrolls() const { return m_resultH > kMaxResultH; }

  // The result; "…" while it is being translated; nothing after a failure.
  QString shownResult() const;
  bool canCopy() const;
  // The result was copied and has not changed since.
  bool copied() const { return m_copied; }
  // The copy button's label: "Copy" and "doc.on.doc", after a copy "Copied"
  // and "checkmark" (plain texts in every language).
  QString copyTitle() const { return m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy"); }
  QString copySymbol() const { return m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }

  // Translates the state's text again: a new session for a new target.
  void restart();
  std::optional<TranslationRunner::Config> config() const { return m_runner.config(); }
  Q_INVOKABLE void copyResult();

 signals:
  void resultHChanged();
  void shownResultChanged();
  void copiedChanged();

 private:
  void setCopied(bool copied);

  QuickTranslateState& m_state;
  TranslationRunner m_runner;
  qreal m_resultH = kMinResultH;
  bool m_copied = false;
};

}  // namespace pebra
