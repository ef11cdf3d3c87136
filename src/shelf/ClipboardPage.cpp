#include "shelf/ClipboardPage.h"

#include <QTextBoundaryFinder>

#include "core/Localization.h"

namespace pebra {

namespace {

constexpr int kTitleCharacters = 300;

// The first n characters (grapheme clusters) of a text.
QStringView firstCharacters(const QString& text, int n) {
  if (text.size() <= n) return text;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (int i = 0; i < n; ++i) {
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) return text;
    end = next;
  }
  return QStringView(text).left(end);
}

}  // namespace

QString ClipRow::fileName(const QUrl& url) {
  QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  if (path == QLatin1String("/")) return path;
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ClipRow::oneLine(const QString& text, int characters) {
  QStringList words;
  QString word;
  for (QChar c : firstCharacters(text, characters)) {
    if (c.isSpace()) {
      if (!word.isEmpty()) words << word;
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.isEmpty()) words << word;
  return words.join(QLatin1Char(' '));
}

QString ClipRow::title(const ClipItem& item) {
  if (const auto* t = item.content.asText()) return oneLine(t->text, kTitleCharacters);
  if (item.content.asImage()) return L(QStringLiteral("clip.image"));
  const auto* f = item.content.asFiles();
  if (!f || f->urls.isEmpty()) return {};
  // A name may hold line breaks; the row shows one line, the rest as named.
  QString out = fileName(f->urls.first());
  for (QChar& c : out)
    if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || c == QChar(0x85))
      c = u' ';
  if (f->urls.size() > 1) out += QStringLiteral(" +") + QString::number(f->urls.size() - 1);
  return out;
}

QString ClipRow::subtitle(const ClipItem& item, const QLocale& locale) {
  const QString time = locale.toString(item.date.time(), QLocale::ShortFormat);
  return item.appName ? *item.appName + QStringLiteral(", ") + time : time;
}

QString ClipRow::icon(const ClipItem& item) {
  if (item.content.asText()) return QStringLiteral("text.alignleft");
  if (item.content.asImage()) return QStringLiteral("photo");
  return QStringLiteral("doc");
}

ClipRows::ClipRows(QObject* parent) : QAbstractListModel(parent) {}

void ClipRows::setManager(ClipboardManager* manager) {
  if (m_manager == manager) return;
  if (m_manager) disconnect(m_manager, nullptr, this, nullptr);
  m_manager = manager;
  if (m_manager) connect(m_manager, &ClipboardManager::itemsChanged, this, &ClipRows::reload);
  reload();
}

void ClipRows::reload() {
  QList<ClipItem> next = m_manager ? m_manager->items() : QList<ClipItem>();
  const bool sameOrder = next.size() == m_items.size() &&
                         std::equal(next.cbegin(), next.cend(), m_items.cbegin(),
                                    [](const ClipItem& a, const ClipItem& b) { return a.id == b.id; });
  if (sameOrder) {
    m_items = std::move(next);
    if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1));
    return;
  }
  const bool countMoved = next.size() != m_items.size();
  beginResetModel();
  m_items = std::move(next);
  endResetModel();
  if (countMoved) emit countChanged();
}

void ClipRows::setCopied(const QUuid& id) {
  if (m_copied == id) return;
  m_copied = id;
  if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1), {CopiedRole});
}

int ClipRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant ClipRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_items.size()) return {};
  const ClipItem& item = m_items[index.row()];
  switch (role) {
    case IdRole: return item.id.toString(QUuid::WithoutBraces);
    case TitleRole: return ClipRow::title(item);
    case SubtitleRole: return ClipRow::subtitle(item);
    case IconRole: return ClipRow::icon(item);
    case ThumbnailRole: return item.thumbnail;
    case HasThumbnailRole: return !item.thumbnail.isNull();
    case CopiedRole: return !m_copied.isNull() && item.id == m_copied;
    default: return {};
  }
}

QHash<int, QByteArray> ClipRows::roleNames() const {
  return {{IdRole, "clipId"},       {TitleRole, "title"},   {SubtitleRole, "subtitle"},
          {IconRole, "icon"},       {ThumbnailRole, "thumbnail"}, {HasThumbnailRole, "hasThumbnail"},
          {CopiedRole, "copied"}};
}

ClipboardPage::ClipboardPage(QObject* parent) : QObject(parent) {
  connect(&m_rows, &ClipRows::countChanged, this, &ClipboardPage::stateChanged);
}

ClipboardPage::~ClipboardPage() = default;

void ClipboardPage::setManager(ClipboardManager* manager) {
  if (m_manager == manager) return;
  for (const auto& c : std::as_const(m_links)) disconnect(c);
  m_links.clear();
  m_manager = manager;
  m_rows.setManager(manager);
  if (manager) {
    m_links << connect(manager, &ClipboardManager::enabledChanged, this, &ClipboardPage::stateChanged)
            << connect(manager, &ClipboardManager::blockedChanged, this, &ClipboardPage::stateChanged)
            << connect(manager, &ClipboardManager::itemsChanged, this, &ClipboardPage::stateChanged);
  }
  emit managerChanged();
  emit stateChanged();
}

bool ClipboardPage::enabled() const { return m_manager && m_manager->enabled(); }

QString ClipboardPage::status() const {
  if (!m_manager) return {};
  if (m_manager->blocked()) return L(QStringLiteral("clip.blocked"));
  if (m_manager->count() > 0) return L(QStringLiteral("clip.hint"));
  return {};
}

bool ClipboardPage::showClear() const { return m_manager && m_manager->count() > 0; }

bool ClipboardPage::showList() const { return m_manager && (m_manager->count() > 0 || m_manager->blocked()); }

bool ClipboardPage::showEmpty() const { return m_manager && !showList(); }

QString ClipboardPage::copiedId() const { return m_copied.isNull() ? QString() : m_copied.toString(QUuid::WithoutBraces); }

void ClipboardPage::copy(const QString& id) {
  if (!m_manager) return;
  const QUuid uuid(id);
  const auto& items = m_manager->items();
  const auto it = std::find_if(items.cbegin(), items.cend(), [&uuid](const ClipItem& i) { return i.id == uuid; });
  if (it == items.cend()) return;
  const ClipItem item = *it;
  m_manager->copy(item);
  // A mark still showing for this entry ends at its own time.
  if (m_copied == uuid && m_uncopy) return;
  m_copied = uuid;
  m_rows.setCopied(uuid);
  emit copiedChanged();
  WorkQueue& queue = m_queue ? *m_queue : WorkQueue::main();
  m_uncopy = queue.after(kCopiedFor, [this, uuid] {
    m_uncopy.reset();
    if (m_copied != uuid) return;
    m_copied = QUuid();
    m_rows.setCopied({});
    emit copiedChanged();
  });
}

void ClipboardPage::remove(const QString& id) {
  if (!m_manager) return;
  const QUuid uuid(id);
  QList<ClipItem> items = m_manager->items();
  items.removeIf([&uuid](const ClipItem& i) { return i.id == uuid; });
  m_manager->setItems(std::move(items));
}

void ClipboardPage::clear() {
  if (m_manager) m_manager->setItems({});
}

void ClipboardPage::turnOn() {
  if (m_manager) m_manager->setEnabled(true);
}

void ClipboardPage::turnOff() {
  if (m_manager) m_manager->setEnabled(false);
}

}  // namespace pebra
