// GIO's headers use "signals" as a member name; Qt's keyword macro must not
// see them.
#undef signals
#include <gio/gio.h>

#include "platform/Favourites.h"

namespace pebra::platform {

QStringList GnomeFavourites::favourites() const {
  QStringList out;
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return out;
  // g_settings_new() and g_settings_get_value() abort the process on a missing schema or key, so
  // both are checked beforehand. TRUE searches the parent sources as well.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.shell", TRUE);
  if (!schema) return out;
  const bool hasKey = g_settings_schema_has_key(schema, "favorite-apps");
  g_settings_schema_unref(schema);
  if (!hasKey) return out;
  GSettings* settings = g_settings_new("org.gnome.shell");
  GVariant* value = g_settings_get_value(settings, "favorite-apps");
  if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
    gsize n = 0;
    const gchar** ids = g_variant_get_strv(value, &n);
    for (gsize i = 0; i < n; ++i) out << QString::fromUtf8(ids[i]);
    // Frees the array alone: its strings belong to `value`, which therefore has to stay referenced
    // until they have been copied into `out`.
    g_free(ids);
  }
  if (value) g_variant_unref(value);
  g_object_unref(settings);
  return out;
}

}  // namespace pebra::platform
