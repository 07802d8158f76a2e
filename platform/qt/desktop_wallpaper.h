#pragma once
// The wallpaper port on Linux desktops. The desktop is found once, from
// XDG_CURRENT_DESKTOP and, when that names none we know, from the services
// on the session bus; a plain X11 session without either gets the root
// window's background. Each desktop is told in its own terms:
//   GNOME, Cinnamon, MATE  gsettings (picture-uri and picture-uri-dark where
//                          the schema has it, picture-filename for MATE,
//                          picture-options)
//   XFCE                   xfconf-query, every last-image under /backdrop
//   KDE Plasma             plasmashell's evaluateScript over D-Bus
//   X11                    a root pixmap named by _XROOTPMAP_ID and
//                          ESETROOT_PMAP_ID, kept after we disconnect
// Tile, centre and size to fit are the desktop's own options (size to fit
// stretches to the screen, as the Windows setting did); a position is drawn
// into a screen-sized black picture, which the desktop then shows centred.

#include <QDBusMessage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wallpaper.h"

namespace cirrodex {

enum class Desktop { Gnome, Cinnamon, Mate, Xfce, Kde, X11, None };

std::string_view desktop_name(Desktop desktop);

// XDG_CURRENT_DESKTOP is a list separated by ":" ("ubuntu:GNOME"); its first
// name we know wins. Without one: the first of plasmashell, xfconfd, GNOME
// Shell, Cinnamon and MATE's session that answers on the bus; then an X
// display; else None.
Desktop detect_desktop(std::string_view current_desktop, const std::function<bool(const QString& service)>& on_bus,
                       bool x_display);

// picture-options of the gsettings desktops.
std::string_view gsettings_picture_option(WallpaperStyle style);
// image-style of xfce4-desktop: 2 tiled, 1 centred, 3 stretched.
int xfce_image_style(WallpaperStyle style);
// FillMode of Plasma's image wallpaper: 3 tile, 6 centred (pad), 0 stretch.
int plasma_fill_mode(WallpaperStyle style);
// The script that gives every Plasma desktop the picture.
QString plasma_script(const QString& uri, WallpaperStyle style);
// A GVariant text of a string for gsettings: in single quotes, with
// backslashes and quotes escaped.
QString gvariant_string(const QString& text);
// The properties of `xfconf-query -l` that name a backdrop's picture.
QStringList xfce_image_properties(const QString& listing);

struct DesktopWallpaperOptions {
  // XDG_CURRENT_DESKTOP when not set.
  std::optional<std::string> current_desktop;
  // A desktop chosen by the caller instead of detected.
  std::optional<Desktop> desktop;
  QString gsettings = QStringLiteral("gsettings");
  QString xfconf_query = QStringLiteral("xfconf-query");
  int command_timeout_ms = 5000;
  // The screen a position is drawn into; the primary screen when empty.
  std::function<QSize()> screen_size;
  // Sends a D-Bus call and waits for its answer; true unless it failed.
  // The session bus when empty.
  std::function<bool(const QDBusMessage& call)> dbus_call;
  // Whether a name is owned on the session bus; the session bus when empty.
  std::function<bool(const QString& service)> on_bus;
};

class DesktopWallpaper final : public Wallpaper {
 public:
  explicit DesktopWallpaper(DesktopWallpaperOptions options = {});
  bool set_wallpaper(const std::string& path, WallpaperStyle style, int x, int y) override;
  // Detected at the first call, then kept.
  Desktop desktop();

 private:
  bool set_gsettings(Desktop desktop, const QString& path, WallpaperStyle style);
  bool set_xfce(const QString& path, WallpaperStyle style);
  bool set_plasma(const QString& path, WallpaperStyle style);
  // A command's exit code 0 and its output; nothing when it did not run.
  std::optional<QString> run(const QString& program, const QStringList& arguments) const;
  QSize screen() const;

  DesktopWallpaperOptions options_;
  std::optional<Desktop> desktop_;
};

// Draws the picture file at x, y on a black picture of the screen's size
// and writes that over the file (in its own format). false when either
// could not be done.
bool place_on_screen(const QString& path, int x, int y, QSize screen);

// The root window's background on the X display of DISPLAY: the picture
// drawn at the root's size by the style, in a pixmap that outlives our
// connection; the previous setter's pixmap is freed. false without a
// display, for a picture that does not load, or a root of another depth
// than 24 or 32 bits.
bool set_root_wallpaper(const QString& path, WallpaperStyle style, int x, int y);

}  // namespace cirrodex
