#include "home/ColorsWidgetModel.h"

#include "core/Localization.h"
#include "core/WorkQueue.h"

namespace pebra {

ColorsWidgetModel::ColorsWidgetModel(QObject* parent) : QObject(parent) {}

ColorsWidgetModel::~ColorsWidgetModel() = default;

void ColorsWidgetModel::setPicks(ColorPicks* picks) {
  if (picks == m_picks) return;
  disconnect(m_colors);
  m_picks = picks;
  if (picks) m_colors = connect(picks, &ColorPicks::colorsChanged, this, &ColorsWidgetModel::changed);
  emit picksChanged();
  emit changed();
}

QString ColorsWidgetModel::caption() const {
  if (m_copied) return L(QStringLiteral("clip.copied"));
  if (!m_hovered.isEmpty()) return m_hovered;
  if (m_picks && !m_picks->colors().isEmpty()) return m_picks->colors().first();
  return {};
}

void ColorsWidgetModel::hover(const QString& code, bool on) {
  if (on) {
    if (m_hovered == code) return;
    m_hovered = code;
  } else {
    if (m_hovered != code) return;
    m_hovered.clear();
  }
  emit changed();
}

void ColorsWidgetModel::copy(const QString& code) {
  if (!m_picks) return;
  m_picks->copy(code);
  m_copied = true;
  emit changed();
  // Each click's reset runs whatever came after it; they fall due in the
  // order of the clicks, so the one running is the oldest.
  m_resets.push_back(m_picks->queue().after(kCopiedFor, [this] {
    m_resets.pop_front();
    m_copied = false;
    emit changed();
  }));
}

}  // namespace pebra
