/*
 * Turns a list of dragged files into the state of a row of action cells and runs the chosen action
 * on those files. analyze() works out the disabled actions, the unzip mode and the offered
 * formats. cells() and chips() build their maps afresh from that state on each read, and state
 * changes are passed on as cellsChanged so that a view reads them again. startProcessing()
 * schedules perform() on the work queue and ends in reset(). perform() relies on the unzip mode
 * and format that analyze() left, so analyze() has to come first, with the same files.
 */
#include "shelf/DropActionsController.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/WorkQueue.h"
#include "photos/PhotoDrive.h"
#include "shelf/DropActions.h"
#include "shelf/OpenWithMenu.h"

namespace pebra {

namespace dropAction {

// Without a photo server the result has five entries with the raw values 0, 2, 3, 4, 5, so a
// position in the list is not a raw value.
QList<DropAction> shownFor(bool photoServer) {
  QList<DropAction> out;
  for (DropAction a : {DropAction::airdrop, DropAction::vistrel, DropAction::shelf, DropAction::openWith,
                       DropAction::convert, DropAction::zip})
    if (a != DropAction::vistrel || photoServer) out.append(a);
  return out;
}

// The static keeps the answer of the first call; a photo server that becomes available later does
// not change the list.
const QList<DropAction>& shown() {
  static const QList<DropAction> list = shownFor(PhotoDrive::available());
  return list;
}

// The bounds are the first and last value of the enum, which has no gaps; they must move with it.
// The -1 that stands for no highlight gives nullopt.
std::optional<DropAction> fromRawValue(int raw) {
  if (raw < 0 || raw > 5) return std::nullopt;
  return DropAction(raw);
}

QString subtitle(DropAction action, bool signedIn) {
  switch (action) {
    case DropAction::airdrop: return L(QStringLiteral("drop.airdrop.sub"));
    case DropAction::vistrel: return L(signedIn ? QStringLiteral("drop.vistrel.sub") : QStringLiteral("drop.vistrel.signIn"));
    case DropAction::shelf: return L(QStringLiteral("drop.shelf.sub"));
    case DropAction::openWith: return L(QStringLiteral("drop.openwith.sub"));
    case DropAction::convert: return L(QStringLiteral("drop.convert.sub"));
    case DropAction::zip: return L(QStringLiteral("drop.zip.sub"));
  }
  return {};
}

}  // namespace dropAction

namespace {

// Both members point to string literals, so copies need no ownership. The title is a key for L(),
// not the text shown.
struct CellLook {
  const char* icon;
  const char* title;
};

// Only the archive cell depends on unzipMode; its icon and title switch together.
CellLook lookOf(DropAction a, bool unzipMode) {
  switch (a) {
    case DropAction::airdrop: return {"dot.radiowaves.left.and.right", "drop.airdrop"};
    case DropAction::vistrel: return {"paperplane.fill", "drop.vistrel"};
    case DropAction::shelf: return {"tray.and.arrow.down.fill", "drop.shelf"};
    case DropAction::openWith: return {"app.dashed", "drop.openwith"};
    case DropAction::convert: return {"photo.on.rectangle.angled", "drop.convert"};
    case DropAction::zip: return unzipMode ? CellLook{"archivebox", "drop.unzip"} : CellLook{"doc.zipper", "drop.zip"};
  }
  return {"", ""};
}

const char* chipIcon(ConvertFormat f) {
  switch (f) {
    case ConvertFormat::png: return "photo";
    case ConvertFormat::jpg: return "photo.fill";
    case ConvertFormat::heic: return "livephoto";
  }
  return "";
}

}  // namespace

// Airdrop gets an empty function, so running it does nothing. The upload asks for the photo server
// again at each run, before shared() is touched.
DropActionsController::Performers DropActionsController::Performers::real() {
  Performers p;
  p.airdrop = [](const QList<QUrl>&) {};
  p.upload = [](const QList<QUrl>& urls) {
    if (PhotoDrive::available()) PhotoDrive::shared().upload(urls);
  };
  p.openWith = [](const QList<QUrl>& urls) { OpenWithMenu::shared().show(urls); };
  p.convert = [](const QList<QUrl>& urls, ConvertFormat f) { DropActions::convert(urls, f); };
  p.zip = [](const QList<QUrl>& urls) { DropActions::zip(urls); };
  p.unzip = [](const QList<QUrl>& urls) { DropActions::unzip(urls); };
  return p;
}

// The starting set for the constructor, analyze() and reset(), which keeps airdrop disabled
// whatever the files are.
QSet<int> DropActionsController::absent() { return {int(DropAction::airdrop)}; }

// The queue is kept by reference and must outlive the controller. An empty list passed as `shown`
// is kept and gives no cells; only a missing one falls back to the default.
DropActionsController::DropActionsController(WorkQueue* queue, QObject* parent,
                                             std::optional<QList<DropAction>> shown)
    : QObject(parent),
      m_queue(queue ? *queue : WorkQueue::main()),
      m_shown(shown ? *shown : dropAction::shown()),
      m_disabled(absent()) {
  signedIn = [] { return PhotoDrive::available() && PhotoDrive::shared().signedIn(); };
  // The shared drive is touched only when its cell is shown and a server is available.
  if (m_shown.contains(DropAction::vistrel) && PhotoDrive::available())
    connect(&PhotoDrive::shared(), &PhotoDrive::signedInChanged, this, &DropActionsController::cellsChanged);
  // cells() and chips() are computed from these properties, so a new property they use belongs in
  // this list, or views keep old maps. One analyze() can emit cellsChanged several times.
  for (auto changed : {&DropActionsController::highlightedChanged, &DropActionsController::convertExpandedChanged,
                       &DropActionsController::disabledChanged, &DropActionsController::convertFormatsChanged,
                       &DropActionsController::convertFormatChanged, &DropActionsController::processingChanged,
                       &DropActionsController::unzipModeChanged})
    connect(this, changed, this, &DropActionsController::cellsChanged);
}

// Defined here because the header only declares WorkItem, and destroying m_run needs the complete
// type.
DropActionsController::~DropActionsController() = default;

// The early return keeps a drag that moves within one cell from signalling again and again.
void DropActionsController::setHighlighted(std::optional<int> raw) {
  if (raw == m_highlighted) return;
  m_highlighted = raw;
  emit highlightedChanged();
}

void DropActionsController::setConvertExpanded(bool expanded) {
  if (expanded == m_convertExpanded) return;
  m_convertExpanded = expanded;
  emit convertExpandedChanged();
}

// A QSet has no fixed order; sorting gives equal sets equal lists.
QVariantList DropActionsController::disabledList() const {
  QList<int> raws(m_disabled.begin(), m_disabled.end());
  std::sort(raws.begin(), raws.end());
  QVariantList out;
  for (int r : raws) out.append(r);
  return out;
}

void DropActionsController::setDisabled(const QSet<int>& raws) {
  if (raws == m_disabled) return;
  m_disabled = raws;
  emit disabledChanged();
}

// Chip indexes count in this filtered list, not in convertFormat::all().
QList<ConvertFormat> DropActionsController::convertFormats() const {
  QList<ConvertFormat> out;
  for (ConvertFormat f : convertFormat::all())
    if (!m_convertDisabled.contains(f)) out.append(f);
  return out;
}

QStringList DropActionsController::convertFormatNames() const {
  QStringList out;
  for (ConvertFormat f : convertFormats()) out.append(convertFormat::raw(f));
  return out;
}

void DropActionsController::setConvertDisabled(const QSet<ConvertFormat>& formats) {
  if (formats == m_convertDisabled) return;
  m_convertDisabled = formats;
  emit convertFormatsChanged();
}

void DropActionsController::setConvertFormat(ConvertFormat format) {
  if (format == m_convertFormat) return;
  m_convertFormat = format;
  emit convertFormatChanged();
}

void DropActionsController::setProcessing(std::optional<DropAction> action) {
  if (action == m_processing) return;
  m_processing = action;
  emit processingChanged();
}

void DropActionsController::setUnzipMode(bool on) {
  if (on == m_unzipMode) return;
  m_unzipMode = on;
  emit unzipModeChanged();
}

void DropActionsController::analyze(const QList<QUrl>& urls) {
  QList<QString> imageExtensions;
  bool uploadable = false;
  // An empty list does not count as all zip. One other file is enough to turn it off: "a.zip" with
  // "b.png" is archived, not extracted.
  bool allZip = !urls.isEmpty();
  const auto& mimes = PhotoUpload::mimes();
  for (const QUrl& u : urls) {
    const QString ext = fileType::lowerExtension(u);
    if (fileType::isImage(u)) imageExtensions.append(ext);
    if (!uploadable && mimes.contains(ext)) uploadable = true;
    if (ext != QLatin1String("zip")) allZip = false;
  }

  // The set is built whole and handed over once, so disabledChanged fires at most once. One image
  // is enough to enable converting, and one file of an accepted type to enable the upload.
  QSet<int> disabled = absent();
  if (imageExtensions.isEmpty()) disabled.insert(int(DropAction::convert));
  if (!uploadable) disabled.insert(int(DropAction::vistrel));
  setDisabled(disabled);
  setConvertExpanded(false);
  setUnzipMode(allZip);

  QSet<ConvertFormat> formats;
  // std::all_of is true for an empty range, so without this check a drop with no images would
  // disable all formats. A format is dropped only when every image has it already: two PNG files
  // drop PNG, a PNG and a JPG drop nothing.
  if (!imageExtensions.isEmpty())
    for (ConvertFormat f : convertFormat::all())
      if (std::all_of(imageExtensions.begin(), imageExtensions.end(),
                      [f](const QString& ext) { return convertFormat::of(ext) == f; }))
        formats.insert(f);
  setConvertDisabled(formats);

  // The earlier choice stays while it is still offered. If JPG was chosen and all images are JPG,
  // the loop passes over JPG and settles on PNG.
  if (m_convertDisabled.contains(m_convertFormat)) {
    ConvertFormat next = ConvertFormat::jpg;
    for (ConvertFormat f : {ConvertFormat::jpg, ConvertFormat::png, ConvertFormat::heic})
      if (!m_convertDisabled.contains(f)) {
        next = f;
        break;
      }
    setConvertFormat(next);
  }
}

// Uses the process-wide list; for a controller made with its own list, pass that list to the other
// overload.
int DropActionsController::cellIndex(qreal x, qreal width) { return cellIndex(x, width, dropAction::shown()); }

// Returns a raw value, not a position. At width 600 with six cells each is 100 wide, so x = 250
// gives position 2, the shelf (raw 2). With the five cells left without a photo server each is 120
// wide, and the same x gives position 2, openWith (raw 3). An empty list gives 0.
int DropActionsController::cellIndex(qreal x, qreal width, const QList<DropAction>& shown) {
  if (shown.isEmpty()) return 0;
  const qreal w = width / qreal(shown.size());
  const qreal i = w > 0 ? std::trunc(x / w) : 0;
  // NaN is replaced before the clamp, which would let it through, and the clamp comes before the
  // cast, so a huge x cannot overflow the integer.
  const qsizetype k = qsizetype(std::clamp<qreal>(std::isnan(i) ? 0 : i, 0, qreal(shown.size() - 1)));
  return int(shown[k]);
}

// m_run goes first, so a waiting run is given up before its state is cleared. When the run itself
// calls this, m_run is already empty.
void DropActionsController::reset() {
  m_run.reset();
  setProcessing(std::nullopt);
  setDisabled(absent());
  setConvertDisabled({});
  setHighlighted(std::nullopt);
  setConvertExpanded(false);
  setUnzipMode(false);
}

void DropActionsController::selectConvertChip(int index) {
  const QList<ConvertFormat> formats = convertFormats();
  if (index < 0 || index >= formats.size()) return;
  setConvertFormat(formats[index]);
}

void DropActionsController::startProcessing(DropAction action, const QList<QUrl>& urls) {
  // Nothing is scheduled here; the page is closed first and the state cleared after.
  if (urls.isEmpty()) {
    if (onClose) onClose();
    reset();
    return;
  }
  setHighlighted(int(action));
  setProcessing(action);
  // The list is captured by value because the run outlasts the caller's reference. There is one
  // m_run, so a second start lets go of the earlier item.
  m_run = m_queue.after(kRunDelay, [this, action, urls] {
    // Reset drops this work item; keep it alive until the step is over.
    std::unique_ptr<WorkItem> self = std::move(m_run);
    // The shelf has its own path: onShelf is called and onClose is not.
    if (action == DropAction::shelf) {
      if (onShelf) onShelf(urls);
    } else {
      perform(action, urls);
      if (onClose) onClose();
    }
    // Must stay last, since perform() still reads the unzip mode that this clears. The callbacks
    // before it must leave the controller alive.
    reset();
  });
}

// Acts without checking the disabled set; a performer that is not set is skipped.
void DropActionsController::perform(DropAction action, const QList<QUrl>& urls) {
  if (urls.isEmpty()) return;
  auto run = [&urls](const std::function<void(const QList<QUrl>&)>& f) {
    if (f) f(urls);
  };
  switch (action) {
    case DropAction::airdrop: run(performers.airdrop); break;
    case DropAction::vistrel: run(performers.upload); break;
    case DropAction::shelf:
      if (onShelf) onShelf(urls);
      break;
    case DropAction::openWith: run(performers.openWith); break;
    case DropAction::convert:
      if (performers.convert) performers.convert(urls, m_convertFormat);
      break;
    case DropAction::zip: run(m_unzipMode ? performers.unzip : performers.zip); break;
  }
}

QVariantList DropActionsController::cells() const {
  QVariantList out;
  // Asked once per call, and only when the upload cell is shown; an unset callback counts as
  // signed out.
  const bool signedInNow = m_shown.contains(DropAction::vistrel) && signedIn && signedIn();
  for (DropAction a : m_shown) {
    const int raw = int(a);
    const bool disabled = m_disabled.contains(raw);
    const bool running = m_processing == a;
    // While one action runs, all other cells are dimmed.
    const bool dimmed = m_processing && !running;
    const bool lit = !disabled && m_highlighted == raw;
    const bool chips = a == DropAction::convert && !running && m_convertExpanded;
    const CellLook look = lookOf(a, m_unzipMode);
    QString subtitle;
    // The running text wins over the unzip text, which wins over the action's usual subtitle.
    if (running)
      subtitle = L(QStringLiteral("drop.processing"));
    else if (a == DropAction::zip && m_unzipMode)
      subtitle = L(QStringLiteral("drop.unzip.sub"));
    else
      subtitle = dropAction::subtitle(a, signedInNow);
    // Disabled wins over dimmed, so a cell that is both gets 0.32, not 0.45. An open chip row
    // suppresses the lit background.
    out.append(QVariantMap{
        {QStringLiteral("raw"), raw},
        {QStringLiteral("icon"), QString::fromLatin1(look.icon)},
        {QStringLiteral("title"), L(QString::fromLatin1(look.title))},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("disabled"), disabled},
        {QStringLiteral("running"), running},
        {QStringLiteral("dimmed"), dimmed},
        {QStringLiteral("lit"), lit},
        {QStringLiteral("chips"), chips},
        {QStringLiteral("opacity"), disabled ? kDisabledOpacity : dimmed ? kDimmedOpacity : 1.0},
        {QStringLiteral("filled"), !chips && (lit || running)},
        {QStringLiteral("subtitleOpacity"), running ? 0.85 : 0.5},
    });
  }
  return out;
}

QVariantList DropActionsController::chips() const {
  QVariantList out;
  for (ConvertFormat f : convertFormats())
    out.append(QVariantMap{{QStringLiteral("format"), convertFormat::raw(f)},
                           {QStringLiteral("icon"), QString::fromLatin1(chipIcon(f))},
                           {QStringLiteral("label"), convertFormat::raw(f)},
                           {QStringLiteral("selected"), f == m_convertFormat}});
  return out;
}

}  // namespace pebra
