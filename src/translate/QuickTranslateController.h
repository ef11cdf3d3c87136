#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/CopyKeys.h"

namespace pebra {

class QuickTranslatePopup;
class WorkItem;
class WorkQueue;

namespace platform {
class BoundsRequest;
class SelectionBounds;
}  // namespace platform

// Quick translate: the copy command (Control+C, other modifiers allowed)
// pressed twice within 0.6 s in any application shows the copied text and
// its translation in the popup, just below the selection (or below the
// pointer when the selection's place is not known within 0.3 s); Escape or
// a click outside the popup hides it. Works only where the session lets the
// program watch the keyboard (X11). Main thread only.
class QuickTranslateController : public QObject {
  Q_OBJECT

 public:
  static constexpr double kPairWindow = 0.6;
  static constexpr double kFireDelay = 0.08;
  static constexpr double kRetryEvery = 1.0;
  static constexpr double kBoundsBudget = 0.3;
  static constexpr qreal kBelowSelection = 6;
  static constexpr qreal kBelowPointer = 10;

  // What a test replaces; the defaults are the process's own.
  struct Environment {
    WorkQueue* queue = nullptr;                     // the event loop's timers when none
    std::function<double()> now;                    // seconds on a monotonic clock; a steady clock when none
    platform::CopyKeys* keys = nullptr;             // XInput when none (not owned)
    platform::SelectionBounds* bounds = nullptr;    // AT-SPI when none (not owned)
    std::function<QString()> clipboardText;         // the clipboard's plain text when none
  };

  QuickTranslateController();
  explicit QuickTranslateController(Environment env);
  ~QuickTranslateController() override;

  // The target language of each popup; until replaced, the code stored
  // under "translate.target" when there is one, else "vi".
  std::function<QString()> targetCode;

  // Creates the popup and starts watching the keys, retrying every second
  // while that fails; without trust nothing at all.
  void start();

  QuickTranslatePopup* popup() const;
  bool shown() const { return m_shown; }
  bool watching() const { return m_keys && m_keys->started(); }
  bool retrying() const { return bool(m_retry); }

  // What the popup shows of the clipboard's text: the text trimmed of
  // white space and line breaks; none when nothing is left.
  static std::optional<QString> copiedText(const QString& clipboard);

  // Where the popup goes for a selection's rectangle (or none), in Qt's
  // global coordinates.
  static QPointF anchorTopLeft(const std::optional<QRectF>& selection, QPointF pointer);

 private:
  void setupTap();
  void armRetry();
  void keyPressed(platform::CopyKeys::Key key, bool control);
  void fire();
  void present();
  void show(const QString& text, const QString& target, const std::optional<QRectF>& selection);
  void hide();
  void dismissIfOutside();
  double now() const;

  Environment m_env;
  WorkQueue& m_queue;
  std::unique_ptr<platform::CopyKeys> m_ownKeys;
  std::unique_ptr<platform::SelectionBounds> m_ownBounds;
  platform::CopyKeys* m_keys = nullptr;
  platform::SelectionBounds* m_bounds = nullptr;
  QPointer<QuickTranslatePopup> m_popup;
  std::optional<double> m_lastCmdC;
  bool m_shown = false;
  bool m_started = false;
  std::unique_ptr<WorkItem> m_retry;
  std::unique_ptr<WorkItem> m_fire;
  std::unique_ptr<platform::BoundsRequest> m_finding;
  std::unique_ptr<WorkItem> m_findBudget;
};

}  // namespace pebra
