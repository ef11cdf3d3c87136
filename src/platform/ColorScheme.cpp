/*
 * Reads and writes the desktop's dark preference through one settings object, opened only where
 * schema and key exist; without it dark() is false and setDark() does nothing.
 */
#include "platform/ColorScheme.h"

#include <gio/gio.h>

namespace pebra::platform {

namespace {
constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "color-scheme";
}  // namespace

GioColorScheme::GioColorScheme() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return;
  // Schema and key are looked up first because GSettings aborts the process when asked for one
  // that is not installed.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
  if (!schema) return;
  if (g_settings_schema_has_key(schema, kKey)) m_settings = g_settings_new_full(schema, nullptr, nullptr);
  g_settings_schema_unref(schema);
}

GioColorScheme::~GioColorScheme() {
  if (m_settings) g_object_unref(m_settings);
}

bool GioColorScheme::dark() const {
  if (!m_settings) return false;
  gchar* value = g_settings_get_string(m_settings, kKey);
  const bool isDark = value && g_strcmp0(value, "prefer-dark") == 0;
  g_free(value);
  return isDark;
}

void GioColorScheme::setDark(bool dark) {
  if (!m_settings) return;
  g_settings_set_string(m_settings, kKey, dark ? "prefer-dark" : "default");
}

}  // namespace pebra::platform
