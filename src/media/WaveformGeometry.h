#pragma once

#include <optional>

#include "media/WaveformStyle.h"

namespace pebra::waveform {

// Counts the view builds; anything outside is refused and builds no bars.
constexpr int kMinBars = 1;
constexpr int kMaxBars = 128;
// Height of a bar at rest, whatever the view's height.
constexpr double kRestHeight = 3.0;
// Frames per second of the motion while playing.
constexpr int kFramesPerSecond = 24;

struct StyleConstants {
  double gap;        // points between bars
  double baseSpeed;  // radians per second of the slowest bar
  double phaseStep;  // phase difference between neighbouring bars
  bool fromBottom;   // bars grow up from the bottom edge (else about the middle)
};
StyleConstants constants(WaveformStyle style);

// The count the view asks for: values below 1 are raised to 1.
int requestedCount(int barCount);

// The row of bars for a view of width × height.
struct Layout {
  int count = 0;
  double width = 0, height = 0;
  double barWidth = 0;   // at least 2
  double gap = 0;
  double x0 = 0;         // left edge of the first bar; negative when the row overflows
  double minHeight = 0;  // lowest height of a moving bar
  double travel = 0;     // height - minHeight
  double radius = 0;     // corner radius
  bool fromBottom = false;

  double centreX(int i) const { return x0 + i * (barWidth + gap) + barWidth / 2; }
  double left(int i) const { return x0 + i * (barWidth + gap); }
  // Top edge of a bar of height h (y grows downwards).
  double top(double h) const { return fromBottom ? height - h : (height - h) / 2; }
};

// Absent when nothing is built: a size of 0 or less, a size that is not
// finite, or a count outside 1...128.
std::optional<Layout> layout(double width, double height, int count, WaveformStyle style);

// The fixed motion of bar i: an envelope value 0...1, a speed, the time of
// one rise (a fall takes as long), and where in its cycle the bar starts.
double amplitude(int i);
double speed(int i, WaveformStyle style);
double halfPeriod(int i, WaveformStyle style);
double timeOffset(int i, WaveformStyle style);

// Ease-in-ease-out timing, the cubic Bézier (0.42, 0) (0.58, 1), for x in 0...1.
double easeInOut(double x);

// Height of bar i, t seconds after playing started: it rises from
// minHeight + 0.4·a·travel to minHeight + a·travel and falls back, forever.
double barHeight(const Layout& l, int i, double t, WaveformStyle style);

}  // namespace pebra::waveform
