#include "translate/TranslateModel.h"

namespace pebra {

TranslateModel::TranslateModel(QObject* parent) : QObject(parent) {}

void TranslateModel::setTargetLang(const TransLang& lang) {
  if (lang == m_targetLang) return;
  m_targetLang = lang;
  emit targetLangChanged();
}

}  // namespace pebra
