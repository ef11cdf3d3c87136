/*
 * Drives one onboarding window: the current step decides the footer, the primary button and
 * whether permissions are polled. Each step change goes through setStep(), which adjusts the timer
 * before telling QML. The rows are not stored but rebuilt from the permissions, the tour and the
 * current language when read, so the constructor's connections only forward change signals. The
 * menu-bar switch likewise reflects the settings, while the login state is a copy read again after
 * each attempt to change it.
 */
#include "settings/WelcomeView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantMap>

#include "core/Format.h"
#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "core/LoginItem.h"
#include "core/Permissions.h"
#include "core/WorkQueue.h"
#include "notch/strips/NotchButton.h"
#include "settings/AppSettings.h"
#include "settings/GeneralOptions.h"
#include "settings/PreviewSources.h"
#include "settings/SettingsForm.h"

namespace pebra {

namespace {


// The explanation's key is the title's key plus ".why", so each row needs both strings:
// "welcome.tour.open" goes with "welcome.tour.open.why".
QVariantMap row(const QString& titleKey, const QString& icon) {
  return {{QStringLiteral("icon"), icon},
          {QStringLiteral("title"), L(titleKey)},
          {QStringLiteral("why"), L(titleKey + QStringLiteral(".why"))}};
}

QString permissionIcon(Permissions::Kind kind) {
  switch (kind) {
    case Permissions::Kind::accessibility: return QStringLiteral("hand.raised");
    case Permissions::Kind::notifications: return QStringLiteral("bell");
    case Permissions::Kind::calendar: return QStringLiteral("calendar");
    case Permissions::Kind::bluetooth: return QStringLiteral("wave.3.right");
  }
  return {};
}

}  // namespace

// Null pointers in the environment fall back to the shared objects. Those are held by reference,
// so replacements must outlive the view.
WelcomeView::WelcomeView(AppSettings& settings, std::optional<PanelSources> sources, WelcomeStep step,
                         std::function<void()> done, Environment env, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_sources(std::move(sources)),
      m_step(step),
      m_done(std::move(done)),
      m_permissions(env.permissions ? *env.permissions : Permissions::shared()),
      m_tour(env.tour ? *env.tour : WelcomeTour::shared()),
      m_queue(env.queue ? *env.queue : WorkQueue::main()),
      m_login(LoginItem::enabled()),
      m_preview(std::make_unique<PreviewSources>(m_sources)) {
  // The executable's path is made canonical because the folders are too; a path through a symbolic
  // link would not match their prefixes.
  m_misplaced = env.misplaced ? *env.misplaced
                              : misplaced(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(),
                                          misplacedFolders());
  // The rows contain localized titles, so a language change has to announce them as well as the
  // plain texts.
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    emit textsChanged();
    emit permissionsChanged();
    emit tourChanged();
  });
  connect(&m_permissions, &Permissions::statesChanged, this, &WelcomeView::permissionsChanged);
  connect(&m_tour, &WelcomeTour::doneChanged, this, &WelcomeView::tourChanged);
  connect(&m_settings, &AppSettings::menuBarReadingsChanged, this, &WelcomeView::menuBarChanged);
  // The window may be opened directly on the permissions step, where setStep() has not run to
  // start the timer.
  arm();
}

WelcomeView::~WelcomeView() = default;

QString WelcomeView::primaryTitle() const {
  return L(lastStep() ? QStringLiteral("welcome.start") : QStringLiteral("welcome.next"));
}

QVariantList WelcomeView::dots() const {
  QVariantList out;
  // The current step's dot is the brighter one: on basics the list is 0.18, 0.75, 0.18, 0.18.
  for (WelcomeStep s : welcomeStep::all()) out << (s == m_step ? 0.75 : 0.18);
  return out;
}

QVariantList WelcomeView::permissionRows() const {
  QVariantList out;
  for (Permissions::Kind kind : enumName::allCases<Permissions::Kind>()) {
    const QString raw = enumName::rawValue(kind);
    QVariantMap r = row(QStringLiteral("welcome.") + raw, permissionIcon(kind));
    r.insert(QStringLiteral("kind"), raw);
    QString control = QStringLiteral("allow");
    // A state that is not known yet counts as not asked, so the row keeps the "allow" control set
    // above.
    switch (m_permissions.state(kind).value_or(Permissions::State::notAsked)) {
      case Permissions::State::granted: control = QStringLiteral("granted"); break;
      case Permissions::State::denied:
        // Where the desktop has no settings page for it, a note instead of
        // a button that would open nothing.
        control = Permissions::settingsAddress(kind).isValid() ? QStringLiteral("openSettings")
                                                               : QStringLiteral("unavailable");
        break;
      case Permissions::State::notAsked: break;
    }
    r.insert(QStringLiteral("control"), control);
    out << r;
  }
  return out;
}

