#include "productivity/TodoFilter.h"

#include "app/EnumNames.h"

namespace pebra::todoFilter {

namespace {

constexpr auto kNames = std::to_array<EnumName<TodoFilter>>({
    {TodoFilter::all, "All"},
    {TodoFilter::active, "Active"},
    {TodoFilter::done, "Done"},
    {TodoFilter::trash, "Trash"},
});
static_assert(enumNames::covers(kNames, TodoFilter::trash));

}  // namespace

const QList<TodoFilter>& allCases() {
  static const QList<TodoFilter> all = enumNames::allCases<TodoFilter>(kNames);
  return all;
}

QString rawValue(TodoFilter filter) { return enumNames::rawValue(kNames, filter); }

std::optional<TodoFilter> fromRawValue(const QString& raw) { return enumNames::fromRaw<TodoFilter>(kNames, raw); }

QString titleKey(TodoFilter filter) { return QStringLiteral("task.filter.") + rawValue(filter); }

}  // namespace pebra::todoFilter
