/*
 * Serves the window options: the layout groups with translated titles, the shortcut of each
 * layout, and whether the app is trusted. Trust is polled by m_tick only until it is granted.
 * Recording a shortcut empties the active hotkeys for its duration, and ending it sets them again
 * from the settings.
 */
#include "snapping/WindowOptions.h"

#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "core/Permissions.h"
#include "settings/AppSettings.h"
#include "snapping/SnapHotkeys.h"

namespace pebra {

WindowOptions::WindowOptions(QObject* parent)
    : WindowOptions(AppSettings::shared(), &Permissions::trusted, parent) {}

WindowOptions::WindowOptions(AppSettings& settings, std::function<bool()> trust, QObject* parent)
    : QObject(parent), m_settings(settings), m_trust(std::move(trust)) {
  m_tick.setInterval(kTrustPollMs);
  connect(&m_tick, &QTimer::timeout, this, &WindowOptions::readTrust);
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &WindowOptions::textsChanged);
  readTrust();
}

WindowOptions::~WindowOptions() {
  // Without this, closing the options in the middle of a recording would leave the hotkeys empty.
  if (m_recording) SnapHotkeys::shared().set(m_settings.activeShortcuts());
}

void WindowOptions::readTrust() {
  // A missing trust function counts as not trusted. Once trust is seen the timer stops, and
  // trustedChanged() is emitted only when the value differs.
  const bool trusted = m_trust && m_trust();
  if (trusted) m_tick.stop();
  else if (!m_tick.isActive()) m_tick.start();
  if (trusted == m_trusted) return;
  m_trusted = trusted;
  emit trustedChanged();
}

QVariantList WindowOptions::groups() const {
  QVariantList out;
  for (const QList<SnapLayout>& group : snapLayout::groups()) {
    QVariantList rows;
    for (SnapLayout l : group)
      rows << QVariantMap{{QStringLiteral("id"), enumName::rawValue(l)},
                          {QStringLiteral("title"), L(snapLayout::titleKey(l))}};
    out << QVariant(rows);
  }
  return out;
}

QVariantMap WindowOptions::shortcut(const QString& layout) const {
  const auto l = enumName::fromRaw<SnapLayout>(layout);
  if (!l) return {};
  // A layout without a stored shortcut falls back to its default.
  const Shortcut s = m_settings.snapShortcuts().value(layout, snapLayout::defaultShortcut(*l));
  return {{QStringLiteral("key"), s.key}, {QStringLiteral("modifiers"), s.modifiers}};
}

void WindowOptions::save(const QString& layout, quint32 key, quint32 modifiers) {
  m_settings.setShortcut(layout, key, modifiers);
}

void WindowOptions::recording(bool on) {
  m_recording = on;
  if (on) SnapHotkeys::shared().set({});
  else SnapHotkeys::shared().set(m_settings.activeShortcuts());
}

// An empty map is enough, because shortcut() then finds no stored entry and returns the defaults.
void WindowOptions::restoreDefaults() { m_settings.setSnapShortcuts({}); }

}  // namespace pebra
