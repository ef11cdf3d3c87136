#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>
#include <variant>

#include "home/HomeWidget.h"
#include "notch/panel/PanelParts.h"
#include "notch/strips/NotchButton.h"

namespace pebra {

class AppSettings;
class SettingsNav;

// The Layout tab's drag-and-drop editor: the widgets of the home board, the
// three button zones and the parts of the other pages, rearranged by
// dragging and clicking in a miniature of the open panel. It keeps only view
// state (what is dragged, where the pointer is, the measured frames, the
// selected slot, the hovered element); every drop, click and menu choice is
// written to the settings at once, and the notch follows those settings.
//
// Frames and the pointer are in the editor's "layout" space, in displayed
// (scaled) points. Main thread only.
class LayoutEditor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("settings/AppSettings.h")
  Q_MOC_INCLUDE("settings/SettingsNav.h")

  // Inputs.
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  // The page being edited lives in the navigation state.
  Q_PROPERTY(pebra::SettingsNav* nav READ nav WRITE setNav NOTIFY navChanged)
  Q_PROPERTY(QString panel READ panel WRITE setPanel NOTIFY pageChanged)
  // Set from the "layout" space's collected frames.
  Q_PROPERTY(QVariantMap frames READ framesMap WRITE setFramesMap NOTIFY framesChanged)

  // The page: its sizes, title, palettes and help line.
  Q_PROPERTY(double bar READ bar CONSTANT)
  Q_PROPERTY(QSizeF board READ board NOTIFY pageChanged)
  Q_PROPERTY(double outlineHeight READ outlineHeight NOTIFY pageChanged)
  Q_PROPERTY(double containerHeight READ containerHeight NOTIFY pageChanged)
  Q_PROPERTY(QString title READ title NOTIFY pageChanged)
  Q_PROPERTY(bool isHome READ isHome NOTIFY pageChanged)
  Q_PROPERTY(int rows READ rows NOTIFY pageChanged)
  Q_PROPERTY(QString help READ help NOTIFY pageChanged)
  Q_PROPERTY(bool showsPartPalette READ showsPartPalette NOTIFY pageChanged)
  // The page view's identity: the page id, plus the start filter on "tasks".
  Q_PROPERTY(QString pageIdentity READ pageIdentity NOTIFY pageChanged)
  // [{kind, icon, title}]: the offered kinds without the empty one.
  Q_PROPERTY(QVariantList widgetPalette READ widgetPalette CONSTANT)
  // [{index, symbol, title}]: the button catalogue.
  Q_PROPERTY(QVariantList buttonPalette READ buttonPalette CONSTANT)
  // [{id, icon, title, required}]: the page's movable parts.
  Q_PROPERTY(QVariantList partPalette READ partPalette NOTIFY pageChanged)

  // What the settings hold now.
  // [{index, kind, icon, title, empty, key}] of the shown slots.
  Q_PROPERTY(QVariantList slots READ slotList NOTIFY contentChanged)
  // Each zone's buttons, {header: [...], right: [...], bottom: [...]}, each
  // {id, key, symbol, title, label, selected, action}.
  Q_PROPERTY(QVariantMap zones READ zoneMap NOTIFY contentChanged)
  Q_PROPERTY(double barWidth READ barWidth NOTIFY contentChanged)
  Q_PROPERTY(QStringList order READ order NOTIFY contentChanged)
  // Raw values of the kinds standing in shown slots; palette indices whose
  // action stands in a strip; ids of the parts that may be hidden.
  Q_PROPERTY(QStringList usedWidgets READ usedWidgets NOTIFY contentChanged)
  Q_PROPERTY(QList<int> usedButtons READ usedButtons NOTIFY contentChanged)
  Q_PROPERTY(QStringList hideable READ hideable NOTIFY contentChanged)
  // Part id -> its handle's rectangle in the miniature container.
  Q_PROPERTY(QVariantMap handles READ handles NOTIFY handlesChanged)

