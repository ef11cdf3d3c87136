#include "shelf/DropActionsController.h"

#include <algorithm>
#include <cmath>

#include "core/WorkQueue.h"
#include "photos/PhotoDrive.h"

namespace pebra {

namespace dropAction {

QList<DropAction> shownFor(bool photoServer) {
  QList<DropAction> out;
  for (DropAction a : {DropAction::airdrop, DropAction::vistrel, DropAction::shelf, DropAction::openWith,
                       DropAction::convert, DropAction::zip})
    if (a != DropAction::vistrel || photoServer) out.append(a);
  return out;
}

const QList<DropAction>& shown() {
  static const QList<DropAction> list = shownFor(PhotoDrive::available());
  return list;
}

std::optional<DropAction> fromRawValue(int raw) {
  if (raw < 0 || raw > 5) return std::nullopt;
  return DropAction(raw);
}

}  // namespace dropAction

DropActionsController::DropActionsController(WorkQueue* queue, QObject* parent)
    : QObject(parent), m_queue(queue ? *queue : WorkQueue::main()) {}

DropActionsController::~DropActionsController() = default;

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

void DropActionsController::setConvertFormats(const QStringList& formats) {
  if (formats == m_convertFormats) return;
  m_convertFormats = formats;
  emit convertFormatsChanged();
}

void DropActionsController::setProcessing(std::optional<DropAction> action) {
  if (action == m_processing) return;
  m_processing = action;
  emit processingChanged();
}

void DropActionsController::analyze(const QList<QUrl>&) {
  // Every action and format is offered, whatever the files.
  setDisabled({});
  m_disabledFormats.clear();
  if (m_unpack) {
    m_unpack = false;
    emit unpackChanged();
  }
  setConvertExpanded(false);
}

int DropActionsController::cellIndex(qreal x, qreal width) { return cellIndex(x, width, dropAction::shown()); }

int DropActionsController::cellIndex(qreal x, qreal width, const QList<DropAction>& shown) {
  if (shown.isEmpty()) return 0;
  const qreal w = width / qreal(shown.size());
  const qreal i = w > 0 ? std::trunc(x / w) : 0;
  const qsizetype k = qsizetype(std::clamp<qreal>(std::isnan(i) ? 0 : i, 0, qreal(shown.size() - 1)));
  return int(shown[k]);
}

void DropActionsController::reset() {
  m_run.reset();
  setProcessing(std::nullopt);
  setDisabled({});
  m_disabledFormats.clear();
  setHighlighted(std::nullopt);
  setConvertExpanded(false);
  if (m_unpack) {
    m_unpack = false;
    emit unpackChanged();
  }
}

void DropActionsController::selectConvertChip(int index) {
  if (index < 0 || index >= m_convertFormats.size()) return;
  if (index == m_chosenFormat) return;
  m_chosenFormat = index;
  emit chosenFormatChanged();
}

void DropActionsController::startProcessing(DropAction action, const QList<QUrl>& urls) {
  if (urls.isEmpty()) {
    if (onClose) onClose();
    reset();
    return;
  }
  setProcessing(action);
  m_run = m_queue.after(kRunDelay, [this, action, urls] {
    m_run.reset();
    perform(action, urls);
  });
}

void DropActionsController::perform(DropAction action, const QList<QUrl>& urls) {
  if (action == DropAction::shelf) {
    setProcessing(std::nullopt);
    if (onShelf) onShelf(urls);
    return;
  }
  emit performRequested(action, urls);
}

}  // namespace pebra
