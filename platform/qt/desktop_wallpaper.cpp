#include "platform/qt/desktop_wallpaper.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/text.h"

namespace cirrodex {

namespace {

QString uri_of(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

// The first name of the list we know, in the list's order.
std::optional<Desktop> named_desktop(std::string_view list) {
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = std::min(list.find(':', at), list.size());
    const std::string_view item = list.substr(at, end - at);
    for (const auto& [name, desktop] :
         std::initializer_list<std::pair<std::string_view, Desktop>>{{"GNOME", Desktop::Gnome},
                                                                     {"Unity", Desktop::Gnome},
                                                                     {"Budgie", Desktop::Gnome},
                                                                     {"X-Cinnamon", Desktop::Cinnamon},
                                                                     {"Cinnamon", Desktop::Cinnamon},
                                                                     {"MATE", Desktop::Mate},
                                                                     {"XFCE", Desktop::Xfce},
                                                                     {"KDE", Desktop::Kde}})
      if (text::iequals(item, name)) return desktop;
    at = end + 1;
  }
  return std::nullopt;
}

struct XcbClose {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbClose>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                       &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The pixmap a root property names, when it is one.
std::optional<xcb_pixmap_t> root_pixmap(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
  const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
  if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) != 4)
    return std::nullopt;
  return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
}

// The picture at the root's size, drawn as the style says.
QImage root_picture(const QImage& picture, QSize root, WallpaperStyle style, int x, int y) {
  QImage out(root, QImage::Format_RGB32);
  out.fill(Qt::black);
  QPainter p(&out);
  switch (style) {
    case WallpaperStyle::Tile:
      for (int top = 0; top < root.height(); top += picture.height())
        for (int left = 0; left < root.width(); left += picture.width()) p.drawImage(left, top, picture);
      break;
    case WallpaperStyle::Centre:
      p.drawImage((root.width() - picture.width()) / 2, (root.height() - picture.height()) / 2, picture);
      break;
    case WallpaperStyle::SizeToFit:
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRect(QPoint(0, 0), root), picture);
      break;
    case WallpaperStyle::Position:
      p.drawImage(x, y, picture);
      break;
  }
  return out;
}

}  // namespace

std::string_view desktop_name(Desktop desktop) {
  switch (desktop) {
    case Desktop::Gnome:
      return "GNOME";
    case Desktop::Cinnamon:
      return "Cinnamon";
    case Desktop::Mate:
      return "MATE";
    case Desktop::Xfce:
      return "XFCE";
    case Desktop::Kde:
      return "KDE Plasma";
    case Desktop::X11:
      return "X11";
    case Desktop::None:
      break;
  }
  return "none";
}

Desktop detect_desktop(std::string_view current_desktop, const std::function<bool(const QString& service)>& on_bus,
                       bool x_display) {
  if (const std::optional<Desktop> named = named_desktop(current_desktop)) return *named;
  if (on_bus) {
    for (const auto& [service, desktop] :
         std::initializer_list<std::pair<const char*, Desktop>>{{"org.kde.plasmashell", Desktop::Kde},
                                                                {"org.xfce.Xfconf", Desktop::Xfce},
                                                                {"org.gnome.Shell", Desktop::Gnome},
                                                                {"org.Cinnamon", Desktop::Cinnamon},
                                                                {"org.mate.SessionManager", Desktop::Mate}})
      if (on_bus(QString::fromLatin1(service))) return desktop;
  }
  return x_display ? Desktop::X11 : Desktop::None;
}

std::string_view gsettings_picture_option(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return "wallpaper";
    case WallpaperStyle::SizeToFit:
      return "stretched";
    case WallpaperStyle::Centre:
    case WallpaperStyle::Position:
      break;
  }
  return "centered";
}

int xfce_image_style(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return 2;
    case WallpaperStyle::SizeToFit:
      return 3;
    case WallpaperStyle::Centre:
    case WallpaperStyle::Position:
      break;
  }
  return 1;
}

int plasma_fill_mode(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return 3;
    case WallpaperStyle::SizeToFit:
      return 0;
    case WallpaperStyle::Centre:
    case WallpaperStyle::Position:
      break;
  }
  return 6;
}

QString plasma_script(const QString& uri, WallpaperStyle style) {
  QString quoted = uri;
  quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
  return QStringLiteral(
             "var all = desktops();\n"
             "for (var i = 0; i < all.length; i++) {\n"
             "  var d = all[i];\n"
             "  d.wallpaperPlugin = 'org.kde.image';\n"
             "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
             "  d.writeConfig('Image', '%1');\n"
             "  d.writeConfig('FillMode', %2);\n"
             "}\n")
      // One pass: a percent escape in the address ("%2C" for a comma) must
      // not be taken for the second placeholder.
      .arg(quoted, QString::number(plasma_fill_mode(style)));
}

