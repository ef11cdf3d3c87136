#pragma once

#include <memory>

#include "platform/Facility.h"

typedef struct _GSettings GSettings;

namespace pebra::platform {

// The desktop's light or dark appearance.
class ColorScheme {
 public:
  virtual ~ColorScheme() = default;
  virtual bool available() const = 0;
  virtual bool dark() const = 0;
  virtual void setDark(bool dark) = 0;
};

// GSettings "org.gnome.desktop.interface" "color-scheme": "prefer-dark"
// is dark, "default" light. Absent where that schema or key is not
// installed. Reads are local (the settings backend's own cache); writes go
// to the backend without waiting.
class GioColorScheme : public ColorScheme {
 public:
  GioColorScheme();
  ~GioColorScheme() override;

  bool available() const override { return m_settings != nullptr; }
  bool dark() const override;
  void setDark(bool dark) override;

 private:
  GSettings* m_settings = nullptr;
};

using Appearance = Facility<ColorScheme, GioColorScheme>;

}  // namespace pebra::platform
