#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "notch/NotchForm.h"

namespace pebra {

// The space around a view inside the outline, in points.
struct NotchInsets {
  Q_GADGET
  Q_PROPERTY(qreal top MEMBER top CONSTANT)
  Q_PROPERTY(qreal leading MEMBER leading CONSTANT)
  Q_PROPERTY(qreal trailing MEMBER trailing CONSTANT)
  Q_PROPERTY(qreal bottom MEMBER bottom CONSTANT)

 public:
  qreal top = 0;
  qreal leading = 0;
  qreal trailing = 0;
  qreal bottom = 0;
  bool operator==(const NotchInsets&) const = default;
};

// The notch's form as its view reads it, the root view's `form`: the closed
// notch, what the notch shows, the outline's size and parameters, where the
// views sit inside it, and the spring of the latest change. The root view
// sets it; `springChanged` comes before the `changed` it animates.
class NotchFormModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The form belongs to the root view")
  // The closed notch.
  Q_PROPERTY(qreal closedWidth READ closedWidth CONSTANT)
  Q_PROPERTY(qreal closedHeight READ closedHeight CONSTANT)
  Q_PROPERTY(bool hasNotch READ hasNotch CONSTANT)
  Q_PROPERTY(qreal barProtrude READ barProtrude CONSTANT)
  Q_PROPERTY(qreal outer READ outer CONSTANT)
  Q_PROPERTY(qreal inner READ inner CONSTANT)

  Q_PROPERTY(QString content READ content NOTIFY changed)
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
  Q_PROPERTY(bool isHUD READ isHUD NOTIFY changed)
  Q_PROPERTY(bool isAlert READ isAlert NOTIFY changed)
  Q_PROPERTY(bool isAsking READ isAsking NOTIFY changed)
  Q_PROPERTY(bool isDropActions READ isDropActions NOTIFY changed)
  Q_PROPERTY(bool isSnap READ isSnap NOTIFY changed)
  Q_PROPERTY(bool isMedia READ isMedia NOTIFY changed)
  Q_PROPERTY(bool isTimerActivity READ isTimerActivity NOTIFY changed)
  Q_PROPERTY(bool isSides READ isSides NOTIFY changed)
  Q_PROPERTY(bool hasBar READ hasBar NOTIFY changed)
  Q_PROPERTY(qreal panelWidth READ panelWidth NOTIFY changed)
  Q_PROPERTY(qreal panelHeight READ panelHeight NOTIFY changed)
  Q_PROPERTY(qreal outlineHeight READ outlineHeight NOTIFY changed)
  Q_PROPERTY(qreal barWidth READ barWidth NOTIFY changed)
  Q_PROPERTY(qreal barHeight READ barHeight NOTIFY changed)
  Q_PROPERTY(qreal topRadius READ topRadius NOTIFY changed)
  Q_PROPERTY(qreal panelBottomRadius READ panelBottomRadius NOTIFY changed)
  Q_PROPERTY(qreal shadowOpacity READ shadowOpacity NOTIFY changed)
  Q_PROPERTY(qreal pomodoroSideWidth READ pomodoroSideWidth NOTIFY changed)
  Q_PROPERTY(QString activeView READ activeView NOTIFY changed)
  Q_PROPERTY(qreal openContentH READ openContentH NOTIFY changed)
  // The open page's title, in the interface language.
  Q_PROPERTY(QString viewTitle READ viewTitle NOTIFY viewTitleChanged)

  // Where the measured pages sit: drop actions and the snap page.
  Q_PROPERTY(pebra::NotchInsets dropActionsInsets READ dropActionsInsets CONSTANT)
  Q_PROPERTY(pebra::NotchInsets snapInsets READ snapInsets CONSTANT)
  // The open panel's content inside the outline; the right strip's width
  // and its gap to the header and page.
  Q_PROPERTY(pebra::NotchInsets panelInsets READ panelInsets CONSTANT)
  Q_PROPERTY(qreal rightStripWidth READ rightStripWidth CONSTANT)
  Q_PROPERTY(qreal rightStripGap READ rightStripGap CONSTANT)
  // The open panel's header row: its height, the gap below it and between
  // its title, source badge and buttons, its buttons' size and spacing; the
  // home grid's gap.
  Q_PROPERTY(qreal headerHeight READ headerHeight CONSTANT)
  Q_PROPERTY(qreal headerGap READ headerGap CONSTANT)
  Q_PROPERTY(qreal headerButtonSize READ headerButtonSize CONSTANT)
  Q_PROPERTY(qreal headerButtonSpacing READ headerButtonSpacing CONSTANT)
  Q_PROPERTY(qreal homeGap READ homeGap CONSTANT)
  // The closed-notch activities: the playing track's side areas and their
  // gap to the notch, the focus timer's paddings at the outer edges and at
  // the left.
  Q_PROPERTY(qreal mediaSideWidth READ mediaSideWidth CONSTANT)
  Q_PROPERTY(qreal mediaGap READ mediaGap CONSTANT)
  Q_PROPERTY(qreal focusEdgePad READ focusEdgePad CONSTANT)
  Q_PROPERTY(qreal focusLeftPad READ focusLeftPad CONSTANT)

  // The spring of the latest change; `animated` is false when the change
  // touched no watched value.
  Q_PROPERTY(bool animated READ animated NOTIFY springChanged)
  Q_PROPERTY(double springResponse READ springResponse NOTIFY springChanged)
  Q_PROPERTY(double springDamping READ springDamping NOTIFY springChanged)

