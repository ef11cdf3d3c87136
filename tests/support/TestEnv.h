#pragma once

#include <QString>

class QImage;

namespace pebra::test {

// How long a test waits for something that must happen: far beyond what it
// takes, so that a machine busy on every core still gets there in time.
constexpr int kPatienceMs = 20000;

// Points HOME and the XDG config, data, cache and runtime folders at
// subfolders of root.
void pointXdgAt(const QString& root);

// The temporary root set by the test entry point.
QString tempRoot();

// Path of a fixture file under tests/fixtures.
QString fixturePath(const QString& name);

// The folder screenshots go to, created first: PEBRA_SHOTS_DIR when it is
// set, else "shots" in the test program's temporary root.
QString shotsDir();

// Saves image as name (a file name, possibly under subfolders) in
// shotsDir(); false when it could not be written.
bool saveShot(const QImage& image, const QString& name);

}  // namespace pebra::test
