#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pebra {

// The task filters; the raw values are also the part ids of the tasks page
// and the stored start filter.
enum class TodoFilter { all, active, done, trash };

namespace todoFilter {

const QList<TodoFilter>& allCases();
QString rawValue(TodoFilter filter);  // "All", "Active", "Done", "Trash"
// Exact, case-sensitive; std::nullopt for any other text.
std::optional<TodoFilter> fromRawValue(const QString& raw);
// "task.filter." + raw value.
QString titleKey(TodoFilter filter);

}  // namespace todoFilter

}  // namespace pebra