 public:
  static constexpr NotchInsets kDropActionsInsets{10, 0, 0, 14};
  static constexpr NotchInsets kSnapInsets{18, 36, 36, 24};
  static constexpr NotchInsets kPanelInsets{10, 34, 30, 34};
  static constexpr qreal kRightStripWidth = 30;
  static constexpr qreal kRightStripGap = 12;
  static constexpr qreal kHeaderHeight = 28;
  static constexpr qreal kHeaderGap = 10;
  static constexpr qreal kHeaderButtonSize = 26;
  static constexpr qreal kHeaderButtonSpacing = 8;
  static constexpr qreal kHomeGap = 9;
  static constexpr qreal kMediaSideWidth = 50;
  static constexpr qreal kMediaGap = 8;
  static constexpr qreal kFocusEdgePad = 14;
  static constexpr qreal kFocusLeftPad = 22;

  NotchFormModel(QSizeF closedSize, bool hasNotch, qreal barProtrude, QObject* parent = nullptr);

  // The height a measured page asks for: its content's height and its
  // insets above and below; the open panel's own height for the open panel,
  // none for the other forms.
  static qreal measuredHeight(NotchContent content, qreal contentHeight, qreal panelHeight);
  // The same for the form now, given both measured pages' content heights.
  // The view reads `content` and `panelHeight` beside the call to follow them.
  Q_INVOKABLE qreal measured(qreal dropActionsContent, qreal snapContent) const;

  // Takes a new state and form; emits springChanged when the spring moved,
  // then changed, then viewTitleChanged when the page changed.
  void set(const NotchInputs& inputs, const NotchForm& form, std::optional<NotchSpring> spring);
  // The title follows the interface language.
  void retitle() { emit viewTitleChanged(); }

  const NotchInputs& inputs() const { return m_inputs; }
  const NotchForm& value() const { return m_form; }

  qreal closedWidth() const { return m_closedSize.width(); }
  qreal closedHeight() const { return m_closedSize.height(); }
  bool hasNotch() const { return m_hasNotch; }
  qreal barProtrude() const { return m_barProtrude; }
  qreal outer() const { return NotchForm::kOuter; }
  qreal inner() const { return NotchForm::kInner; }

  QString content() const { return notchContent::name(m_form.content); }
  bool isOpen() const { return m_inputs.isOpen; }
  bool isHUD() const { return m_form.isHUD; }
  bool isAlert() const { return m_form.isAlert; }
  bool isAsking() const { return m_form.isAsking; }
  bool isDropActions() const { return m_form.isDropActions; }
  bool isSnap() const { return m_form.isSnap; }
  bool isMedia() const { return m_form.isMedia; }
  bool isTimerActivity() const { return m_form.isTimerActivity; }
  bool isSides() const { return m_form.isSides; }
  bool hasBar() const { return m_form.hasBar; }
  qreal panelWidth() const { return m_form.panelWidth; }
  qreal panelHeight() const { return m_form.panelHeight; }
  qreal outlineHeight() const { return m_form.height; }
  qreal barWidth() const { return m_form.outline.barWidth; }
  qreal barHeight() const { return m_form.outline.barHeight; }
  qreal topRadius() const { return m_form.outline.topRadius; }
  qreal panelBottomRadius() const { return m_form.outline.panelBottomRadius; }
  qreal shadowOpacity() const { return m_form.shadowOpacity; }
  qreal pomodoroSideWidth() const { return m_form.pomodoroSideWidth; }
  QString activeView() const { return m_inputs.activeView; }
  qreal openContentH() const { return m_inputs.openContentH; }
  QString viewTitle() const { return NotchForm::viewTitle(m_inputs.activeView); }

  NotchInsets dropActionsInsets() const { return kDropActionsInsets; }
  NotchInsets snapInsets() const { return kSnapInsets; }
  NotchInsets panelInsets() const { return kPanelInsets; }
  qreal rightStripWidth() const { return kRightStripWidth; }
  qreal rightStripGap() const { return kRightStripGap; }
  qreal headerHeight() const { return kHeaderHeight; }
  qreal headerGap() const { return kHeaderGap; }
  qreal headerButtonSize() const { return kHeaderButtonSize; }
  qreal headerButtonSpacing() const { return kHeaderButtonSpacing; }
  qreal homeGap() const { return kHomeGap; }
  qreal mediaSideWidth() const { return kMediaSideWidth; }
  qreal mediaGap() const { return kMediaGap; }
  qreal focusEdgePad() const { return kFocusEdgePad; }
  qreal focusLeftPad() const { return kFocusLeftPad; }

  bool animated() const { return m_spring.has_value(); }
  double springResponse() const { return m_lastSpring.response; }
  double springDamping() const { return m_lastSpring.dampingFraction; }

 signals:
  void changed();
  void springChanged();
  void viewTitleChanged();

 private:
  QSizeF m_closedSize;
  bool m_hasNotch = false;
  qreal m_barProtrude = NotchForm::kBarProtrude;
  NotchInputs m_inputs;
  NotchForm m_form;
  std::optional<NotchSpring> m_spring;
  NotchSpring m_lastSpring = NotchForm::kSizeSpring;
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::NotchInsets)
