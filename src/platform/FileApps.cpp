/*
 * Bridges Qt types to GIO's application database. Each method passes its text to GIO as UTF-8 and
 * drops its GIO references before returning, so callers hold plain Qt values. The id in a FileApp
 * from forType() or defaultFor() is what launch() looks up again.
 */
#include "platform/FileApps.h"

#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
// Restores the Qt keyword that had to be off while the GIO headers, which use it as a member name,
// were read.
#define signals Q_SIGNALS

namespace pebra::platform {

namespace {

// GIO may return null for an id or command line; that becomes an empty string.
QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

FileApp appOf(GAppInfo* info) {
  return {text(g_app_info_get_id(info)), text(g_app_info_get_display_name(info)),
          text(g_app_info_get_commandline(info))};
}

}  // namespace

QList<FileApp> GioFileApps::forType(const QString& mimeType) {
  QList<FileApp> out;
  const QByteArray type = mimeType.toUtf8();
  GList* all = g_app_info_get_all_for_type(type.constData());
  for (GList* l = all; l; l = l->next) out.append(appOf(G_APP_INFO(l->data)));
  g_list_free_full(all, g_object_unref);
  return out;
}

std::optional<FileApp> GioFileApps::defaultFor(const QString& mimeType) {
  const QByteArray type = mimeType.toUtf8();
  GAppInfo* info = g_app_info_get_default_for_type(type.constData(), FALSE);
  if (!info) return std::nullopt;
  FileApp app = appOf(info);
  g_object_unref(info);
  return app;
}

bool GioFileApps::launch(const QString& id, const QList<QUrl>& files) {
  const QByteArray key = id.toUtf8();
  GDesktopAppInfo* info = g_desktop_app_info_new(key.constData());
  if (!info) return false;
  QList<QByteArray> uris;
  for (const QUrl& f : files) uris.append(f.toEncoded());
  GList* list = nullptr;
  // The list holds bare pointers into `uris`, which must therefore outlive the launch;
  // g_list_free() releases only the links.
  for (const QByteArray& u : uris) list = g_list_append(list, const_cast<char*>(u.constData()));
  const gboolean ok = g_app_info_launch_uris(G_APP_INFO(info), list, nullptr, nullptr);
  g_list_free(list);
  g_object_unref(info);
  return ok;
}

}  // namespace pebra::platform
