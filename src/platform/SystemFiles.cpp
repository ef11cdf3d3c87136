/*
 * Answers questions about the machine with plain system calls, mostly on paths placed under a root
 * folder. The root is fixed at construction as a byte prefix, and full() joins it to the path just
 * before each file call, so the methods change no member. A failed file call comes back as an
 * empty optional, an empty text or false. Clock ticks and page size come from the C library
 * whatever the root is.
 */
#include "platform/SystemFiles.h"

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pebra::platform {

LinuxSystemFiles::LinuxSystemFiles() : LinuxSystemFiles(defaultRoot()) {}

// Stripping the slashes lets full() append an absolute path directly: "/srv/fake//" is kept as
// "/srv/fake", and "/" as nothing.
LinuxSystemFiles::LinuxSystemFiles(const QString& root) : m_prefix(QFile::encodeName(root)) {
  while (m_prefix.endsWith('/')) m_prefix.chop(1);
}

QString LinuxSystemFiles::defaultRoot() {
  const QString env = qEnvironmentVariable("PEBRA_SYSTEM_ROOT");
  return env.isEmpty() ? QStringLiteral("/") : env;
}

QString systemPath(const QString& path) {
  const QString root = LinuxSystemFiles::defaultRoot();
  return root == QLatin1String("/") ? path : QDir::cleanPath(root + QLatin1Char('/') + path);
}

QString LinuxSystemFiles::root() const {
  return m_prefix.isEmpty() ? QStringLiteral("/") : QFile::decodeName(m_prefix);
}

QByteArray LinuxSystemFiles::full(const QString& path) const {
  // This is bare concatenation, so a path needs its leading slash: "proc/stat" under "/srv/fake"
  // would become "/srv/fakeproc/stat".
  QByteArray p = m_prefix + QFile::encodeName(path);
  if (p.isEmpty()) p = "/";
  return p;
}

std::optional<QByteArray> LinuxSystemFiles::read(const QString& path, qsizetype limit) const {
  // Non-blocking so that a pipe standing in a folder cannot hang the reader.
  const int fd = ::open(full(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  QByteArray out;
  // The buffer grows by doubling up to the limit, since files in /proc report no useful size: a
  // limit of 10000 gives 4096, 8192, then 10000.
  qsizetype chunk = qMin<qsizetype>(limit, 4096);
  out.resize(chunk);
  qsizetype used = 0;
  bool failed = false;
  while (used < limit) {
    if (used == out.size()) out.resize(qMin(limit, out.size() * 2));
    const ssize_t n = ::read(fd, out.data() + used, size_t(out.size() - used));
    if (n < 0) {
      // Only an interrupted read is retried. Other errors, such as EAGAIN from an empty pipe that
      // has a writer, discard what was read so far.
      if (errno == EINTR) continue;
      failed = true;
      break;
    }
    if (n == 0) break;
    used += n;
  }
  ::close(fd);
  if (failed) return std::nullopt;
  out.resize(used);
  return out;
}

std::optional<QStringList> LinuxSystemFiles::list(const QString& path) const {
  DIR* dir = ::opendir(full(path).constData());
  if (!dir) return std::nullopt;
  QStringList names;
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    names << QFile::decodeName(e->d_name);
  }
  ::closedir(dir);
  return names;
}

bool LinuxSystemFiles::exists(const QString& path) const {
  struct stat st;
  return ::lstat(full(path).constData(), &st) == 0;
}

QString LinuxSystemFiles::linkTarget(const QString& path) const {
  char buf[4096];
  const ssize_t n = ::readlink(full(path).constData(), buf, sizeof buf);
  // readlink adds no terminating zero and cuts long targets silently, so a completely filled
  // buffer counts as a failure.
  if (n <= 0 || n >= ssize_t(sizeof buf)) return {};
  return QFile::decodeName(QByteArray(buf, n));
}

std::optional<VolumeSpace> LinuxSystemFiles::volume(const QString& path) const {
  struct statvfs st;
  if (::statvfs(full(path).constData(), &st) != 0) return std::nullopt;
  const double unit = st.f_frsize ? double(st.f_frsize) : double(st.f_bsize);
  return VolumeSpace{double(st.f_blocks) * unit, double(st.f_bavail) * unit};
}

QList<InterfaceAddress> LinuxSystemFiles::ipv4Addresses() const {
  if (!m_prefix.isEmpty()) return {};
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  QList<InterfaceAddress> out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, which must be ruled out before its
    // family is read.
    if (!a->ifa_name || !a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char host[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, host, sizeof host)) continue;
    out << InterfaceAddress{QString::fromUtf8(a->ifa_name), QString::fromLatin1(host), (a->ifa_flags & IFF_UP) != 0};
  }
  ::freeifaddrs(list);
  return out;
}

long LinuxSystemFiles::clockTicks() const {
  const long t = ::sysconf(_SC_CLK_TCK);
  return t > 0 ? t : 100;
}

long LinuxSystemFiles::pageSize() const {
  const long p = ::sysconf(_SC_PAGESIZE);
  return p > 0 ? p : 4096;
}

bool runtimeSuspended(const SystemFiles& files, const QString& device) {
  const auto status = files.read(device + QStringLiteral("power/runtime_status"), 64);
  // An unreadable status counts as awake; trimming removes the kernel's newline before comparing.
  return status && status->trimmed() == "suspended";
}

}  // namespace pebra::platform
