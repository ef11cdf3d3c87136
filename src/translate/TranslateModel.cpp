#include "translate/TranslateModel.h"

namespace pebra {

TranslateModel::TranslateModel(QObject* parent) : QObject(parent) {}

void TranslateModel::setTargetLang(const TransLang& lang) {
  if (lang == m_targetLang) return;
  m_targetLang = lang;
  emit targetLangChanged();
}

void TranslateModel::setCanTranslate(bool can) {
  if (can == m_canTranslate) return;
  m_canTranslate = can;
  emit canTranslateChanged();
}

}  // namespace pebra
