#include "productivity/TodoFilter.h"

namespace pebra::todoFilter {

namespace {

constexpr auto kNames = std::to_array<EnumName<TodoFilter>>({
    {TodoFilter::all, "All"},
    {TodoFilter::active, "Active"},
    {TodoFilter::done, "Done"},
    {TodoFilter::trash, "Trash"},
});
// Names the last enumerator, so the argument must change when a filter is appended after trash.
static_assert(enumName::covers(kNames, TodoFilter::trash));
constexpr auto kRaw = enumName::raws(kNames);

}  // namespace

QString titleKey(TodoFilter filter) { return QStringLiteral("task.filter.") + enumName::rawValue(filter); }

}  // namespace pebra::todoFilter

namespace pebra {

EnumNameList enumNames(TodoFilter) { return todoFilter::kRaw; }

}  // namespace pebra
