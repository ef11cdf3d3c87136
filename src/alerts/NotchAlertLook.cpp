/*
 * Looks up the answer buttons' texts; the kind forms part of the key, as in "remind.water.done".
 */
#include "alerts/NotchAlertLook.h"

#include "core/Format.h"
#include "core/Localization.h"

namespace pebra {

QString NotchAlertLook::doneTitle(const QString& kindRaw) {
  return L(QStringLiteral("remind.") + kindRaw + QStringLiteral(".done"));
}

QString NotchAlertLook::laterTitle() { return format(L(QStringLiteral("remind.later")), {10}); }

}  // namespace pebra