QString gvariant_string(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QStringList xfce_image_properties(const QString& listing) {
  QStringList out;
  for (const QString& line : listing.split(QLatin1Char('\n'))) {
    const QString property = line.trimmed();
    if (property.startsWith(QLatin1String("/backdrop/")) && property.endsWith(QLatin1String("/last-image")))
      out << property;
  }
  return out;
}

bool place_on_screen(const QString& path, int x, int y, QSize screen) {
  const QImage picture(path);
  if (picture.isNull() || screen.isEmpty()) return false;
  const QByteArray format = QImageReader::imageFormat(path);
  return root_picture(picture, screen, WallpaperStyle::Position, x, y)
      .save(path, format.isEmpty() ? "BMP" : format.constData());
}

bool set_root_wallpaper(const QString& path, WallpaperStyle style, int x, int y) {
  const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return false;
  int screen_number = 0;
  // Our own connection, never Qt's: the pixmap must outlive it.
  Connection c(xcb_connect(nullptr, &screen_number));
  if (xcb_connection_has_error(c.get()) != 0) return false;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
  for (int i = 0; i < screen_number && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) return false;
  const xcb_screen_t& screen = *it.data;
  const std::uint8_t depth = screen.root_depth;
  // Pixels of 32 bits in the server's order: 24 bits of colour plus padding.
  bool direct = false;
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c.get())); f.rem > 0;
       xcb_format_next(&f))
    if (f.data->depth == depth && f.data->bits_per_pixel == 32) direct = true;
  if ((depth != 24 && depth != 32) || !direct || xcb_get_setup(c.get())->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return false;

  const QSize root_size(screen.width_in_pixels, screen.height_in_pixels);
  const QImage shown = root_picture(picture, root_size, style, x, y);
  const xcb_pixmap_t pixmap = xcb_generate_id(c.get());
  const xcb_gcontext_t gc = xcb_generate_id(c.get());
  xcb_create_pixmap(c.get(), depth, pixmap, screen.root, static_cast<std::uint16_t>(root_size.width()),
                    static_cast<std::uint16_t>(root_size.height()));
  xcb_create_gc(c.get(), gc, pixmap, 0, nullptr);
  // Rows in strips that fit in one request.
  const std::size_t row_bytes = static_cast<std::size_t>(root_size.width()) * 4;
  const std::size_t max_request = static_cast<std::size_t>(xcb_get_maximum_request_length(c.get())) * 4;
  const int rows = static_cast<int>(std::max<std::size_t>(1, (max_request - 64) / row_bytes));
  for (int top = 0; top < root_size.height(); top += rows) {
    const int count = std::min(rows, root_size.height() - top);
    xcb_put_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(root_size.width()),
                  static_cast<std::uint16_t>(count), 0, static_cast<std::int16_t>(top), 0, depth,
                  static_cast<std::uint32_t>(row_bytes * static_cast<std::size_t>(count)), shown.constScanLine(top));
  }
  xcb_free_gc(c.get(), gc);

  const xcb_atom_t root_id = atom(c.get(), "_XROOTPMAP_ID"), esetroot = atom(c.get(), "ESETROOT_PMAP_ID");
  if (root_id == XCB_ATOM_NONE || esetroot == XCB_ATOM_NONE) return false;
  // A setter that kept its pixmap after leaving names it in both; it is
  // freed with everything that client kept.
  const std::optional<xcb_pixmap_t> before = root_pixmap(c.get(), screen.root, root_id);
  if (before && before == root_pixmap(c.get(), screen.root, esetroot) && *before != pixmap)
    xcb_kill_client(c.get(), *before);
  for (const xcb_atom_t property : {root_id, esetroot})
    xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, screen.root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
  const std::uint32_t background = pixmap;
  xcb_change_window_attributes(c.get(), screen.root, XCB_CW_BACK_PIXMAP, &background);
  xcb_clear_area(c.get(), 0, screen.root, 0, 0, 0, 0);
  xcb_set_close_down_mode(c.get(), XCB_CLOSE_DOWN_RETAIN_PERMANENT);
  // A round trip: every request above has been carried out (or refused).
  const xcb_void_cookie_t last = xcb_set_close_down_mode_checked(c.get(), XCB_CLOSE_DOWN_RETAIN_PERMANENT);
  std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c.get(), last), &std::free);
  return !error && xcb_connection_has_error(c.get()) == 0;
}

// --- the adapter ------------------------------------------------------------------

DesktopWallpaper::DesktopWallpaper(DesktopWallpaperOptions options) : options_(std::move(options)) {
  if (options_.desktop) desktop_ = options_.desktop;
}