QVariantList WelcomeView::tourRows() const {
  QVariantList out;
  for (WelcomeTour::Gesture g : enumName::allCases<WelcomeTour::Gesture>()) {
    const QString raw = enumName::rawValue(g);
    QVariantMap r = row(QStringLiteral("welcome.tour.") + raw, WelcomeTour::icon(g));
    r.insert(QStringLiteral("gesture"), raw);
    r.insert(QStringLiteral("done"), m_tour.done().contains(g));
    out << r;
  }
  return out;
}

bool WelcomeView::menuBarOn() const { return !m_settings.menuBarReadings().isEmpty(); }

void WelcomeView::appeared() { m_permissions.refresh(); }

// The timer is adjusted before stepChanged because `ticking` is notified by that signal and would
// otherwise be read with its old value. textsChanged follows since primaryTitle depends on the
// step but has its own signal.
void WelcomeView::setStep(WelcomeStep step) {
  if (step == m_step) return;
  m_step = step;
  arm();
  emit stepChanged();
  emit textsChanged();
}

void WelcomeView::arm() {
  // The permissions page reads the states again every second; the other
  // pages keep no timer.
  if (m_step != WelcomeStep::permissions) {
    m_tick.reset();
    return;
  }
  // Each firing refreshes the states and calls arm() again, so the polling continues only while
  // the permissions step is shown. The first firing comes after a full interval; appeared() covers
  // the reading before it.
  m_tick = m_queue.after(kTick, [this] {
    m_permissions.refresh();
    arm();
  });
}

void WelcomeView::back() {
  // hasBack() is false on hello, which keeps the number from falling below 0.
  if (hasBack()) setStep(WelcomeStep(int(m_step) - 1));
}

// The lastStep() test keeps the increment within the enum: permissions, 2, moves to tour, 3, and
// from there the callback runs instead, if one was given.
void WelcomeView::primary() {
  if (!lastStep()) {
    setStep(WelcomeStep(int(m_step) + 1));
    return;
  }
  if (m_done) m_done();
}

// The switch has no flag of its own: it is on while the settings hold any reading. No signal is
// emitted here, as the settings' own change signal is forwarded. If it was never switched off in
// this window, switching on writes cpu, memory and temp.
void WelcomeView::setMenuBar(bool on) {
  if (on) {
    m_settings.setMenuBarReadings(m_readings);
    return;
  }
  // The current choice must be saved before it is cleared, so that switching on again can restore
  // it.
  m_readings = m_settings.menuBarReadings();
  m_settings.setMenuBarReadings({});
}

void WelcomeView::setLogin(bool on) {
  try {
    LoginItem::set(on);
  } catch (const LoginItemError&) {
    // The switch shows the real state below; no message here.
  }
  // The state is read back instead of taken from `on`, and announced even after a failure, so the
  // switch can return to what is really in effect.
  m_login = LoginItem::enabled();
  emit loginChanged();
}

void WelcomeView::ask(const QString& kind) { m_permissions.ask(kind); }

void WelcomeView::openSettings(const QString& kind) { m_permissions.openSettings(kind); }

QVariantList WelcomeView::reminderOptions() {
  QVariantList out{SettingsForm::option(L(QStringLiteral("remind.off")), 0)};
  for (int m : {30, 45, 60, 90, 120}) out << SettingsForm::option(format(L(QStringLiteral("remind.every")), {m}), m);
  return out;
}

QVariantList WelcomeView::startPageOptions() { return SettingsForm::pageOptions(); }

QVariantList WelcomeView::sideOptions() { return GeneralOptions::sideOptions(); }

QVariantList WelcomeView::languageOptions() { return GeneralOptions::languageOptions(); }

bool WelcomeView::misplaced(const QString& path, const QStringList& folders) {
  if (path.isEmpty()) return false;
  for (QString folder : folders) {
    if (folder.isEmpty()) continue;
    // The closing slash limits the match to whole folder names: "/tmp" becomes "/tmp/", which
    // matches "/tmp/app" but not "/tmpfiles/app".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (path.startsWith(folder)) return true;
  }
  return false;
}

QStringList WelcomeView::misplacedFolders() {
  QStringList candidates{QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), QDir::tempPath(),
                         QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/media"),
                         QStringLiteral("/run/media")};
  // A download folder set to the home folder (or the root) would make every
  // program of the user's misplaced: it is left out then.
  const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
  QStringList out;
  for (const QString& c : candidates) {
    if (c.isEmpty()) continue;
    const QString canonical = QFileInfo(c).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, such as an absent mount
    // point; the cleaned path then stands in, so the folder still counts if it appears later.
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(c) : canonical;
    // Duplicates are common here, since the system's temporary folder is often "/tmp" itself.
    if (folder == QLatin1String("/") || folder == home || out.contains(folder)) continue;
    out << folder;
  }
  return out;
}

}  // namespace pebra
