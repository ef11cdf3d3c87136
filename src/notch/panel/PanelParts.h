#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

class AppSettings;

// One named part of a page, as the layout editor shows it.
struct PanelPart {
  QString id;        // unique within its page; the stored form
  QString icon;      // symbol name
  QString titleKey;  // text key of the display name
  bool required = false;  // always shown, never hidden

  QString title() const;
  bool operator==(const PanelPart&) const = default;
};

// The parts each page is built from and the rules that clean, place and hide
// them. The rules are pure: they read no settings and write nothing.
class PanelParts {
 public:
  using Catalogue = QMap<QString, QList<PanelPart>>;

  PanelParts() = delete;

  // Page id -> its parts in default display order; built once.
  static const Catalogue& all();
  // The page's parts; empty for a page without a catalogue entry.
  static QList<PanelPart> parts(const QString& panel);

  // The part ids a page shows, from its stored list (none when the page has
  // no entry): known ids in stored order without repeats, then any missing
  // required part; the whole catalogue when nothing is left or nothing is
  // stored.
  static QStringList restore(const std::optional<QStringList>& stored, const QString& panel);

  // The shown list after dropping a part at a position. A shown part swaps
  // with the part at the position (unchanged for none or an index outside the
  // list); a hidden part is inserted at the position, clamped to the list,
  // or appended when none is given.
  static QStringList placing(const QString& id, std::optional<int> at, const QStringList& shown);

  // Whether the editor may hide a shown part: never the last one, and never a
  // required or unknown one.
  static bool canHide(const QString& id, const QString& panel, const QStringList& shown);

  // The restored list of a page from the settings' "panelParts" entry; the
  // stored value is cleaned this way on every read.
  static QStringList stored(const AppSettings& settings, const QString& panel);
};

// QML: the singleton "PanelParts". `stored` and `at` take
// null or undefined for none.
class PanelPartsObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PanelParts)
  QML_SINGLETON

 public:
  explicit PanelPartsObject(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE static QStringList restore(const QVariant& stored, const QString& panel);
  Q_INVOKABLE static QStringList placing(const QString& id, const QVariant& at, const QStringList& shown);
  Q_INVOKABLE static bool canHide(const QString& id, const QString& panel, const QStringList& shown) {
    return PanelParts::canHide(id, panel, shown);
  }
  // [{id, icon, titleKey, title, required}] of a page.
  Q_INVOKABLE static QVariantList catalogue(const QString& panel);
  // The restored list of a page from AppSettings::shared().
  Q_INVOKABLE static QStringList stored(const QString& panel);
};

}  // namespace pebra
