#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "shelf/ConvertFormat.h"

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
// The cell's subtitle: sending to nearby devices has no counterpart here
// and says so; the upload's follows the sign-in state.
QString subtitle(DropAction action, bool signedIn);
}  // namespace dropAction

// The model of the drop-actions page: the cell under the drag, which
// actions cannot run on the dragged files, the conversion-format chips, the
// action being run, and how each cell is drawn. Main thread only.
class DropActionsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made in C++")
  // -1 while no cell is highlighted.
  Q_PROPERTY(int highlighted READ highlightedOrNone NOTIFY highlightedChanged)
  Q_PROPERTY(bool convertExpanded READ convertExpanded WRITE setConvertExpanded NOTIFY convertExpandedChanged)
  Q_PROPERTY(QVariantList disabled READ disabledList NOTIFY disabledChanged)
  // The formats' raw values ("PNG", "JPG", "HEIC").
  Q_PROPERTY(QStringList convertFormats READ convertFormatNames NOTIFY convertFormatsChanged)
  Q_PROPERTY(QString convertFormat READ convertFormatName NOTIFY convertFormatChanged)
  // -1 while nothing runs.
  Q_PROPERTY(int processing READ processingOrNone NOTIFY processingChanged)
  Q_PROPERTY(bool unzipMode READ unzipMode NOTIFY unzipModeChanged)
  // One map per shown cell, in order: raw, icon, title, subtitle (texts
  // looked up now), disabled, running, dimmed, lit, chips, opacity, filled
  // (the lit background).
  Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
  // One map per offered format: format, icon, label, selected.
  Q_PROPERTY(QVariantList chips READ chips NOTIFY cellsChanged)

 public:
  static constexpr double kRunDelay = 0.6;
  static constexpr double kDisabledOpacity = 0.32;
  static constexpr double kDimmedOpacity = 0.45;

  // What perform() hands the files to; the defaults are the real actions.
  struct Performers {
    std::function<void(const QList<QUrl>&)> airdrop;  // none on this system
    std::function<void(const QList<QUrl>&)> upload;
    std::function<void(const QList<QUrl>&)> openWith;
    std::function<void(const QList<QUrl>&, ConvertFormat)> convert;
    std::function<void(const QList<QUrl>&)> zip;
    std::function<void(const QList<QUrl>&)> unzip;
    static Performers real();
  };

  // queue: where the delayed run is scheduled (the event loop's when none).
  // `shown`: the cells (dropAction::shown() when none).
  explicit DropActionsController(WorkQueue* queue = nullptr, QObject* parent = nullptr,
                                 std::optional<QList<DropAction>> shown = std::nullopt);
  ~DropActionsController() override;

  std::optional<int> highlighted() const { return m_highlighted; }
  int highlightedOrNone() const { return m_highlighted.value_or(-1); }
  void setHighlighted(std::optional<int> raw);

  bool convertExpanded() const { return m_convertExpanded; }
  void setConvertExpanded(bool expanded);

  const QSet<int>& disabled() const { return m_disabled; }
  QVariantList disabledList() const;
  void setDisabled(const QSet<int>& raws);

  ConvertFormat convertFormat() const { return m_convertFormat; }
  QString convertFormatName() const { return convertFormat::raw(m_convertFormat); }
  const QSet<ConvertFormat>& convertDisabled() const { return m_convertDisabled; }
  // The formats offered, in chip order.
  QList<ConvertFormat> convertFormats() const;
  QStringList convertFormatNames() const;

  std::optional<DropAction> processing() const { return m_processing; }
  int processingOrNone() const { return m_processing ? int(*m_processing) : -1; }
  bool unzipMode() const { return m_unzipMode; }

  const QList<DropAction>& shown() const { return m_shown; }
  QVariantList cells() const;
  QVariantList chips() const;

  // The page wants the files put into the tray.
  std::function<void(const QList<QUrl>&)> onShelf;
  // The page wants to close.
  std::function<void()> onClose;
  Performers performers = Performers::real();
  // Whether the photo server is signed in (the upload cell's subtitle).
  std::function<bool()> signedIn;

  // Takes the dragged files: collapses the format chips and sets which
  // actions and formats are disabled for them, whether the archive cell
  // unzips, and the preselected format.
  void analyze(const QList<QUrl>& urls);
  // The raw value of the cell under x in a strip `width` wide shared equally
  // by the shown actions; x is clamped to the first and the last cell.
  static int cellIndex(qreal x, qreal width);
  static int cellIndex(qreal x, qreal width, const QList<DropAction>& shown);
  // Clears the running action, the disabled sets, the highlight, the chips'
  // expansion and the unzip mode; the format and the callbacks stay.
  Q_INVOKABLE void reset();
  // Chooses the format of a chip; an index outside the formats is ignored.
  Q_INVOKABLE void selectConvertChip(int index);
  // Highlights and marks the action as running, and runs it 0.6 s later
  // (then resets); with no files the page closes at once.
  void startProcessing(DropAction action, const QList<QUrl>& urls);
  // Carries an action out at once; nothing for no files.
  void perform(DropAction action, const QList<QUrl>& urls);

 signals:
  void highlightedChanged();
  void convertExpandedChanged();
  void disabledChanged();
  void convertFormatsChanged();
  void convertFormatChanged();
  void processingChanged();
  void unzipModeChanged();
  void cellsChanged();

 private:
  void setProcessing(std::optional<DropAction> action);
  void setUnzipMode(bool on);
  void setConvertDisabled(const QSet<ConvertFormat>& formats);
  void setConvertFormat(ConvertFormat format);
  // Actions this system never offers.
  static QSet<int> absent();

  WorkQueue& m_queue;
  QList<DropAction> m_shown;
  std::optional<int> m_highlighted;
  bool m_convertExpanded = false;
  QSet<int> m_disabled;
  ConvertFormat m_convertFormat = ConvertFormat::jpg;
  QSet<ConvertFormat> m_convertDisabled;
  std::optional<DropAction> m_processing;
  bool m_unzipMode = false;
  std::unique_ptr<WorkItem> m_run;
};

}  // namespace pebra
