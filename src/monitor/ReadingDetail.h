#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "monitor/SystemStatsManager.h"
#include <optional>

#include "monitor/Reading.h"
#include "monitor/SystemSnapshot.h"

namespace pebra {

namespace platform {
class SystemFiles;
}

// What a reading's detail page shows, as values: every text, colour and
// row is decided here; the view (ReadingDetail.qml) lays them out.
namespace readingDetail {

// A ring with its value and label inside.
struct GaugeLook {
  QString value;
  QString label;
  double fraction = 0;
  QColor color;
  bool operator==(const GaugeLook&) const = default;
};

// One item of a section.
struct Row {
  enum Kind { Title, Legend, Fact, Bar, Gauges, Cores, GpuGauges, Stack };
  Kind kind = Fact;
  QString label;   // title, legend, fact: the key's text
  QString value;   // title, legend, fact
  QColor color;    // legend: the dot; fact: the value; bar: the fill
  bool strong = false;     // fact: the strong form
  double fraction = 0;     // bar
  QList<GaugeLook> gauges; // gauges
  bool spread = false;     // gauges: spread over the width (else centred, 18 pt apart)
  QList<Row> rows;         // stack: its rows, 7 pt apart
  bool operator==(const Row&) const = default;
};

struct RingLook {
  double fraction = 0;
  QColor color;
  bool operator==(const RingLook&) const = default;
};

// The per-core rings and the two core-group legends.
struct CoresLook {
  QList<RingLook> rings;
  double ringSize = 17;
  QList<Row> legends;
};

// The graphics gauges, with the section title where it shows.
struct GpuLook {
  bool titled = false;
  QString title;
  QList<GaugeLook> gauges;
};

// One row of the process list; a filler keeps the row's place.
struct ProcessRow {
  bool filler = true;
  QString name;
  QString path;
  QString value;
  bool operator==(const ProcessRow&) const = default;
};

struct SpanLook {
  double span = 180;
  QString label;
  bool on = false;
  bool operator==(const SpanLook&) const = default;
};

// The text of a reading's title key ("CPU", "Memory", ...).
QString title(Reading r);
QString headline(Reading r, const SystemSnapshot& s);
// The spans in picker order, the current one marked.
QList<SpanLook> spans(double current);
// The label of a span: exact 180 and 3600, any other value the day.
QString spanLabel(double span);
// The two legend rows under the chart (cpu, network, storage only).
QList<Row> legend(Reading r, const SystemSnapshot& s);
// The legend's rows stack (narrow network and storage) instead of standing side by side.
bool legendStacked(Reading r, bool wide);

bool showsProcesses(Reading r);
// The sorted process list (stable, descending by share on the cpu page, by
// memory elsewhere), padded with fillers to 7 rows wide, 5 narrow.
QList<ProcessRow> processRows(Reading r, const QList<ProcessUse>& list, bool wide);

// The reading's own section.
QList<Row> middle(Reading r, const SystemSnapshot& s, bool wide, const std::optional<QString>& batteryHealth);
CoresLook cores(const SystemSnapshot& s, bool wide);
// Side of a core ring: (232 wide, 250 narrow) / cores − 2, at most 17, at
// least 1.
double ringSize(int cores, bool wide);
GpuLook gpuGauges(Reading page, const SystemSnapshot& s, bool wide);
QColor gaugeColor(Reading page);
GaugeLook heat(Reading page, const QString& label, std::optional<double> celsius);
GaugeLook fan(Reading page, int index, const FanSpeed& f);
// "1,50  1,25  0,90".
QString loads(const QList<double>& load);
// "12,3 W" of the magnitude; "--" when absent.
QString power(std::optional<double> watts);

// The boot time of /proc/stat, seconds since 1970; absent when unreadable.
std::optional<double> bootDateOf(const platform::SystemFiles& files);
// bootDateOf the machine, read once per process.
std::optional<double> bootDate();
// The uptime text at `now` (seconds since 2001); "--" without a boot time.
QString uptime(std::optional<double> boot, double now);

QVariantMap toMap(const Row& row);
QVariantMap toMap(const GaugeLook& g);

}  // namespace readingDetail

// The model of one reading's detail page (QML "ReadingDetailModel"). Its
// texts and rows follow the service: they are notified whenever it
// publishes a sample, a process list or the battery health. While `active`
// (the page on screen) the cpu and memory pages hold one process watcher
// and the battery page asks for a battery-health read; leaving the screen,
// switching reading or going away gives the watcher back, exactly once.
class ReadingDetailModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::SystemStatsManager* stats READ stats WRITE setStats NOTIFY statsChanged)
  Q_PROPERTY(QString reading READ readingName WRITE setReading NOTIFY readingChanged)
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)
  Q_PROPERTY(double span READ span WRITE setSpan NOTIFY spanChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

  Q_PROPERTY(QString title READ title NOTIFY readingChanged)
  Q_PROPERTY(QColor color READ color NOTIFY readingChanged)
  Q_PROPERTY(QString headline READ headline NOTIFY changed)
  Q_PROPERTY(QVariantList spans READ spanList NOTIFY spanChanged)
  Q_PROPERTY(QVariantList legend READ legendList NOTIFY changed)
  Q_PROPERTY(bool legendStacked READ legendStacked NOTIFY wideChanged)
  Q_PROPERTY(bool showsProcesses READ showsProcesses NOTIFY readingChanged)
  Q_PROPERTY(QVariantList processes READ processList NOTIFY changed)
  Q_PROPERTY(QVariantList middle READ middleList NOTIFY changed)
  Q_PROPERTY(QVariantMap cores READ coresMap NOTIFY changed)
  Q_PROPERTY(QVariantMap gpuGauges READ gpuMap NOTIFY changed)
  Q_PROPERTY(QVariantMap loadsRow READ loadsRow NOTIFY changed)
  Q_PROPERTY(QVariantMap uptimeRow READ uptimeRow NOTIFY changed)
  Q_PROPERTY(QStringList narrowBlocks READ narrowBlocks NOTIFY readingChanged)

 public:
  explicit ReadingDetailModel(QObject* parent = nullptr);
  ~ReadingDetailModel() override;

  SystemStatsManager* stats() const;
  void setStats(SystemStatsManager* s);
  Reading reading() const { return m_reading; }
  QString readingName() const;
  void setReading(const QString& name);
  bool wide() const { return m_wide; }
  void setWide(bool w);
  double span() const { return m_span; }
  void setSpan(double s);
  bool active() const { return m_active; }
  void setActive(bool a);
  // The watcher this page holds now.
  bool watching() const { return m_watching; }

  QString title() const { return readingDetail::title(m_reading); }
  QColor color() const { return reading::color(m_reading); }
  QString headline() const;
  QVariantList spanList() const;
  QVariantList legendList() const;
  bool legendStacked() const { return readingDetail::legendStacked(m_reading, m_wide); }
  bool showsProcesses() const { return readingDetail::showsProcesses(m_reading); }
  QList<readingDetail::ProcessRow> processRows() const;
  QVariantList processList() const;
  QList<readingDetail::Row> middle() const;
  QVariantList middleList() const;
  QVariantMap coresMap() const;
  QVariantMap gpuMap() const;
  readingDetail::Row loads() const;
  readingDetail::Row uptime() const;
  QVariantMap loadsRow() const { return readingDetail::toMap(loads()); }
  QVariantMap uptimeRow() const { return readingDetail::toMap(uptime()); }
  // The narrow form's blocks, in order: "graph", then "cores", "processes",
  // "gpuGauges", "loads", "uptime" on the cpu page, else "middle" (and
  // "processes" on the memory page).
  QStringList narrowBlocks() const;

 signals:
  void statsChanged();
  void readingChanged();
  void wideChanged();
  void spanChanged();
  void activeChanged();
  void changed();

 private:
  void follow();
  void settle();  // takes or gives back the watcher to match the state
  SystemSnapshot snapshot() const;

  QPointer<SystemStatsManager> m_stats;
  QList<QMetaObject::Connection> m_links;
  Reading m_reading = Reading::cpu;
  bool m_wide = true;
  double m_span = 180;
  bool m_active = false;
  bool m_watching = false;
  QPointer<SystemStatsManager> m_watched;  // the service holding our watcher
};

}  // namespace pebra
