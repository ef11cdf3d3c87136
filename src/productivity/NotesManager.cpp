/*
 * Keeps the notes in memory and mirrors them to one JSON file. An effective change runs in a fixed
 * order: m_notes is altered, the list model is told, notesChanged goes out, and save() writes
 * everything. Loading accepts the whole file or none of it; a rejected file sets
 * m_setAsidePending, which makes the next save() move that file away before writing.
 */
#include "productivity/NotesManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

#include "core/JsonText.h"
#include "core/Moments.h"
#include "core/SetAside.h"
#include "core/Uuids.h"
#include "core/XdgFolders.h"

namespace pebra {

QString Note::idText() const { return uuidText(id); }

QString Note::preview() const {
  const QChar* s = body.constData();
  const qsizetype n = body.size();
  qsizetype start = 0;
  // The loop runs one step past the end so that a last line without a line feed is closed too; `i
  // == n` is tested first, so s[n] is not read. "a\r\nb\nc" gives "a\r\nb".
  for (qsizetype i = 0; i <= n; ++i) {
    // A line feed after a carriage return belongs to the pair and does not split.
    const bool end = i == n || (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r'));
    if (!end) continue;
    if (i > start) return body.mid(start, i - start);
    start = i + 1;
  }
  return {};
}

NotesManager::NotesManager(QObject* parent) : NotesManager(Environment{}, parent) {}

NotesManager::NotesManager(Environment env, QObject* parent) : QObject(parent), m_env(std::move(env)) {
  m_file = m_env.file.isEmpty() ? appDataFolder() + QStringLiteral("/notes.json") : m_env.file;
  QDir().mkpath(QFileInfo(m_file).absolutePath());  // a failure shows as failing saves
  // Must exist before load(), which resets it. It starts with zero rows because m_notes is still
  // empty.
  m_list = new NotesList(*this, this);
  load();
}

QVariantList NotesManager::notesVariant() const {
  QVariantList out;
  out.reserve(m_notes.size());
  for (const Note& n : m_notes) out << QVariant::fromValue(n);
  return out;
}

void NotesManager::load() {
  QFile f(m_file);
  // A missing file is a normal first start, so nothing is marked to be set aside.
  if (!f.exists()) return;
  std::optional<QList<Note>> read;
  if (f.open(QIODevice::ReadOnly)) read = decode(f.readAll());
  // `read` is empty both when the file did not open and when decoding failed; either way the file
  // may hold notes worth keeping.
  if (!read) {
    m_setAsidePending = true;
    return;
  }
  sortNewestFirst(*read);
  m_notes = std::move(*read);
  m_list->reset();
  emit notesChanged();
}

void NotesManager::sortNewestFirst(QList<Note>& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.modified > b.modified; });
}

QByteArray NotesManager::encode(const QList<Note>& notes) {
  QByteArray out;
  // Only an estimate to save reallocations: brackets, then keys, id and number per note, with half
  // as much again for text that grows in encoding. The array still grows if this is too small.
  qsizetype size = 2;
  for (const Note& n : notes) size += 96 + (n.title.size() + n.body.size()) * 3 / 2;
  out.reserve(size);
  out += '[';
  for (qsizetype i = 0; i < notes.size(); ++i) {
    const Note& n = notes.at(i);
    if (i > 0) out += ',';
    out += "{\"id\":\"";
    // The id text holds only hex digits and hyphens, so it needs no JSON escaping, unlike title
    // and body.
    out += n.idText().toLatin1();
    out += "\",\"title\":";
    appendJsonString(out, n.title);
    out += ",\"body\":";
    appendJsonString(out, n.body);
    out += ",\"modified\":";
    appendJsonNumber(out, n.modified);
    out += '}';
  }
  out += ']';
  return out;
}

// One bad entry rejects the whole file. Skipping it instead would lose that note at the next save,
// which rewrites the file from memory.
std::optional<QList<NotesManager::Note>> NotesManager::decode(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  const QJsonArray items = doc.array();
  QList<Note> out;
  out.reserve(items.size());
  for (const QJsonValue& item : items) {
    if (!item.isObject()) return std::nullopt;
    const QJsonObject o = item.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue title = o.value(QLatin1String("title"));
    const QJsonValue body = o.value(QLatin1String("body"));
    const QJsonValue modified = o.value(QLatin1String("modified"));
    if (!id.isString() || !title.isString() || !body.isString() || !modified.isDouble()) return std::nullopt;
    const std::optional<QUuid> uuid = uuidFromCanonical(id.toString());
    if (!uuid) return std::nullopt;
    out.append(Note{*uuid, title.toString(), body.toString(), modified.toDouble()});
  }
  return out;
}

void NotesManager::save() {
  if (m_setAsidePending) {
    // The unreadable file is kept; while it cannot be moved, nothing replaces it.
    if (!setAsideFile(m_file, m_env.utc ? m_env.utc() : QDateTime::currentDateTimeUtc())) return;
    m_setAsidePending = false;
  }
  QSaveFile f(m_file);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(encode(m_notes));
  // commit() replaces the old file only if every write succeeded, so the result of write() needs
  // no check of its own. After a failure the notes live on in memory and the next save tries
  // again.
  f.commit();
}

void NotesManager::update(const QUuid& id, const QString& title, const QString& body) {
  auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const Note& n) { return n.id == id; });
  if (it == m_notes.end()) return;
  // Tested before stamping, so saving unchanged text does not make a note count as newly modified.
  if (it->title == title && it->body == body) return;
  it->title = title;
  it->body = body;
  it->modified = m_env.now ? m_env.now() : secondsSince2001Now();
  // The note stays in its row despite the new time; it moves to the front only when the file is
  // next loaded and sorted.
  m_list->changedAt(int(it - m_notes.begin()));
  emit notesChanged();
  save();
}

void NotesManager::update(const QString& id, const QString& title, const QString& body) {
  if (const auto u = uuidFromCanonical(id)) update(*u, title, body);
}

QUuid NotesManager::add() {
  Note n{QUuid::createUuid(), QString(), QString(), m_env.now ? m_env.now() : secondsSince2001Now()};
  m_notes.prepend(n);
  m_list->insertedAt(0);
  emit notesChanged();
  save();
  return n.id;
}

QString NotesManager::addNote() { return add().toString(QUuid::WithoutBraces).toUpper(); }

void NotesManager::deleteNote(const QUuid& id) {
  // Duplicate ids can remove several rows at once, so the model is reset rather than told of
  // single removals.
  if (m_notes.removeIf([&](const Note& n) { return n.id == id; }) > 0) m_list->reset();
  emit notesChanged();
  save();
}

void NotesManager::deleteNote(const QString& id) {
  // Text that is not a canonical id matches no note, yet signals and saves just as an unmatched id
  // does.
  const auto u = uuidFromCanonical(id);
  if (u) {
    deleteNote(*u);
  } else {
    emit notesChanged();
    save();  // an id of no note still rewrites the file
  }
}

}  // namespace pebra
