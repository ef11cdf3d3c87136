#pragma once

#include <QString>

namespace pebra::test {

// Points HOME and the XDG config, data, cache and runtime folders at
// subfolders of root.
void pointXdgAt(const QString& root);

// The temporary root set by the test entry point.
QString tempRoot();

// Path of a fixture file under tests/fixtures.
QString fixturePath(const QString& name);

}  // namespace pebra::test
