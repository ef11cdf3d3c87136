/*
 * Carries a signal number from the handler through a process-wide pipe to a socket notifier, which
 * drains the pipe and emits once per byte.
 */
#include "platform/TerminateSignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pebra::platform {

namespace {
int g_pipe[2] = {-1, -1};

void onSignal(int sig) {
  const unsigned char b = static_cast<unsigned char>(sig);
  // write() may be called in a signal handler; as the pipe is non-blocking, a full one drops the
  // byte instead of hanging.
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &b, 1);
}
}  // namespace

TerminateSignal::TerminateSignal(QObject* parent) : QObject(parent) {
  if (g_pipe[0] < 0) {
    // Without a pipe no handler is installed, so both signals keep their earlier action.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  }
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] {
    unsigned char b = 0;
    while (::read(g_pipe[0], &b, 1) == 1) emit triggered(int(b));
  });
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

// The pipe stays open for a later object to reuse.
TerminateSignal::~TerminateSignal() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

}  // namespace pebra::platform
