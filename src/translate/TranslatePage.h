#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqml.h>

#include "translate/TranslateModel.h"
#include "translate/TranslationRunner.h"

namespace pebra {

// What the translation page does, for TranslateView.qml: follows the
// model's changes (none when it is first shown), turns requests into
// translations in a session kept while the pair stays the same, and
// carries out the page's buttons and menus. While `editing` (inside the
// layout editor) nothing translates. Lives as long as the page's view.
// QML: "TranslatePage" of module Pebra.
class TranslatePage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::TranslateModel* model READ model WRITE setModel NOTIFY modelChanged)
  Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged)

 public:
  explicit TranslatePage(QObject* parent = nullptr);
  ~TranslatePage() override;

  TranslateModel* model() const { return m_model; }
  void setModel(TranslateModel* model);
  bool editing() const { return m_editing; }
  void setEditing(bool editing);
  // The names of the language table, in menu order.
  static QStringList languageNames();
  // A language menu's entries, in the context menu's form: "Auto" (id "-1")
  // first when offered, then each language of the table by its index.
  Q_INVOKABLE static QVariantList languageMenu(bool withAuto);

  // Translates the model's text with its languages. Requests made in one
  // turn of the event loop (a swap changes languages and texts at once) are
  // served together, on the next turn.
  void start();
  std::optional<TranslationRunner::Config> config() const { return m_runner.config(); }

  // The menus: an index of the language table, or -1 for Auto (source only).
  Q_INVOKABLE void pickSource(int index);
  Q_INVOKABLE void pickTarget(int index);
  // "Translate again".
  Q_INVOKABLE void again();
  // Puts the translation on the clipboard.
  Q_INVOKABLE void copyResult();

 signals:
  void modelChanged();
  void editingChanged();

 private:
  void languageChanged();
  void requested();
  void runTask();

  QPointer<TranslateModel> m_model;
  bool m_editing = false;
  bool m_startQueued = false;
  TranslationRunner m_runner;
  QList<QMetaObject::Connection> m_connections;
};

}  // namespace pebra
