#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <optional>

namespace pebra {

// The white drop that marks the selected tab of the bottom tab bar and flows
// from the old tab to the new one. Everything here is a pure function of its
// inputs, so the shape and the movement are checked without drawing.
//
// Coordinates are points from the left edge of the tab row; tab i spans
// kPitch·i to kPitch·i + 58 and its centre lies at kPitch·i + kCentre, the
// icons' centre line kIconY below the row's top edge.
struct FlowingDrop {
  static constexpr double kPitch = 60;
  static constexpr double kCentre = 29;
  static constexpr double kIconY = 12;
  static constexpr double kDuration = 0.6;   // seconds of one movement
  static constexpr double kSettleSlack = 0.05;  // the check runs this long after the end
  static constexpr double kMaxHalfHeight = 13.5;

  static double tabCentre(int index) { return kPitch * index + kCentre; }

  // The phases of a movement at progress P (0...1).
  struct Phases {
    double headFraction = 0;  // hF
    double headEase = 0;      // eH = 1 − (1 − hF)³
    double tailFraction = 0;  // tF
    double tailEase = 0;      // eT = tF²·(3 − 2tF)
    double wobbleTime = 0;    // c, from 0 at P = 0.7, unbounded above
    double wobble = 0;        // w = (1 − c)·sin(2πc)·3.5
  };
  static Phases phases(double progress);

  // The two ends of the drop and the values the outline is built from.
  struct Ends {
    double headX = 0, tailX = 0;
    double distance = 0;  // m
    double stretch = 0;   // g
    double headHalfHeight = 0, headHalfWidth = 0;  // kH, wH
    double tailHalfHeight = 0, tailHalfWidth = 0;  // kT, wT
    double left = 0, right = 0;                    // L, R
  };
  static Ends ends(double startX, double endX, double progress);

  // The x positions the outline is sampled at: every 1 pt, every 0.2 pt
  // within 4 pt of either end, always ending at `right`. Empty when
  // right ≤ left.
  static QList<double> samples(double left, double right);

  // Half the drop's height at x (above and below the icons' centre line).
  static double halfHeight(const Ends& e, double x);

  // The closed outline in rect (origin = the row's top-left).
  static QPainterPath outline(double startX, double endX, double progress, const QRectF& rect);
  // The outline's vertices in drawing order (upper edge left to right, then
  // lower edge right to left), before closing.
  static QList<QPointF> outlinePoints(double startX, double endX, double progress, const QRectF& rect);

  // The movement state of a tab row: where the current movement starts
  // (absent: the drop rests on the selected tab), when it started (seconds
  // on the row's clock) and whether it is animating.
  struct State {
    std::optional<double> from;
    double left = -1e9;  // the distant past
    bool flowing = false;
    bool operator==(const State&) const = default;
  };

  // The head fraction of a movement that started at `left`, at `now`.
  static double headFractionAt(double left, double now);
  // The state after the selection changed from oldIndex to newIndex at now.
  static State selectionChanged(const State& state, std::optional<int> oldIndex, std::optional<int> newIndex,
                                double now);
  // The state after the check scheduled by a change runs at `now`: flowing
  // ends once a whole movement has passed since the latest change.
  static State settleCheck(const State& state, double now);
  // When that check runs for a change made at `changedAt`.
  static double settleCheckTime(double changedAt) { return changedAt + kDuration + kSettleSlack; }

  // What a frame at `now` draws for the selected tab.
  struct Frame {
    double startX = 0, endX = 0, progress = 1;
  };
  static Frame frame(const State& state, int selectedIndex, double now);
};

}  // namespace pebra
