#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace pebra {

class WorkItem;
class WorkQueue;

// The countdown of the home page's timer widget; one process-wide instance.
// `end`: when the running countdown ends, none while none runs; `rang`: the
// length in minutes of the countdown that has just finished and is ringing,
// none otherwise; `finished` is called with that length when a countdown
// ends. Main thread only.
class QuickTimer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Use the shared countdown")
  // Invalid while no countdown runs.
  Q_PROPERTY(QDateTime end READ endOrInvalid NOTIFY endChanged)
  Q_PROPERTY(bool hasEnd READ hasEnd NOTIFY endChanged)
  // Null while not ringing.
  Q_PROPERTY(QVariant rang READ rangVariant NOTIFY rangChanged)

 public:
  static constexpr int kRings = 12;
  static constexpr double kRingInterval = 1.6;
  // A saved end older than this is not restored.
  static constexpr double kRestoreWindow = 900;

  explicit QuickTimer(QObject* parent = nullptr);
  // queue: where the end and the rings are scheduled (the event loop's when none).
  explicit QuickTimer(WorkQueue* queue, QObject* parent = nullptr);
  ~QuickTimer() override;

  static QuickTimer& shared();

  std::optional<QDateTime> end() const { return m_end; }
  QDateTime endOrInvalid() const { return m_end.value_or(QDateTime()); }
  bool hasEnd() const { return m_end.has_value(); }
  std::optional<int> rang() const { return m_rang; }
  QVariant rangVariant() const { return m_rang ? QVariant(*m_rang) : QVariant(); }
  bool ringing() const { return bool(m_ring); }

  // Each notifies only on a change.
  void setEnd(const std::optional<QDateTime>& end);
  void setRang(const std::optional<int>& minutes);

  std::function<void(int)> finished;

  // Runs a countdown of totalSeconds that ends at `end` (now: the current time).
  void arm(const QDateTime& end, double totalSeconds, const QDateTime& now);
  // Stops and clears the running countdown.
  void stop();
  // Stops the bell; `rang` does not change.
  Q_INVOKABLE void quiet();
  // Re-arms the countdown saved under "timerEnd" and "timerTotal" when its
  // end lies less than 900 s before now or after it; otherwise stops it.
  void restore(const QDateTime& now);

 signals:
  void endChanged();
  void rangChanged();

 private:
  void finish();
  void ring(int count);

  WorkQueue& m_queue;
  std::optional<QDateTime> m_end;
  std::optional<int> m_rang;
  double m_total = 0;
  std::unique_ptr<WorkItem> m_endWork;
  std::unique_ptr<WorkItem> m_ring;
};

}  // namespace pebra
