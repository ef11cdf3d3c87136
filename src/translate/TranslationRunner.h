#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Translation.h"

namespace pebra {

// What is missing for a translation that failed for want of a language
// pair: the key of its text and the package it names. Its text is made in
// the interface language of the moment.
struct TranslateHint {
  QString key;
  QString package;
  bool operator==(const TranslateHint&) const = default;

  static TranslateHint of(const platform::TranslationResult& result);
  bool isEmpty() const { return key.isEmpty(); }
  QString text() const;
};

// The translation session of a view and the one translation running in it.
// A session is kept while its pair stays the same and replaced for a new
// pair. Only the latest translation reports: starting another, replacing
// the session or stop() ends the running one without a word. Main thread.
class TranslationRunner {
 public:
  struct Config {
    QString source;  // empty: found from the text
    QString target;
    bool operator==(const Config&) const = default;
  };

  TranslationRunner();
  ~TranslationRunner();

  std::optional<Config> config() const { return m_config; }
  // Keeps the session for the same pair (true), opens a new one otherwise
  // (false).
  bool configure(const Config& config);
  // Prepares the session and translates text in it; done gets the result
  // unless a newer run or stop() comes first. Needs a configuration.
  void run(const QString& text, std::function<void(const platform::TranslationResult&)> done);
  bool running() const { return bool(m_job); }
  void stop();

 private:
  std::optional<Config> m_config;
  std::unique_ptr<platform::TranslationSession> m_session;
  std::unique_ptr<platform::TranslationJob> m_job;
};

}  // namespace pebra