  // The drag and the pointer.
  Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
  Q_PROPERTY(QPointF point READ point NOTIFY dragChanged)
  Q_PROPERTY(QString dragged READ dragged NOTIFY dragChanged)
  // A button is being dragged.
  Q_PROPERTY(bool dropping READ dropping NOTIFY dragChanged)
  Q_PROPERTY(QString fullZone READ fullZoneName NOTIFY dragChanged)
  // The target zone's insertion line, {zone: position}, empty when none.
  Q_PROPERTY(QVariantMap lines READ lines NOTIFY dragChanged)
  // The lit slot (-1 none) and the lit part ("" none).
  Q_PROPERTY(int litSlot READ litSlot NOTIFY dragChanged)
  Q_PROPERTY(QString litPart READ litPart NOTIFY dragChanged)
  // {kind: "widget", widget, icon, title} or {kind: "tag", symbol, text};
  // empty while nothing is dragged.
  Q_PROPERTY(QVariantMap ghost READ ghost NOTIFY dragChanged)
  Q_PROPERTY(int selected READ selectedIndex NOTIFY selectionChanged)
  Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)

 public:
  enum class Zone { header, right, bottom };
  static constexpr Zone kZones[] = {Zone::header, Zone::right, Zone::bottom};

  struct WidgetItem {
    HomeWidget kind;
    std::optional<int> from;  // the slot; none from the palette
  };
  struct ButtonItem {
    NotchButton button;
    std::optional<Zone> from;  // none from the palette
  };
  struct PartItem {
    PanelPart part;
  };
  using Item = std::variant<WidgetItem, ButtonItem, PartItem>;

  struct Target {
    enum class Kind { slot, zone, part };
    Kind kind = Kind::slot;
    Zone zone = Zone::header;   // for zone
    std::optional<int> index;   // slot, insertion index; none for a part: on the page, on no part
    bool operator==(const Target&) const = default;
  };

  using Frames = QMap<QString, QRectF>;

  static constexpr double kBar = 32;
  static constexpr double kScale = 0.7;
  static constexpr double kZoneMarginX = 14, kZoneMarginY = 12;
  static constexpr double kPartMarginX = 5, kPartMarginY = 3;

  explicit LayoutEditor(QObject* parent = nullptr);
  LayoutEditor(AppSettings& settings, SettingsNav& nav, QObject* parent = nullptr);

  AppSettings* settings() const { return m_settings; }
  void setSettings(AppSettings* settings);
  SettingsNav* nav() const { return m_nav; }
  void setNav(SettingsNav* nav);
  QString panel() const;
  void setPanel(const QString& panel);

  // --- Zones.
  static QString zoneName(Zone zone);
  static std::optional<Zone> zoneFrom(const QString& name);
  static int maxButtons(Zone zone);  // 6, 5, 9
  NotchStrip buttons(Zone zone) const;

  // --- View state.
  const std::optional<Item>& item() const { return m_item; }
  void setItem(const std::optional<Item>& item);
  QPointF point() const { return m_point; }
  void setPoint(QPointF point);
  const Frames& frames() const { return m_frames; }
  void setFrames(const Frames& frames);
  QVariantMap framesMap() const;
  void setFramesMap(const QVariantMap& frames);
  std::optional<int> selected() const { return m_selected; }
  int selectedIndex() const { return m_selected.value_or(-1); }
  QString hovered() const { return m_hovered; }

  // --- Derived.
  double bar() const { return kBar; }
  QSizeF board() const;
  double outlineHeight() const { return board().height() + kBar; }
  double containerHeight() const { return kScale * outlineHeight() + 22; }
  double barWidth() const;
  QString title() const;
  bool isHome() const { return panel() == QLatin1String("home"); }
  int rows() const;
  QString help() const;
  bool showsPartPalette() const;
  QString pageIdentity() const;
  QList<PanelPart> movable() const;
  QList<HomeWidget> shown() const;
  QStringList order() const;  // the restored part order of the page
  QString dragged() const;
  bool dragging() const { return m_item.has_value(); }
  bool dropping() const { return m_item && std::holds_alternative<ButtonItem>(*m_item); }

  // Recomputed on every redraw of a drag; they allocate nothing.
  std::optional<Zone> overZone() const;
  std::optional<Zone> fullZone() const;
  std::optional<Target> target() const;
  std::optional<double> insertion(Zone zone) const;

  // --- Actions.
  // A drag's change: the carried item (see carried()) and the pointer. The
  // item is taken at the first change of a drag.
  Q_INVOKABLE void drag(const QVariantMap& carried, QPointF at);
  // A drag's end: the drop at `at`, then nothing dragged and no selection.
  Q_INVOKABLE void end(QPointF at);
  // Applies the drag to the settings, with the target at `point`.
  void drop();
  // A palette widget clicked.
  void tapped(HomeWidget kind);
  Q_INVOKABLE void tapped(const QString& kind);
  // A slot clicked.
  Q_INVOKABLE void slotClicked(int index);
  // A button clicked, by its action's JSON form.
  void show(const NotchAction& action);
  Q_INVOKABLE void show(const QVariantMap& action);
  // A palette part clicked, or Hide on a part.
  Q_INVOKABLE void toggle(const QString& part);
  Q_INVOKABLE void hover(const QString& key, bool inside);
  // The context menus' Remove entries.
  Q_INVOKABLE void removeWidget(int slot);
  Q_INVOKABLE void removeButton(const QString& zone, const QString& id);

  // The item a drag carries: {widget, from} (from -1 for the palette),
  // {zone, button} (a button id of that zone's strip), {palette} (an index
  // into the catalogue: a new button), {part}. None when it names nothing.
  std::optional<Item> carried(const QVariantMap& carried) const;

  // The fixed English words under the bottom tabs; the page title for a
  // page.
  static QString bottomLabel(const NotchAction& action);
  // A button's title: the page title for openView, else the action's label.
  static QString buttonTitle(const NotchAction& action);
  // The bottom bar's width for n buttons, at least three wide.
  static double barWidth(int buttons);

  QVariantList widgetPalette() const;
  QVariantList buttonPalette() const;
  QVariantList partPalette() const;
  QVariantList slotList() const;
  QVariantMap zoneMap() const;
  QStringList usedWidgets() const;
  QList<int> usedButtons() const;
  QStringList hideable() const;
  QVariantMap handles() const;
  QString fullZoneName() const;
  QVariantMap lines() const;
  int litSlot() const;
  QString litPart() const;
  QVariantMap ghost() const;

 signals:
  void settingsChanged();
  void navChanged();
  void pageChanged();
  void contentChanged();
  void framesChanged();
  void handlesChanged();
  void dragChanged();
  void selectionChanged();
  void hoveredChanged();

 private:
  void connectSettings();
  void setSelected(std::optional<int> index);
  void writeStrip(Zone zone, const NotchStrip& strip);
  void writeParts(const QStringList& order);
  void writeWidgets(const QList<HomeWidget>& list);
  static NotchStrip without(const NotchStrip& strip, const QString& id);
  const QRectF* frame(const QString& key) const;
  // The dragged button finds no room in the zone.
  bool isFull(Zone zone) const;

  // What the searches read, taken from the settings once per change.
  struct Cache {
    bool valid = false;
    std::array<NotchStrip, 3> strips;
    std::array<QStringList, 3> buttonKeys;  // "button" + id, in strip order
    QStringList order;                      // the restored part order
    QStringList partKeys;                   // "part" + id, in that order
  };
  const Cache& cache() const;

  QPointer<AppSettings> m_settings;
  QPointer<SettingsNav> m_nav;
  QList<QMetaObject::Connection> m_settingsLinks;
  QMetaObject::Connection m_navLink;
  std::optional<Item> m_item;
  QPointF m_point;
  Frames m_frames;
  std::optional<int> m_selected;
  QString m_hovered;
  mutable Cache m_cache;
};

}  // namespace pebra
