#pragma once

#include <QObject>

class QSocketNotifier;

namespace pebra::platform {

// Turns SIGTERM (and SIGINT) into a signal delivered through the event loop:
// the handler only writes a byte to a pipe; triggered() is emitted from the
// main loop, where it is safe to run the stop path.
class TerminateSignal : public QObject {
  Q_OBJECT

 public:
  explicit TerminateSignal(QObject* parent = nullptr);
  ~TerminateSignal() override;

 signals:
  void triggered(int signalNumber);

 private:
  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace pebra::platform
