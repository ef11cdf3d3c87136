/*
 * Keeps the latest inputs and form as one state and turns each new pair into change signals, so
 * bindings reread values that already belong together. Page heights are worked out on request from
 * the stored form and the content heights passed in.
 */
#include "notch/NotchFormModel.h"

namespace pebra {

NotchFormModel::NotchFormModel(QSizeF closedSize, bool hasNotch, qreal barProtrude, QObject* parent)
    : QObject(parent), m_closedSize(closedSize), m_hasNotch(hasNotch), m_barProtrude(barProtrude) {}

qreal NotchFormModel::measuredHeight(NotchContent content, qreal contentHeight, qreal panelHeight) {
  switch (content) {
    case NotchContent::dropActions: return contentHeight + kDropActionsInsets.top + kDropActionsInsets.bottom;
    // A snap content height of 100 gives 100 + 18 + 24 = 142.
    case NotchContent::snap: return contentHeight + kSnapInsets.top + kSnapInsets.bottom;
    case NotchContent::openPanel: return panelHeight;
    default: return 0;
  }
}

qreal NotchFormModel::measured(qreal dropActionsContent, qreal snapContent) const {
  const qreal content = m_form.content == NotchContent::snap ? snapContent : dropActionsContent;
  return measuredHeight(m_form.content, content, m_form.panelHeight);
}

void NotchFormModel::set(const NotchInputs& inputs, const NotchForm& form, std::optional<NotchSpring> spring) {
  // Losing the spring also counts as a move, because `animated` turns false; m_lastSpring then
  // keeps the old response and damping readable.
  const bool springMoved = spring != m_spring || (spring && *spring != m_lastSpring);
  m_spring = spring;
  if (spring) m_lastSpring = *spring;
  if (springMoved) emit springChanged();
  // Compared before m_inputs is overwritten, or the two would always be equal.
  const bool titled = inputs.activeView != m_inputs.activeView;
  m_inputs = inputs;
  m_form = form;
  emit changed();
  if (titled) emit viewTitleChanged();
}

}  // namespace pebra
