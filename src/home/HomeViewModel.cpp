/*
 * Builds the slot menus of the home board as lists of maps and carries out the entry that was
 * picked. The two halves meet only in the id text: choices() writes "prefix.argument" and choose()
 * splits it again, so a new kind of entry needs both. Nothing is kept here between calls; the
 * board, the media style and the row count are read from AppSettings and written back to it. Panel
 * actions go to the controller that is passed in.
 */
#include "home/HomeViewModel.h"

#include "core/EnumNames.h"
#include "core/Localization.h"
#include "media/MediaStyle.h"
#include "notch/NotchController.h"
#include "notch/strips/ActionRunner.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {

QVariantMap entry(const QString& kind, const QString& id, const QString& title) {
  return {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

QVariantMap divider() { return entry(QStringLiteral("divider"), {}, {}); }

QVariantMap button(const QString& id, const QString& title, bool checked = false) {
  QVariantMap e = entry(QStringLiteral("button"), id, title);
  e.insert(QStringLiteral("checked"), checked);
  return e;
}

QVariantMap picker(const QString& id, const QString& title, const QVariantList& options) {
  QVariantMap e = entry(QStringLiteral("submenu"), id, title);
  e.insert(QStringLiteral("entries"), options);
  return e;
}

}  // namespace

QString HomeViewModel::headerPage(HomeWidget kind) {
  using W = HomeWidget;
  switch (kind) {
    case W::media:
    case W::pomodoro:
    case W::tasks:
    case W::notes:
    case W::screentime:
    case W::bluetooth:
    case W::clipboard:
    case W::photos: return enumName::rawValue(kind);
    // Two kinds share one page, so the page name can't be taken from the kind's raw value here.
    case W::system:
    case W::network: return QStringLiteral("stats");
    default: return {};
  }
}

QVariantMap HomeViewModel::header(const QString& kind) {
  // A text that names no kind counts as an empty slot: it gets the icon of none and an empty page,
  // so the header is no link.
  const HomeWidget k = enumName::fromRaw<HomeWidget>(kind).value_or(HomeWidget::none);
  return {{QStringLiteral("icon"), homeWidget::icon(k)},
          {QStringLiteral("title"), L(homeWidget::titleKey(k))},
          {QStringLiteral("page"), headerPage(k)}};
}

QVariantList HomeViewModel::choices(AppSettings* settings, int index) {
  QVariantList out;
  if (!settings) return out;
  const QList<HomeWidget> board = settings->homeWidgets();
  // An index outside the board reads as an empty slot. The menu is still built, without the style
  // picker and with the empty choice disabled.
  const HomeWidget current = index >= 0 && index < board.size() ? board[index] : HomeWidget::none;

  if (current == HomeWidget::media) {
    QVariantList styles;
    for (MediaStyle s : enumName::allCases<MediaStyle>())
      styles << button(QStringLiteral("style.") + enumName::rawValue(s),
                       L(QStringLiteral("mediaStyle.") + enumName::rawValue(s)), s == settings->mediaWidgetStyle());
    out << picker(QStringLiteral("style"), L(QStringLiteral("mediaStyle.title")), styles) << divider();
  }

  out << entry(QStringLiteral("section"), {}, L(QStringLiteral("home.slot.change")));
  for (HomeWidget k : homeWidget::offered()) {
    QVariantMap e = button(QStringLiteral("place.") + enumName::rawValue(k), L(homeWidget::titleKey(k)));
    // The table's icon for none is "plus", which invites filling a slot; in the menu the same kind
    // clears one, hence "minus".
    e.insert(QStringLiteral("icon"), k == HomeWidget::none ? QStringLiteral("minus") : homeWidget::icon(k));
    e.insert(QStringLiteral("enabled"), k != current);
    out << e;
  }
  out << divider();

  QVariantList rows;
  for (int n = 1; n <= 3; ++n)
    rows << button(QStringLiteral("rows.") + QString::number(n), QString::number(n), n == settings->homeRows());
  out << picker(QStringLiteral("rows"), L(QStringLiteral("settings.home.rows")), rows);
  out << button(QStringLiteral("settings"), L(QStringLiteral("menu.settings")));
  return out;
}

void HomeViewModel::choose(AppSettings* settings, int index, const QString& id) {
  if (!settings) return;
  // Everything after the first dot: "rows.2" gives "2", while "settings" has no dot and gives an
  // empty text.
  const QString arg = id.section(QLatin1Char('.'), 1);
  if (id.startsWith(QLatin1String("place."))) {
    // A raw value that names no kind leaves the settings untouched.
    if (const auto k = enumName::fromRaw<HomeWidget>(arg))
      settings->setHomeWidgets(homeWidget::placing(*k, index, settings->homeWidgets()));
  } else if (id.startsWith(QLatin1String("style."))) {
    if (const auto s = enumName::fromRaw<MediaStyle>(arg)) settings->setMediaWidgetStyle(*s);
  } else if (id.startsWith(QLatin1String("rows."))) {
    bool ok = false;
    const int n = arg.toInt(&ok);
    // Keeps to the 1 to 3 that the menu offers, since the id is free text from QML: "rows.7" and
    // "rows.x" both change nothing.
    if (ok && n >= 1 && n <= 3) settings->setHomeRows(n);
  } else if (id == QLatin1String("settings")) {
    ActionRunner::openSettings(*settings, QStringLiteral("home"));
  }
}

void HomeViewModel::open(NotchController* controller, const QString& page) {
  if (controller) ActionRunner::run(NotchAction::openView(page), *controller);
}

void HomeViewModel::launched(NotchController* controller) {
  if (controller) controller->close();
}

void HomeViewModel::lockKeyboard(NotchController* controller) {
  if (controller) ActionRunner::run(NotchAction::make(NotchAction::Kind::lockKeyboard), *controller);
}

}  // namespace pebra
