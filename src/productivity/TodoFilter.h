#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The task filters; the raw values are also the part ids of the tasks page
// and the stored start filter.
enum class TodoFilter { all, active, done, trash };
EnumNameList enumNames(TodoFilter);  // "All", "Active", "Done", "Trash"

namespace todoFilter {

// "task.filter." + raw value.
QString titleKey(TodoFilter filter);

}  // namespace todoFilter

}  // namespace pebra
