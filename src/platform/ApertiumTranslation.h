#pragma once

#include <QList>
#include <QString>

#include "platform/ApertiumPairs.h"
#include "platform/Facility.h"
#include "platform/Translation.h"

namespace pebra::platform {

// Translation by Apertium on this machine. The installed directions are the
// mode files of the data folder's "modes" folder; a text goes to
// `apertium -d <data> -u <mode>` on standard input (never a shell, the mode
// always one found there), in a process group of its own that is ended
// whole when the translation is given up: more than 64 KiB in, more than
// 1 MiB out, no end within the time-out, or its job destroyed.
class ApertiumTranslation : public Translation {
 public:
  struct Config {
    QString program = QStringLiteral("apertium");
    QString dataDir = QStringLiteral("/usr/share/apertium");
    int timeoutMs = apertium::kTimeoutMs;
  };

  ApertiumTranslation();
  explicit ApertiumTranslation(Config config);

  std::unique_ptr<TranslationSession> openSession(const QString& source, const QString& target) override;
  bool anyPairInstalled() override;

  // The directions installed now.
  QList<apertium::Mode> installed() const;

 private:
  Config m_config;
};

using Translator = Facility<Translation, ApertiumTranslation>;

}  // namespace pebra::platform
