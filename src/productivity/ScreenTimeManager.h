#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace pebra {

namespace platform {
class FrontmostApp;
struct FrontApp;
class SleepWake;
}  // namespace platform

// One application's use on one day (ScreenTimeManager::AppRec).
struct ScreenTimeAppRec {
  Q_GADGET
  Q_PROPERTY(QString bundleID MEMBER bundleID)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(double seconds MEMBER seconds)
  Q_PROPERTY(bool system READ isSystem)

 public:
  QString bundleID;
  QString name;
  double seconds = 0;
  std::optional<bool> system;  // absent only in files written elsewhere
  bool isSystem() const { return system.value_or(false); }
  bool operator==(const ScreenTimeAppRec&) const = default;
};

// The screen-time tracker: credits the time the user spends at the machine
// to the application in front, per local day, every 15 s and at each switch
// of application; groups uninterrupted use into sessions; keeps everything
// in "screentime.json" (days older than 90 dropped when read) and publishes
// today's figures. Main thread only.
class ScreenTimeManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The screen-time tracker is made by the application")
  // Today's rows, most used first, as AppRec values; system processes pooled.
  Q_PROPERTY(QVariantList apps READ appsVariant NOTIFY appsChanged)
  Q_PROPERTY(double total READ total NOTIFY totalChanged)
  Q_PROPERTY(int sessionCount READ sessionCount NOTIFY sessionCountChanged)
  Q_PROPERTY(double avgSession READ avgSession NOTIFY avgSessionChanged)
  Q_PROPERTY(double longestSession READ longestSession NOTIFY longestSessionChanged)
  // Time per category: {cat: raw value, seconds}, most used first.
  Q_PROPERTY(QVariantList categories READ categoriesVariant NOTIFY categoriesChanged)
  Q_PROPERTY(QDateTime dayDate READ dayDate NOTIFY dayDateChanged)

 public:
  // The pooled row's identifier: never in the store.
  static inline const QString kPooledID = QStringLiteral("pebra.system.other");

  using AppRec = ScreenTimeAppRec;

  // Everything recorded: day key ("yyyy-MM-dd") to records by identifier,
  // and to the session lengths in the order they ended.
  struct Store {
    QMap<QString, QMap<QString, AppRec>> apps;
    QMap<QString, QList<double>> sessions;
    bool operator==(const Store&) const = default;
  };

  enum class Cat { development, browsing, communication, productivity, entertainment, utilities, other };

  struct CatTime {
    Cat cat;
    double seconds = 0;
    bool operator==(const CatTime&) const = default;
  };

  struct Environment {
    QString file;                       // none: $XDG_DATA_HOME/Pebra/screentime.json
    std::function<QDateTime()> now;     // none: the system clock
    std::function<double()> idle;       // seconds since input; none: the platform's idle time
    platform::FrontmostApp* frontmost = nullptr;  // none: the platform's
    platform::SleepWake* sleep = nullptr;         // none: the platform's
  };

  explicit ScreenTimeManager(QObject* parent = nullptr);
  explicit ScreenTimeManager(Environment env, QObject* parent = nullptr);
  ~ScreenTimeManager() override;

  // Follows activations and sleep, takes the frontmost application and
  // starts the 15 s timer. Once.
  void start();
  // Credits the time since the previous tick to the application in front.
  void tick();
  // Records the running session for today when longer than 1 s.
  void endSession();
  // Writes the store atomically; failures are ignored.
  void save();
  // The handler of a change of the frontmost application.
  void activated();
  // Before sleep or power-off: tick, end the session, save.
  void willSleep();

  const QList<AppRec>& apps() const { return m_apps; }
  QVariantList appsVariant() const;
  double total() const { return m_total; }
  int sessionCount() const { return m_sessionCount; }
  double avgSession() const { return m_avgSession; }
  double longestSession() const { return m_longestSession; }
  const QList<CatTime>& categories() const { return m_categories; }
  QVariantList categoriesVariant() const;
  QDateTime dayDate() const { return m_dayDate; }
  const Store& store() const { return m_store; }
  QString fileURL() const { return m_file; }
  bool timerActive() const { return m_timer.isActive(); }

  static bool isSystemProc(const QString& bundleID, const QString& name);
  static Cat category(const QString& bundleID, const QString& name);
  // The application's icon from its desktop entry, looked up once per id;
  // none when it is not installed (nothing cached then).
  static std::optional<QIcon> icon(const QString& bundleID);
  static QString rawValue(Cat cat);
  static QColor color(Cat cat);
  // The local day of a moment: "yyyy-MM-dd", Gregorian, ASCII digits.
  static QString dayKey(const QDateTime& moment);

  // The file form of a store and back, strictly: a missing key or a value of
  // another type anywhere gives none.
  static QByteArray encode(const Store& store);
  static std::optional<Store> decode(const QByteArray& data);

 signals:
  void appsChanged();
  void totalChanged();
  void sessionCountChanged();
  void avgSessionChanged();
  void longestSessionChanged();
  void categoriesChanged();
  void dayDateChanged();

 private:
  QDateTime now() const;
  void beginFocus(const std::optional<platform::FrontApp>& app);
  void recompute();
  void load();
  // What the word lists say of an identifier and a name, looked up once.
  struct Words {
    bool system = false;
    Cat cat = Cat::other;
  };
  const Words& words(const QString& bundleID, const QString& name);

  Environment m_env;
  QString m_file;
  QList<AppRec> m_apps;
  double m_total = 0;
  int m_sessionCount = 0;
  double m_avgSession = 0;
  double m_longestSession = 0;
  QList<CatTime> m_categories;
  QDateTime m_dayDate;

  Store m_store;
  std::optional<QString> m_curBundle;
  QString m_curName;
  bool m_curIsSystem = false;
  std::optional<QDateTime> m_lastTick;
  double m_curSession = 0;
  QTimer m_timer;
  QDateTime m_savedAt;
  bool m_started = false;
  bool m_setAsidePending = false;  // the unreadable file on disk is kept, not overwritten
  QHash<QString, Words> m_words;
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::ScreenTimeAppRec)
