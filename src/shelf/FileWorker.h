#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>

namespace pebra {

// The one thread the drop actions' file work runs on, one job after the
// other in the order given, so that no two jobs choose a name at once.
// Made on the main thread; never torn down.
class FileWorker : public QObject {
  Q_OBJECT

 public:
  // What a job hands back: run on the main thread once the job is done.
  using Done = std::function<void()>;
  using Job = std::function<Done()>;

  static FileWorker& shared();

  // Queues a job; its result runs on the main thread.
  void post(Job job);
  // No job queued or running, and every result delivered.
  bool idle() const { return m_pending == 0; }

 signals:
  void idleChanged();

 private:
  FileWorker();
  QThreadPool m_pool;
  int m_pending = 0;
};

}  // namespace pebra
