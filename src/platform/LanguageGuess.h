#pragma once

#include <QString>

#include "platform/ApertiumPairs.h"

namespace pebra::platform {

// The languages a text is most likely written in (CLD2, on this thread; fast
// for the lengths a translation takes), in the program's language codes.
apertium::Guess guessLanguage(const QString& text);

}  // namespace pebra::platform