Desktop DesktopWallpaper::desktop() {
  if (desktop_) return *desktop_;
  const std::string current =
      options_.current_desktop ? *options_.current_desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString();
  std::function<bool(const QString&)> on_bus = options_.on_bus;
  if (!on_bus) {
    on_bus = [](const QString& service) {
      QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
      return bus != nullptr && bus->isServiceRegistered(service).value();
    };
  }
  desktop_ = detect_desktop(current, on_bus, !qEnvironmentVariableIsEmpty("DISPLAY"));
  return *desktop_;
}

bool DesktopWallpaper::set_wallpaper(const std::string& path, WallpaperStyle style, int x, int y) {
  const QString file = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
  if (!QFileInfo(file).isAbsolute() || !QFileInfo::exists(file)) return false;
  const Desktop where = desktop();
  if (where == Desktop::X11) return set_root_wallpaper(file, style, x, y);
  if (where == Desktop::None) return false;
  // The desktops place a picture only in the middle or at the corner: a
  // position becomes a screen-sized picture shown in the middle.
  if (style == WallpaperStyle::Position && !place_on_screen(file, x, y, screen())) return false;
  switch (where) {
    case Desktop::Gnome:
    case Desktop::Cinnamon:
    case Desktop::Mate:
      return set_gsettings(where, file, style);
    case Desktop::Xfce:
      return set_xfce(file, style);
    case Desktop::Kde:
      return set_plasma(file, style);
    case Desktop::X11:
    case Desktop::None:
      break;
  }
  return false;
}

QSize DesktopWallpaper::screen() const {
  if (options_.screen_size) return options_.screen_size();
  const QScreen* primary = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
  if (primary == nullptr) return {};
  return primary->geometry().size() * primary->devicePixelRatio();
}

std::optional<QString> DesktopWallpaper::run(const QString& program, const QStringList& arguments) const {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, arguments);
  if (!p.waitForStarted(options_.command_timeout_ms)) return std::nullopt;
  p.closeWriteChannel();
  if (!p.waitForFinished(options_.command_timeout_ms)) {
    p.kill();
    p.waitForFinished(1000);
    return std::nullopt;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool DesktopWallpaper::set_gsettings(Desktop desktop, const QString& path, WallpaperStyle style) {
  const QString schema = desktop == Desktop::Mate       ? QStringLiteral("org.mate.background")
                         : desktop == Desktop::Cinnamon ? QStringLiteral("org.cinnamon.desktop.background")
                                                        : QStringLiteral("org.gnome.desktop.background");
  const std::optional<QString> keys = run(options_.gsettings, {QStringLiteral("list-keys"), schema});
  if (!keys) return false;
  const QStringList names = keys->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const auto set = [&](const QString& key, const QString& value) {
    return run(options_.gsettings, {QStringLiteral("set"), schema, key, value}).has_value();
  };
  const QString option = gvariant_string(QString::fromLatin1(gsettings_picture_option(style).data()));
  if (!set(QStringLiteral("picture-options"), option)) return false;
  if (desktop == Desktop::Mate) return set(QStringLiteral("picture-filename"), gvariant_string(path));
  const QString uri = gvariant_string(uri_of(path));
  // The dark style's picture too, where the desktop has one.
  if (names.contains(QStringLiteral("picture-uri-dark")) && !set(QStringLiteral("picture-uri-dark"), uri)) return false;
  return set(QStringLiteral("picture-uri"), uri);
}

bool DesktopWallpaper::set_xfce(const QString& path, WallpaperStyle style) {
  const QString channel = QStringLiteral("xfce4-desktop");
  const std::optional<QString> listing =
      run(options_.xfconf_query, {QStringLiteral("-c"), channel, QStringLiteral("-l")});
  if (!listing) return false;
  const QStringList images = xfce_image_properties(*listing);
  if (images.isEmpty()) return false;
  const QString image_style = QString::number(xfce_image_style(style));
  for (const QString& property : images) {
    QString style_property = property;
    style_property.chop(static_cast<qsizetype>(std::string_view("last-image").size()));
    style_property += QStringLiteral("image-style");
    if (!run(options_.xfconf_query,
             {QStringLiteral("-c"), channel, QStringLiteral("-p"), style_property, QStringLiteral("-n"),
              QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), image_style}))
      return false;
    if (!run(options_.xfconf_query,
             {QStringLiteral("-c"), channel, QStringLiteral("-p"), property, QStringLiteral("-n"), QStringLiteral("-t"),
              QStringLiteral("string"), QStringLiteral("-s"), path}))
      return false;
  }
  return true;
}

bool DesktopWallpaper::set_plasma(const QString& path, WallpaperStyle style) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                     QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
  call << plasma_script(uri_of(path), style);
  if (options_.dbus_call) return options_.dbus_call(call);
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, options_.command_timeout_ms);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace cirrodex
