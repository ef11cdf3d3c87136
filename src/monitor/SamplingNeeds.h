#pragma once

#include <QObject>
#include <QSet>

#include "monitor/Reading.h"

namespace pebra {

// What the application asks of the system monitor's sampling service: how
// much to sample and when. The sampling service implements it.
class SamplingNeeds : public QObject {
 public:
  using QObject::QObject;

  // Set while the open panel shows the system page or a system or network
  // widget on the visible home board: sample at the detailed rate with full
  // readings.
  virtual bool detailed() const = 0;
  virtual void setDetailed(bool detailed) = 0;
  // The readings the closed-notch side items show.
  virtual QSet<Reading> sidesWant() const = 0;
  virtual void setSidesWant(const QSet<Reading>& readings) = 0;
  // Takes one sample now.
  virtual void sample() = 0;
  // Re-arms the repeating timer at the interval the current needs call for;
  // nothing when it already runs at that interval.
  virtual void schedule() = 0;
  // Starts sampling once; later calls do nothing.
  virtual void start() = 0;
};

}  // namespace pebra
