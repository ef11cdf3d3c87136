#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pebra {

// What a strip button does when pressed.
class NotchAction {
 public:
  enum class Kind {
    openView,
    launchApp,
    openURL,
    openSettings,
    refreshNowPlaying,
    toggleWaveform,
    togglePin,
    lockKeyboard,
    none
  };

  NotchAction();  // none
  static NotchAction openView(const QString& id);
  static NotchAction launchApp(const QString& bundleId);
  static NotchAction openURL(const QString& address);
  // A payload-less kind; for a payload kind the payload is empty.
  static NotchAction make(Kind kind);

  Kind kind() const { return m_kind; }
  // The page id, bundle identifier or address; empty for payload-less kinds.
  QString payload() const { return m_payload; }
  bool hasPayload() const { return hasPayload(m_kind); }
  static bool hasPayload(Kind kind);

  bool operator==(const NotchAction& other) const;
  bool operator!=(const NotchAction& other) const { return !(*this == other); }

  // Human-readable text for menus, tooltips and editors.
  QString label() const;

  // The pages a button may open: the fixed pages, then "photos" when a photo
  // server is configured. Computed once per process.
  static const QStringList& panelIDs();
  // panelIDs() for a given answer of PhotoDrive::available().
  static QStringList panelIDs(bool photosAvailable);
  // The title of a page: its "panel." text for an id in panelIDs(), else the
  // id with each word capitalised.
  static QString pageTitle(const QString& id);
  // Each word of text with its first letter in upper case and the rest lower.
  static QString capitalized(const QString& text);

  // Case names as they appear in the JSON form ("openView", "togglePin", ...).
  static QString caseName(Kind kind);
  static std::optional<Kind> kindFromCaseName(const QString& name);

  // {"openView":{"_0":"media"}} or {"togglePin":{}}.
  QJsonObject toJson() const;
  // On failure returns std::nullopt and, if error != nullptr, sets a description.
  static std::optional<NotchAction> fromJson(const QJsonValue& v, QString* error = nullptr);

 private:
  NotchAction(Kind kind, const QString& payload) : m_kind(kind), m_payload(payload) {}

  Kind m_kind = Kind::none;
  QString m_payload;
};

// One button of a strip.
struct NotchButton {
  QString id;  // upper-case UUID, 36 chars
  QString symbol;
  NotchAction action;

  // A button with a new id.
  static NotchButton make(const QString& symbol, const NotchAction& action);
  // A new id: upper-case UUID text without braces.
  static QString newID();

  bool operator==(const NotchButton& other) const;
  bool operator!=(const NotchButton& other) const { return !(*this == other); }

  QJsonObject toJson() const;
  static std::optional<NotchButton> fromJson(const QJsonValue& v, QString* error = nullptr);

  // The palette of the layout editor. Built once per process.
  static const QList<NotchButton>& catalog();
  // The palette for a given answer of PhotoDrive::available() (new ids each call).
  static QList<NotchButton> catalog(bool photosAvailable);
};

using NotchStrip = QList<NotchButton>;

// Default strips; each call makes new buttons with new ids.
NotchStrip defaultRight();
NotchStrip defaultBottom();
NotchStrip defaultHeader();

// Whole strip from JSON data; std::nullopt when the data is not an array of
// buttons or any element fails.
std::optional<NotchStrip> decodeStrip(const QByteArray& json, QString* error = nullptr);
QByteArray encodeStrip(const NotchStrip& strip);  // compact JSON array

// Drops button into strip at index `at`: moves it when already present (same
// id or same action), else adds it when the strip holds fewer than `max`
// buttons. std::nullopt when it does not fit.
std::optional<NotchStrip> placing(const NotchStrip& strip, const NotchButton& button, int at, int max);

}  // namespace pebra
