#include "productivity/TodoFilter.h"

namespace pebra::todoFilter {

const QList<TodoFilter>& allCases() {
  static const QList<TodoFilter> all{TodoFilter::all, TodoFilter::active, TodoFilter::done, TodoFilter::trash};
  return all;
}

QString rawValue(TodoFilter filter) {
  switch (filter) {
    case TodoFilter::all: return QStringLiteral("All");
    case TodoFilter::active: return QStringLiteral("Active");
    case TodoFilter::done: return QStringLiteral("Done");
    case TodoFilter::trash: return QStringLiteral("Trash");
  }
  return {};
}

std::optional<TodoFilter> fromRawValue(const QString& raw) {
  for (TodoFilter f : allCases())
    if (rawValue(f) == raw) return f;
  return std::nullopt;
}

QString titleKey(TodoFilter filter) { return QStringLiteral("task.filter.") + rawValue(filter); }

}  // namespace pebra::todoFilter
