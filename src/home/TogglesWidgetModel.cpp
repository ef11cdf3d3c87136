/*
 * Presents a QuickTogglesManager as a list of switches and keeps the hover state for the caption.
 * Toggle states aren't cached here: switches() reads them from the manager on each call, and the
 * manager's onChanged is forwarded as switchesChanged. Presses go the other way, through flip(),
 * and the view follows once the manager reports the change.
 */
#include "home/TogglesWidgetModel.h"

#include "core/LanguageWatch.h"

namespace pebra {

TogglesWidgetModel::TogglesWidgetModel(QObject* parent) : QObject(parent) {
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    emit switchesChanged();
    // The caption is translated too and is announced through hoveredChanged, although the hovered
    // toggle itself is the same.
    emit hoveredChanged();
  });
}

void TogglesWidgetModel::setToggles(QuickTogglesManager* toggles) {
  if (toggles == m_toggles) return;
  disconnect(m_link);
  m_toggles = toggles;
  if (toggles) m_link = connect(toggles, &QuickTogglesManager::onChanged, this, &TogglesWidgetModel::switchesChanged);
  emit togglesChanged();
  emit switchesChanged();
  // Comes last, so the link is in place for whatever the refresh reports. A manager set while
  // hidden is refreshed when setShown(true) runs.
  if (m_shown && !m_editing && toggles) toggles->refresh();
}

void TogglesWidgetModel::setShown(bool shown) {
  if (shown == m_shown) return;
  m_shown = shown;
  emit shownChanged();
  if (shown && !m_editing && m_toggles) m_toggles->refresh();
}

QString TogglesWidgetModel::symbol(QuickToggle toggle) {
  // There is no default, so compilers can warn when a new toggle lacks a symbol; the return below
  // covers values outside the enum.
  switch (toggle) {
    case QuickToggle::dark: return QStringLiteral("circle.lefthalf.filled");
    case QuickToggle::nightShift: return QStringLiteral("sun.horizon.fill");
    case QuickToggle::trueTone: return QStringLiteral("sun.max.fill");
    case QuickToggle::awake: return QStringLiteral("cup.and.saucer.fill");
    case QuickToggle::hidden: return QStringLiteral("eye.slash.fill");
    case QuickToggle::clean: return QStringLiteral("keyboard.fill");
  }
  return {};
}

QVariantList TogglesWidgetModel::switches() const {
  QVariantList out;
  if (!m_toggles) return out;
  // `clean` is reported as off whatever the manager's set holds, because pressing it starts an
  // action rather than flipping a state.
  for (QuickToggle t : m_toggles->available())
    out << QVariantMap{{QStringLiteral("toggle"), enumName::rawValue(t)},
                       {QStringLiteral("symbol"), symbol(t)},
                       {QStringLiteral("title"), quickToggle::title(t)},
                       {QStringLiteral("on"), t != QuickToggle::clean && m_toggles->on().contains(t)}};
  return out;
}

QString TogglesWidgetModel::caption() const {
  return m_hovered.isEmpty() ? L(QStringLiteral("toggle.hint")) : QuickTogglesManager::title(m_hovered);
}

void TogglesWidgetModel::hover(const QString& toggle, bool inside) {
  if (inside) {
    if (m_hovered == toggle) return;
    m_hovered = toggle;
  } else {
    // Enter and leave can arrive in either order. Moving from A to B may give hover(B, true) and
    // then hover(A, false); the late leave must not wipe B.
    if (m_hovered != toggle) return;
    m_hovered.clear();
  }
  emit hoveredChanged();
}

bool TogglesWidgetModel::press(const QString& toggle) {
  if (m_editing) return false;
  // Answered before the manager is consulted, so it works without one. While editing, the check
  // above makes even this press return false.
  if (toggle == QLatin1String("clean")) return true;
  if (m_toggles) m_toggles->flip(toggle);
  return false;
}

}  // namespace pebra
