#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

namespace pebra {

// The countdown of the home page's timer widget; one process-wide instance.
// `end`: when the running countdown ends, none while none runs; `rang`: the
// length in minutes of the countdown that has just finished and is ringing,
// none otherwise; `finished` is called with that length when a countdown
// ends. Main thread only.
class QuickTimer : public QObject {
  Q_OBJECT
  // Invalid while no countdown runs.
  Q_PROPERTY(QDateTime end READ endOrInvalid NOTIFY endChanged)
  Q_PROPERTY(bool hasEnd READ hasEnd NOTIFY endChanged)
  // Null while not ringing.
  Q_PROPERTY(QVariant rang READ rangVariant NOTIFY rangChanged)

 public:
  explicit QuickTimer(QObject* parent = nullptr);

  static QuickTimer& shared();

  std::optional<QDateTime> end() const { return m_end; }
  QDateTime endOrInvalid() const { return m_end.value_or(QDateTime()); }
  bool hasEnd() const { return m_end.has_value(); }
  std::optional<int> rang() const { return m_rang; }
  QVariant rangVariant() const { return m_rang ? QVariant(*m_rang) : QVariant(); }

  // Each notifies only on a change.
  void setEnd(const std::optional<QDateTime>& end);
  void setRang(const std::optional<int>& minutes);

  std::function<void(int)> finished;

 signals:
  void endChanged();
  void rangChanged();

 private:
  std::optional<QDateTime> m_end;
  std::optional<int> m_rang;
};

}  // namespace pebra
