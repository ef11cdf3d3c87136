#include "shelf/DropActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Bell.h"
#include "platform/FileReveal.h"
#include "platform/ZipArchiver.h"
#include "shelf/FileWorker.h"
#include "shelf/ImageFiles.h"
#include "shelf/ZipExtract.h"

namespace pebra {

namespace {

// How many taken names a claim steps over before it gives up.
constexpr int kClaimTries = 1000;

bool taken(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QList<QUrl> localFiles(const QList<QUrl>& urls) {
  QList<QUrl> out;
  for (const QUrl& u : urls)
    if (u.isLocalFile()) out.append(u);
  return out;
}

// A hidden name in `folder` that nothing else uses.
QString privateName(const QString& folder, const QString& suffix) {
  const QString tag = QString::number(QRandomGenerator::global()->generate64(), 36);
  return QDir(folder).filePath(QStringLiteral(".pebra-") + tag + suffix);
}

void beep() { platform::SystemBell::get().beep(); }

FileWorker::Done revealFirst(const QList<QString>& outputs) {
  if (outputs.isEmpty()) return {};
  const QUrl first = QUrl::fromLocalFile(outputs.first());
  return [first] { platform::Reveal::get().reveal(first); };
}

// The path of a converted file: the source's name with the format's
// extension in place of its own.
QUrl convertedName(const QUrl& source, ConvertFormat format) {
  const QFileInfo info(source.toLocalFile());
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  return QUrl::fromLocalFile(info.dir().filePath(base + QLatin1Char('.') + convertFormat::outputExtension(format)));
}

std::optional<QString> convertOne(const QUrl& source, ConvertFormat format) {
  const QImage image = imageFiles::read(source.toLocalFile());
  if (image.isNull()) return std::nullopt;
  const QUrl wanted = convertedName(source, format);
  const QString folder = QFileInfo(wanted.toLocalFile()).absolutePath();
  QFile out(privateName(folder, QLatin1Char('.') + convertFormat::outputExtension(format)));
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return std::nullopt;
  const bool written = imageFiles::write(image, format, out) && out.flush();
  out.close();
  if (written && out.error() == QFileDevice::NoError)
    if (auto name = DropActions::claim(out.fileName(), wanted)) return name;
  out.remove();
  return std::nullopt;
}

}  // namespace

QUrl DropActions::unique(const QUrl& url) {
  const QString path = url.toLocalFile();
  if (!taken(path)) return url;
  const QFileInfo info(path);
  const QString name = info.fileName();
  const QString ext = [&] {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && dot < name.size() - 1 ? name.mid(dot + 1) : QString();
  }();
  const QString base = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
  const QDir folder = info.dir();
  for (qint64 n = 2;; ++n) {
    QString candidate = base + QLatin1Char(' ') + QString::number(n);
    if (!ext.isEmpty()) candidate += QLatin1Char('.') + ext;
    const QString full = folder.filePath(candidate);
    if (!taken(full)) return QUrl::fromLocalFile(full);
  }
}

std::optional<QString> DropActions::claim(const QString& from, const QUrl& wanted) {
  const QByteArray source = QFile::encodeName(from);
  for (int i = 0; i < kClaimTries; ++i) {
    const QString target = unique(wanted).toLocalFile();
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
    // A file system without the no-replace rename: a hard link never
    // replaces either.
    if (::link(source.constData(), to.constData()) == 0) {
      ::unlink(source.constData());
      return target;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<QString> DropActions::claimFolder(const QUrl& wanted) {
  for (int i = 0; i < kClaimTries; ++i) {
    const QString target = unique(wanted).toLocalFile();
    if (::mkdir(QFile::encodeName(target).constData(), 0777) == 0) return target;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

QString DropActions::archiveFolder(const QList<QUrl>& urls) {
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (!downloads.isEmpty() && QFileInfo(downloads).isDir()) return downloads;
  return urls.isEmpty() ? QString() : QFileInfo(urls.first().toLocalFile()).absolutePath();
}

void DropActions::convert(const QList<QUrl>& urls, ConvertFormat format) {
  QList<QUrl> sources;
  for (const QUrl& u : localFiles(urls))
    if (fileType::isImage(u) && convertFormat::of(fileType::lowerExtension(u)) != format) sources.append(u);
  if (sources.isEmpty()) {
    beep();
    return;
  }
  FileWorker::shared().post([sources, format]() -> FileWorker::Done {
    QList<QString> outputs;
    for (const QUrl& s : sources)
      if (auto out = convertOne(s, format)) outputs.append(*out);
    return revealFirst(outputs);
  });
}

void DropActions::zip(const QList<QUrl>& urls) {
  const QList<QUrl> files = localFiles(urls);
  if (files.isEmpty()) return;
  const QString folder = archiveFolder(files);
  QStringList paths;
  for (const QUrl& u : files) paths.append(QFileInfo(u.toLocalFile()).absoluteFilePath());
  const QUrl wanted = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("Archive.zip")));
  platform::ZipArchiver& archiver = platform::Zipper::get();
  FileWorker::shared().post([&archiver, folder, paths, wanted]() -> FileWorker::Done {
    // The archiver writes into a private folder, so that it never adds to
    // an archive another action made meanwhile.
    const QString work = privateName(folder, QString());
    if (::mkdir(QFile::encodeName(work).constData(), 0700) != 0) return beep;
    const QString archive = QDir(work).filePath(QStringLiteral("Archive.zip"));
    const std::optional<int> status = archiver.zip(archive, paths);
    std::optional<QString> name;
    if (status == 0 && QFileInfo(archive).isFile()) name = claim(archive, wanted);
    QFile::remove(archive);
    QDir().rmdir(work);
    if (!name) return beep;
    return revealFirst({*name});
  });
}

void DropActions::unzip(const QList<QUrl>& urls) {
  QList<QUrl> archives;
  for (const QUrl& u : localFiles(urls))
    if (fileType::lowerExtension(u) == QLatin1String("zip")) archives.append(u);
  if (archives.isEmpty()) {
    beep();
    return;
  }
  FileWorker::shared().post([archives]() -> FileWorker::Done {
    QList<QString> outputs;
    for (const QUrl& a : archives) {
      const QFileInfo info(a.toLocalFile());
      const QString name = info.fileName();
      const QUrl wanted = QUrl::fromLocalFile(info.dir().filePath(name.left(name.size() - 4)));
      const auto folder = claimFolder(wanted);
      if (folder && zipExtract::extract(info.absoluteFilePath(), *folder)) outputs.append(*folder);
    }
    return revealFirst(outputs);
  });
}

}  // namespace pebra
