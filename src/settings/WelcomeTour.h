#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The onboarding's pages, in the order of the pages and the footer's dots.
enum class WelcomeStep { hello = 0, basics = 1, permissions = 2, tour = 3 };
EnumNameList enumNames(WelcomeStep);  // the case names

namespace welcomeStep {
// Every step in order.
const QList<WelcomeStep>& all();
// The step of a raw value; none outside 0...3.
std::optional<WelcomeStep> fromRaw(int raw);
}  // namespace welcomeStep

// The gestures of the onboarding's tour that have been performed while its
// window is open. One for the process, never persisted; each new onboarding
// window starts it empty.
class WelcomeTour : public QObject {
  Q_OBJECT
  // The raw values of `done`, in gesture order.
  Q_PROPERTY(QStringList done READ doneRaw NOTIFY doneChanged)

 public:
  enum class Gesture { open, menu, file, window };

  static WelcomeTour& shared();
  explicit WelcomeTour(QObject* parent = nullptr) : QObject(parent) {}

  const QSet<Gesture>& done() const { return m_done; }
  QStringList doneRaw() const;
  // Publishes the set, also when it does not change.
  void setDone(const QSet<Gesture>& done);
  // Adds a gesture that is not in the set yet; an unchanged set is not
  // published again.
  void mark(Gesture gesture);
  // The same by raw value; an unknown one does nothing.
  void mark(const QString& raw);

  // The symbol of a gesture: "cursorarrow", "cursorarrow.click.2",
  // "doc.badge.arrow.up", "macwindow".
  static QString icon(Gesture gesture);

 signals:
  void doneChanged();

 private:
  QSet<Gesture> m_done;
};

EnumNameList enumNames(WelcomeTour::Gesture);  // "open", "menu", "file", "window"

inline size_t qHash(WelcomeTour::Gesture g, size_t seed = 0) noexcept { return ::qHash(int(g), seed); }

}  // namespace pebra
