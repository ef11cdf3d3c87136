#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "core/Qml.h"
#include "core/WorkQueue.h"
#include "platform/ShortcutsTool.h"

namespace pebra {

// One shortcut of the listing.
struct ShortcutItem {
  QString id;    // as the tool printed it
  QString name;  // without surrounding spaces and tabs

  bool operator==(const ShortcutItem& other) const = default;

  // A listing line "name (identifier)": the identifier in the last
  // parentheses, which close the line; none for any other line, an
  // identifier that is not a UUID, or an empty name.
  static std::optional<ShortcutItem> fromLine(const QString& line);
  // The 36-character hyphenated form, either case, and nothing else.
  static bool isUuid(const QString& text);

  QJsonObject toJson() const;  // {"id", "name"}
  static std::optional<ShortcutItem> fromJson(const QJsonValue& value);
  QVariantMap toMap() const { return toJson().toVariantMap(); }
};

// The tool's listing: UTF-8 (invalid sequences replaced), one shortcut a
// line; empty and malformed lines are skipped.
QList<ShortcutItem> parseShortcutListing(const QByteArray& output);
QList<ShortcutItem> parseShortcutListing(const QString& text);

// The Shortcuts the user has and their runs: lists them through the tool
// at most once per 30 seconds, runs one by its identifier, and keeps each
// run's outcome while it runs and for 2.5 seconds after. QML: the
// singleton "ShortcutsRunner".
class ShortcutsRunner : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // [{id, name}] from the last good listing, in the tool's order.
  Q_PROPERTY(QVariantList all READ allList NOTIFY allChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
  // {id: "running" | "done" | "failed"}.
  Q_PROPERTY(QVariantMap outcome READ outcomeMap NOTIFY outcomeChanged)

 public:
  enum class Outcome { running, done, failed };
  static constexpr double kListingPause = 30;  // seconds
  static constexpr double kBadgeSeconds = 2.5;
  static constexpr int kShownAtMost = 6;

  struct Environment {
    QString program = QString::fromLatin1(platform::ShortcutsTool::kProgram);
    // Monotonic seconds; the process's elapsed time by default.
    std::function<double()> now;
    WorkQueue* queue = nullptr;  // the badge's wait; the main queue by default
  };

  ShortcutsRunner();
  explicit ShortcutsRunner(Environment env, QObject* parent = nullptr);
  static ShortcutsRunner& shared();
  static ShortcutsRunner* create(QQmlEngine*, QJSEngine*);

  const QList<ShortcutItem>& all() const { return m_all; }
  QVariantList allList() const;
  bool loaded() const { return m_loaded; }
  const QMap<QString, Outcome>& outcome() const { return m_outcome; }
  QVariantMap outcomeMap() const;
  std::optional<double> listedAt() const { return m_listedAt; }

  // A new listing unless one began 30 seconds ago or less.
  Q_INVOKABLE void refresh();
  // What a widget shows for the stored choice: without one the first six;
  // else each chosen identifier's shortcut in the choice's order, unknown
  // ones skipped.
  QList<ShortcutItem> shown(const std::optional<QStringList>& chosen) const;
  // The same for QML: null for no choice, else a list of identifiers.
  Q_INVOKABLE QVariantList shown(const QVariant& chosen) const;
  // Runs the shortcut unless it is running.
  void run(const ShortcutItem& item);
  Q_INVOKABLE void run(const QVariant& item);

  static QString outcomeName(Outcome o);

 signals:
  void allChanged();
  void loadedChanged();
  void outcomeChanged();

 private:
  void setOutcome(const QString& id, std::optional<Outcome> o);

  platform::ShortcutsTool m_tool;
  std::function<double()> m_now;
  WorkQueue& m_queue;
  QList<ShortcutItem> m_all;
  bool m_loaded = false;
  QMap<QString, Outcome> m_outcome;
  std::optional<double> m_listedAt;
  // The badge waits, one per run; a later run's wait replaces nothing.
  std::list<std::unique_ptr<WorkItem>> m_waits;
};

}  // namespace pebra
