#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace pebra {

class WorkItem;
class WorkQueue;

// The quick actions offered for files dragged onto the notch, by raw value.
enum class DropAction { airdrop = 0, vistrel = 1, shelf = 2, openWith = 3, convert = 4, zip = 5 };

namespace dropAction {
// The offered actions in raw-value order, without the upload when no photo
// server is configured; computed once.
const QList<DropAction>& shown();
// The offered actions for a given photo-server state.
QList<DropAction> shownFor(bool photoServer);
std::optional<DropAction> fromRawValue(int raw);
}  // namespace dropAction

// The model of the drop-actions page: the cell under the drag, which
// actions cannot run on the dragged files, the conversion-format chips, and
// the action being run. Main thread only.
class DropActionsController : public QObject {
  Q_OBJECT
  // -1 while no cell is highlighted.
  Q_PROPERTY(int highlighted READ highlightedOrNone NOTIFY highlightedChanged)
  Q_PROPERTY(bool convertExpanded READ convertExpanded WRITE setConvertExpanded NOTIFY convertExpandedChanged)
  Q_PROPERTY(QVariantList disabled READ disabledList NOTIFY disabledChanged)
  Q_PROPERTY(QStringList convertFormats READ convertFormats NOTIFY convertFormatsChanged)
  Q_PROPERTY(int chosenFormat READ chosenFormat NOTIFY chosenFormatChanged)
  // -1 while nothing runs.
  Q_PROPERTY(int processing READ processingOrNone NOTIFY processingChanged)
  Q_PROPERTY(bool unpack READ unpack NOTIFY unpackChanged)

 public:
  static constexpr double kRunDelay = 0.6;

  // queue: where the delayed run is scheduled (the event loop's when none).
  explicit DropActionsController(WorkQueue* queue = nullptr, QObject* parent = nullptr);
  ~DropActionsController() override;

  std::optional<int> highlighted() const { return m_highlighted; }
  int highlightedOrNone() const { return m_highlighted.value_or(-1); }
  void setHighlighted(std::optional<int> raw);

  bool convertExpanded() const { return m_convertExpanded; }
  void setConvertExpanded(bool expanded);

  const QSet<int>& disabled() const { return m_disabled; }
  QVariantList disabledList() const;
  void setDisabled(const QSet<int>& raws);

  const QStringList& convertFormats() const { return m_convertFormats; }
  void setConvertFormats(const QStringList& formats);
  int chosenFormat() const { return m_chosenFormat; }

  std::optional<DropAction> processing() const { return m_processing; }
  int processingOrNone() const { return m_processing ? int(*m_processing) : -1; }
  bool unpack() const { return m_unpack; }

  // The page wants the files put into the tray.
  std::function<void(const QList<QUrl>&)> onShelf;
  // The page wants to close.
  std::function<void()> onClose;

  // Takes the dragged files: collapses the format chips and sets which
  // actions and formats are disabled for them.
  void analyze(const QList<QUrl>& urls);
  // The raw value of the cell under x in a strip `width` wide shared equally
  // by the shown actions; x is clamped to the first and the last cell.
  static int cellIndex(qreal x, qreal width);
  static int cellIndex(qreal x, qreal width, const QList<DropAction>& shown);
  // Clears the running action, the disabled sets, the highlight, the chips'
  // expansion and the unpack flag.
  Q_INVOKABLE void reset();
  // Chooses the format of a chip; an index outside the formats is ignored.
  Q_INVOKABLE void selectConvertChip(int index);
  // Runs an action on files 0.6 s later; with no files the page closes.
  void startProcessing(DropAction action, const QList<QUrl>& urls);

 signals:
  void highlightedChanged();
  void convertExpandedChanged();
  void disabledChanged();
  void convertFormatsChanged();
  void chosenFormatChanged();
  void processingChanged();
  void unpackChanged();
  // An action other than the tray is due on the files.
  void performRequested(pebra::DropAction action, const QList<QUrl>& urls);

 private:
  void setProcessing(std::optional<DropAction> action);
  void perform(DropAction action, const QList<QUrl>& urls);

  WorkQueue& m_queue;
  std::optional<int> m_highlighted;
  bool m_convertExpanded = false;
  QSet<int> m_disabled;
  QSet<int> m_disabledFormats;
  QStringList m_convertFormats;
  int m_chosenFormat = 0;
  std::optional<DropAction> m_processing;
  bool m_unpack = false;
  std::unique_ptr<WorkItem> m_run;
};

}  // namespace pebra
