/*
 * Unpacks a zip, from a file or from memory, onto disk through libarchive. Both entry points open
 * a reader and pass it to extractAll(), which copies each entry's header and data into a disk
 * writer. An entry that fails makes the result false while the later ones are still extracted; a
 * fatal read error ends the run, and what was written by then stays on disk.
 */
#include "shelf/ZipExtract.h"

#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace pebra::zipExtract {

namespace {

struct FreeReader {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct FreeWriter {
  void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, FreeReader>;
using Writer = std::unique_ptr<archive, FreeWriter>;

// Entries are written under the target's absolute path, which libarchive's
// own refusal of absolute paths would refuse too: entryPath() refuses
// absolute entry names instead, before the target is put in front.
constexpr int kFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS;

// Only the zip format is enabled, so data in another format is not recognised. Null when
// libarchive cannot allocate a reader.
Reader zipReader() {
  Reader r(archive_read_new());
  if (r) archive_read_support_format_zip(r.get());
  return r;
}

// The buffer belongs to the reader and holds only until the next read, so each block is written at
// once, at its own offset. A warning while reading counts as failure here, a warning while writing
// does not.
bool copyData(archive* in, archive* out) {
  const void* buffer = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  for (;;) {
    const int r = archive_read_data_block(in, &buffer, &size, &offset);
    if (r == ARCHIVE_EOF) return true;
    if (r != ARCHIVE_OK) return false;
    if (archive_write_data_block(out, buffer, size, offset) < ARCHIVE_WARN) return false;
  }
}

bool extractAll(archive* in, const QString& folder) {
  // libarchive judges the whole written path, which must hold no symbolic
  // link of its own for the check of the entries' links to pass.
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  // canonicalFilePath() is empty for a folder that does not exist.
  if (canonical.isEmpty()) return false;
  const QByteArray base = QFile::encodeName(canonical);
  Writer out(archive_write_disk_new());
  if (!out) return false;
  archive_write_disk_set_options(out.get(), kFlags);
  bool all = true;
  archive_entry* entry = nullptr;
  for (;;) {
    const int r = archive_read_next_header(in, &entry);
    if (r == ARCHIVE_EOF) break;
    if (r == ARCHIVE_FATAL) return false;
    // A header that fails short of fatal costs only its own entry; the reader can go on to the
    // next.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      all = false;
      continue;
    }
    const char* name = archive_entry_pathname(entry);
    const auto path = entryPath(name ? QByteArray(name) : QByteArray(), base);
    if (!path) {
      all = false;
      continue;
    }
    archive_entry_copy_pathname(entry, path->constData());
    // A hard link names another entry of the archive, so it needs the same prefix as the path;
    // left relative, it would be looked up from the process's current directory.
    if (const char* link = archive_entry_hardlink(entry)) {
      const auto target = entryPath(QByteArray(link), base);
      if (!target) {
        all = false;
        continue;
      }
      archive_entry_copy_hardlink(entry, target->constData());
    }
    // libarchive's codes fall as they get worse (OK is 0, WARN -20, FAILED -25), so this test lets
    // warnings pass. Going on without reading the data is fine, as the next header read skips it.
    if (archive_write_header(out.get(), entry) < ARCHIVE_WARN) {
      all = false;
      continue;
    }
    if (!copyData(in, out.get())) all = false;
    if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN) all = false;
  }
  // Closing applies work put off until then, such as folder times, so its result counts too.
  if (archive_write_close(out.get()) < ARCHIVE_WARN) all = false;
  return all;
}

}  // namespace

// "a/b.txt" in "/tmp/x" gives "/tmp/x/a/b.txt".
std::optional<QByteArray> entryPath(const QByteArray& name, const QByteArray& folder) {
  if (name.isEmpty() || name.startsWith('/')) return std::nullopt;
  QByteArray path = folder;
  if (!path.endsWith('/')) path += '/';
  return path + name;
}

bool extract(const QString& archivePath, const QString& folder) {
  Reader in = zipReader();
  if (!in) return false;
  const QByteArray file = QFile::encodeName(archivePath);
  if (archive_read_open_filename(in.get(), file.constData(), 64 * 1024) != ARCHIVE_OK) return false;
  return extractAll(in.get(), folder);
}

bool extractData(const QByteArray& data, const QString& folder) {
  Reader in = zipReader();
  if (!in) return false;
  // The archive is read straight from the bytes of `data`, which must stay unchanged until
  // extractAll() returns.
  if (archive_read_open_memory(in.get(), data.constData(), size_t(data.size())) != ARCHIVE_OK) return false;
  return extractAll(in.get(), folder);
}

}  // namespace pebra::zipExtract
