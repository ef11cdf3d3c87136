#pragma once

#include <QHashFunctions>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/EnumNames.h"
#include "monitor/Reading.h"

namespace pebra {

// What the closed notch shows on one side of the camera housing, in the order
// the settings pickers list them.
enum class SideItem { date, clock, lunar, event, weather, battery, cpu, gpu, memory, temp, network, water, none };

// The case names: "date", "clock", ..., "none".
EnumNameList enumNames(SideItem);

inline size_t qHash(SideItem s, size_t seed = 0) noexcept { return ::qHash(int(s), seed); }

namespace sideItem {
// The localised title.
QString title(SideItem item);
// The text key of the title.
QString titleKey(SideItem item);
// The monitor reading the item shows, if any (battery has one but is drawn
// from the power state, not sampled).
std::optional<Reading> reading(SideItem item);
// The readings the system monitor must sample for these items, in order;
// only cpu, gpu, memory, temp and network add one. Duplicates stay.
QList<Reading> sampled(const QList<SideItem>& items);
}  // namespace sideItem

// The side item kinds for QML: raw values in picker order and their titles.
class SideItems : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList rawValues READ rawValues CONSTANT)

 public:
  explicit SideItems(QObject* parent = nullptr) : QObject(parent) {}

  QStringList rawValues() const;
  // The title of a raw value; empty for a text that names no kind.
  Q_INVOKABLE QString title(const QString& rawValue) const;
};

}  // namespace pebra
