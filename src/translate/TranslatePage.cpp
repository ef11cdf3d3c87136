/*
 * Turns the model's signals into translations and the view's menu and button calls into model
 * changes. A changed text goes to the model's debounce, a changed language asks at once, and both
 * arrive through triggerChanged at requested(), which queues one start(). That sets up the runner
 * for the current pair, and the runner's callback writes the outcome back into the model.
 */
#include "translate/TranslatePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

#include "translate/TranslateModel.h"

namespace pebra {

TranslatePage::TranslatePage(QObject* parent) : QObject(parent) {}

TranslatePage::~TranslatePage() {
  // A translation given up with the page leaves no busy model behind.
  if (m_runner.running() && m_model) m_model->setTranslating(false);
}

void TranslatePage::setModel(TranslateModel* model) {
  if (model == m_model) return;
  // The old model's signals and its running translation end before the new model is taken, so no
  // late result of one lands in the other.
  for (const auto& c : m_connections) disconnect(c);
  m_connections.clear();
  m_runner.stop();
  m_model = model;
  if (model) {
    model->refreshCanTranslate();
    m_connections = {
        connect(model, &TranslateModel::triggerChanged, this, &TranslatePage::requested),
        connect(model, &TranslateModel::sourceTextChanged, this,
                [this] {
                  if (!m_editing) m_model->scheduleTranslate();
                }),
        connect(model, &TranslateModel::sourceLangChanged, this, &TranslatePage::languageChanged),
        connect(model, &TranslateModel::targetLangChanged, this, &TranslatePage::languageChanged),
    };
  }
  emit modelChanged();
}

void TranslatePage::setEditing(bool editing) {
  if (editing == m_editing) return;
  m_editing = editing;
  emit editingChanged();
}

QStringList TranslatePage::languageNames() {
  QStringList names;
  for (const TransLang& l : TransLang::common()) names.append(l.name);
  return names;
}

QVariantList TranslatePage::languageMenu(bool withAuto) {
  // The ids are the positions pickSource() and pickTarget() take, as text: "0" is English, "-1" is
  // Auto.
  const auto entry = [](const QString& id, const QString& title) {
    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("button")},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("title"), title}};
  };
  QVariantList entries;
  if (withAuto) entries << entry(QStringLiteral("-1"), QStringLiteral("Auto"));
  const QStringList names = languageNames();
  for (qsizetype i = 0; i < names.size(); ++i) entries << entry(QString::number(i), names.at(i));
  return entries;
}

void TranslatePage::languageChanged() {
  if (m_editing) return;
  // A pending wait would only repeat the request made here.
  m_model->cancelDebounce();
  m_model->incrementTrigger();
}

void TranslatePage::requested() {
  if (m_startQueued) return;
  m_startQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before start(), so that a request made while it runs queues another turn.
        m_startQueued = false;
        start();
      },
      Qt::QueuedConnection);
}

void TranslatePage::start() {
  if (m_editing || !m_model) return;
  // Text of spaces alone is not sent: it clears the old result and hint, as an emptied field does.
  if (m_model->sourceText().trimmed().isEmpty()) {
    m_model->setTargetText(QString());
    m_model->setHint({});
    return;
  }
  m_runner.configure({m_model->sourceLang().code, m_model->targetLang().code});
  runTask();
}

void TranslatePage::runTask() {
  const QString text = m_model->sourceText();
  if (text.isEmpty()) return;
  m_model->setTranslating(true);
  m_runner.run(text, [this](const platform::TranslationResult& result) {
    // The model may have been destroyed while the translation ran.
    if (!m_model) return;
    m_model->refreshCanTranslate();
    // A failure empties the result, so that an older translation does not stand beside a text it
    // does not belong to. The busy flag falls last, when result and hint are already in place.
    m_model->setTargetText(result.ok ? result.text : QString());
    m_model->setHint(TranslateHint::of(result));
    m_model->setTranslating(false);
  });
}

void TranslatePage::pickSource(int index) {
  if (!m_model) return;
  // With fifteen entries, 0 to 14 pick a language, a negative index picks Auto, and 15 or more
  // changes nothing.
  if (index < 0) {
    m_model->setSourceLang(TransLang::autoEntry());
  } else if (index < TransLang::common().size()) {
    m_model->setSourceLang(TransLang::common().at(index));
  }
}

void TranslatePage::pickTarget(int index) {
  if (m_model && index >= 0 && index < TransLang::common().size()) m_model->setTargetLang(TransLang::common().at(index));
}

void TranslatePage::again() {
  if (!m_model || m_model->sourceText().isEmpty()) return;
  m_model->cancelDebounce();
  m_model->incrementTrigger();
}

void TranslatePage::copyResult() {
  if (!m_model || m_model->targetText().isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(m_model->targetText());
}

}  // namespace pebra
