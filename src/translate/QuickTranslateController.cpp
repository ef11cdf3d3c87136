/*
 * Turns two quick copy presses into a popup with the translation. keyPressed() recognises the
 * pair, fire() waits briefly, present() reads the clipboard and looks for the selection, and
 * show() places the popup and begins watching clicks. The waits run on one work queue, and their
 * items are kept in members. Callbacks hold a guarded pointer, as they may come after the
 * controller is gone.
 */
#include "translate/QuickTranslateController.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/Moments.h"
#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "platform/AtspiSelectionBounds.h"
#include "translate/QuickTranslatePopup.h"

namespace pebra {

namespace {

QString storedTarget() {
  const QString code = UserDefaults::standard().stringValue(QStringLiteral("translate.target"));
  return code.isEmpty() ? QStringLiteral("vi") : code;
}

}  // namespace

QuickTranslateController::QuickTranslateController() : QuickTranslateController(Environment{}) {}

QuickTranslateController::QuickTranslateController(Environment env)
    : targetCode(storedTarget), m_env(std::move(env)), m_queue(m_env.queue ? *m_env.queue : WorkQueue::main()) {
  m_keys = m_env.keys;
  // Only key and bounds sources made here are owned; those handed in through the environment must
  // outlive their use.
  if (!m_keys) {
    m_ownKeys = std::make_unique<platform::XInputCopyKeys>();
    m_keys = m_ownKeys.get();
  }
  connect(m_keys, &platform::CopyKeys::keyPressed, this, &QuickTranslateController::keyPressed);
  connect(m_keys, &platform::CopyKeys::clicked, this, [this] {
    if (m_shown) dismissIfOutside();
  });
}

QuickTranslateController::~QuickTranslateController() {
  m_finding.reset();
  if (m_popup) delete m_popup.data();
}

QuickTranslatePopup* QuickTranslateController::popup() const { return m_popup.data(); }

double QuickTranslateController::now() const { return m_env.now ? m_env.now() : steadySeconds(); }

void QuickTranslateController::start() {
  // Without trust m_started stays false, so a later call can still succeed.
  if (m_started || !m_keys->trusted()) return;
  m_started = true;
  m_popup = new QuickTranslatePopup;
  setupTap();
  if (!m_keys->started()) armRetry();
}

void QuickTranslateController::setupTap() {
  if (m_keys->started() || !m_keys->trusted()) return;
  m_keys->start();
}

// Each attempt arms the next until the keys are being watched; then the item is dropped and
// retrying() turns false.
void QuickTranslateController::armRetry() {
  QPointer<QuickTranslateController> self(this);
  m_retry = m_queue.after(kRetryEvery, [self] {
    if (!self) return;
    if (!self->m_keys->started() && self->m_keys->trusted()) self->setupTap();
    if (self->m_keys->started())
      self->m_retry.reset();
    else
      self->armRetry();
  });
}

void QuickTranslateController::keyPressed(platform::CopyKeys::Key key, bool control) {
  if (key == platform::CopyKeys::Key::c) {
    if (!control) return;
    const double t = now();
    // Presses at 10.0 and 10.5 s make a pair, and the time is cleared so that a third press starts
    // afresh. At 10.0 and 10.7 s they do not, but the second can pair with one at 11.1 s.
    if (m_lastCmdC && t - *m_lastCmdC < kPairWindow) {
      m_lastCmdC.reset();
      fire();
    } else {
      m_lastCmdC = t;
    }
    return;
  }
  // Reached by reported keys other than C; a C press, with or without Control, leaves the popup
  // open.
  if (m_shown) hide();
}

void QuickTranslateController::fire() {
  QPointer<QuickTranslateController> self(this);
  // The wait gives the application time to put the second copy on the clipboard before present()
  // reads it.
  m_fire = m_queue.after(kFireDelay, [self] {
    if (self) self->present();
  });
}

void QuickTranslateController::present() {
  if (!m_popup) return;
  QString text;
  if (m_env.clipboardText) {
    text = m_env.clipboardText();
  } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    text = clipboard->text(QClipboard::Clipboard);
  }
  const std::optional<QString> copied = copiedText(text);
  if (!copied) return;
  text = *copied;
  const QString target = targetCode ? targetCode() : storedTarget();

  if (!m_bounds) {
    m_bounds = m_env.bounds;
    if (!m_bounds) {
      m_ownBounds = std::make_unique<platform::AtspiSelectionBounds>();
      m_bounds = m_ownBounds.get();
    }
  }
  // The selection's place, if it is learnt in time; else the pointer's.
  QPointer<QuickTranslateController> self(this);
  // Armed before find(), so that if the answer comes within that call, show() already has a timer
  // to drop; armed later, it would show the popup a second time.
  m_findBudget = m_queue.after(kBoundsBudget, [self, text, target] {
    if (self) self->show(text, target, std::nullopt);
  });
  m_finding = m_bounds->find([self, text, target](std::optional<QRectF> selection) {
    if (self) self->show(text, target, selection);
  });
}

// Reached from the selection's answer or from the time limit, whichever comes first; both requests
// are let go here so that the other does not follow.
void QuickTranslateController::show(const QString& text, const QString& target,
                                    const std::optional<QRectF>& selection) {
  m_finding.reset();
  m_findBudget.reset();
  if (!m_popup) return;
  m_popup->present(text, target, anchorTopLeft(selection, m_keys->pointer()));
  m_shown = true;
  m_keys->setWatchClicks(true);
}

std::optional<QString> QuickTranslateController::copiedText(const QString& clipboard) {
  QString text = clipboard.trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// A selection ending at y 200 puts the popup at 206; a pointer at y 300 puts it at 310. Without
// any screen, the selection is ignored.
QPointF QuickTranslateController::anchorTopLeft(const std::optional<QRectF>& selection, QPointF pointer) {
  if (selection && !QGuiApplication::screens().isEmpty())
    return {selection->left(), selection->bottom() + kBelowSelection};
  return {pointer.x(), pointer.y() + kBelowPointer};
}

void QuickTranslateController::hide() {
  if (m_popup) m_popup->orderOut();
  m_shown = false;
  m_keys->setWatchClicks(false);
}

// Judged by where the pointer is when the click is handled, in the same coordinates as the popup's
// frame.
void QuickTranslateController::dismissIfOutside() {
  if (!m_popup) return;
  if (!m_popup->frame().contains(m_keys->pointer())) hide();
}

}  // namespace pebra
