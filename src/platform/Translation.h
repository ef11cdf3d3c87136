#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace pebra::platform {

// How a translation ended. A failure for want of a language pair says so:
// `hintKey` is "translate.install" with the Debian package that brings the
// pair, or "translate.noPair" when no package has it. Other failures (too
// long, no answer, a crash) carry no hint.
struct TranslationResult {
  bool ok = false;
  QString text;
  QString hintKey;
  QString package;
  bool operator==(const TranslationResult&) const = default;

  static TranslationResult success(const QString& text) { return {true, text, {}, {}}; }
  static TranslationResult failure() { return {}; }
};

// One running translation; destroying it ends the work, and its callback is
// not called any more.
class TranslationJob {
 public:
  virtual ~TranslationJob() = default;
};

// Translations from one language into another. Languages are the codes of
// the program's language table ("en", "zh-Hans"); an empty source lets the
// engine find the language of each text.
class TranslationSession {
 public:
  virtual ~TranslationSession() = default;
  virtual QString source() const = 0;
  virtual QString target() const = 0;
  // Learns again which language pairs are installed.
  virtual void prepare() = 0;
  // Starts translating text; done runs once on the main thread, never
  // inside this call.
  virtual std::unique_ptr<TranslationJob> translate(const QString& text,
                                                    std::function<void(const TranslationResult&)> done) = 0;
};

// The translation engine of the system.
class Translation {
 public:
  virtual ~Translation() = default;
  virtual std::unique_ptr<TranslationSession> openSession(const QString& source, const QString& target) = 0;
  // Whether some language pair is installed now.
  virtual bool anyPairInstalled() = 0;
};

}  // namespace pebra::platform
