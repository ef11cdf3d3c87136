/*
 * Describes the screens by joining Qt's screen list with the RandR outputs of the X server,
 * matched by output name. The name-to-id table is cached and read again only when Qt's list of
 * names changes, while geometry is taken fresh from Qt on each call.
 */
#include "platform/Screens.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/X11Connection.h"

namespace pebra::platform {

bool LinuxScreens::isBuiltInName(const QString& outputName) {
  // The match is a case-sensitive prefix: "eDP-1" is built in, "DP-1" is not.
  return outputName.startsWith(QLatin1String("eDP")) || outputName.startsWith(QLatin1String("LVDS")) ||
         outputName.startsWith(QLatin1String("DSI"));
}

void LinuxScreens::readOutputIds() const {
  // Cleared first, so each early return below leaves an empty table rather than outdated ids.
  m_outputIds.clear();
  xcb_connection_t* c = x11::connection();
  if (!c) return;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
  if (!ext || !ext->present) return;
  const xcb_window_t root = x11::rootWindow();
  if (!root) return;

  using Free = decltype(&std::free);
  std::unique_ptr<xcb_randr_get_screen_resources_current_reply_t, Free> res(
      xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root), nullptr),
      &std::free);
  if (!res) return;
  const int n = xcb_randr_get_screen_resources_current_outputs_length(res.get());
  const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(res.get());
  QList<xcb_randr_get_output_info_cookie_t> cookies;
  // All requests are sent before the first reply is awaited, so the outputs share about one round
  // trip instead of costing one each.
  cookies.reserve(n);
  for (int i = 0; i < n; ++i)
    cookies.append(xcb_randr_get_output_info(c, outputs[i], res->config_timestamp));
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<xcb_randr_get_output_info_reply_t, Free> info(
        xcb_randr_get_output_info_reply(c, cookies[i], nullptr), &std::free);
    if (!info) continue;
    const auto* bytes = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get()));
    // RandR names carry a length and no terminating zero, so the length must be passed on.
    const int len = xcb_randr_get_output_info_name_length(info.get());
    m_outputIds.insert(QString::fromUtf8(bytes, len), outputs[i]);
  }
}

QList<ScreenInfo> LinuxScreens::screens() const {
  QList<ScreenInfo> out;
  const QList<QScreen*> all = QGuiApplication::screens();
  QStringList names;
  for (QScreen* s : all) names.append(s->name());
  // The flag makes the first call read even if there are no screens and both name lists are empty.
  if (!m_read || names != m_namesRead) {
    readOutputIds();
    m_namesRead = names;
    m_read = true;
  }
  // QGuiApplication::screens() already lists the primary screen first.
  for (QScreen* s : all) {
    ScreenInfo info;
    info.name = s->name();
    info.geometry = s->geometry();
    info.availableGeometry = s->availableGeometry();
    const auto it = m_outputIds.constFind(info.name);
    // Without a matching RandR output, `displayID` keeps its default and the screen is still
    // listed.
    if (it != m_outputIds.constEnd()) info.displayID = *it;
    info.builtIn = isBuiltInName(info.name);
    info.screen = s;
    out.append(info);
  }
  return out;
}

}  // namespace pebra::platform
