// The desktop wallpaper's adapter: which desktop a session is, each
// desktop's options for the styles, the commands xfconf-query is given (a
// stand-in script on a recorded listing), the script Plasma is sent (the
// D-Bus call recorded), gsettings' keys read back from a private session
// (ctest wallpaper_gsettings: dbus-run-session, the keyfile backend in a
// temporary folder), and the X root window's pixmap read back under Xvfb
// (ctest wallpaper_x11).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "platform/qt/desktop_wallpaper.h"

namespace cirrodex {
namespace {

// A picture of distinct pixels saved as a BMP file in the folder.
QString picture_file(const QTemporaryDir& dir, const char* name = "pic.bmp", int w = 4, int h = 3) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.setPixel(x, y, qRgb(40 + x * 50, 30 + y * 70, 200 - x * 10 - y * 20));
  const QString path = dir.filePath(QString::fromLatin1(name));
  EXPECT_TRUE(picture.save(path, "BMP"));
  return path;
}

TEST(DesktopDetection, TheSessionsNameFirstThenTheBusThenX) {
  struct Case {
    const char* current;
    std::set<QString> bus;
    bool x;
    Desktop desktop;
  };
  const QString plasma = QStringLiteral("org.kde.plasmashell"), xfconf = QStringLiteral("org.xfce.Xfconf");
  const std::vector<Case> cases = {
      {"GNOME", {}, true, Desktop::Gnome},
      {"ubuntu:GNOME", {}, false, Desktop::Gnome},
      {"X-Cinnamon", {}, true, Desktop::Cinnamon},
      {"MATE", {}, true, Desktop::Mate},
      {"XFCE", {}, true, Desktop::Xfce},
      {"kde", {plasma}, true, Desktop::Kde},
      {"Unknown:KDE", {}, true, Desktop::Kde},
      // No name we know: whoever answers on the bus.
      {"", {xfconf}, true, Desktop::Xfce},
      {"LXQt", {plasma, xfconf}, true, Desktop::Kde},
      {"", {QStringLiteral("org.gnome.Shell")}, false, Desktop::Gnome},
      {"", {}, true, Desktop::X11},
      {"openbox", {}, false, Desktop::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(detect_desktop(
                  c.current, [&](const QString& name) { return c.bus.count(name) > 0; }, c.x),
              c.desktop);
  }
}

TEST(DesktopOptions, EachStyleInEachDesktopsTerms) {
  struct Case {
    WallpaperStyle style;
    const char* gsettings;
    int xfce, plasma;
  };
  for (const Case& c :
       {Case{WallpaperStyle::Tile, "wallpaper", 2, 3}, Case{WallpaperStyle::Centre, "centered", 1, 6},
        Case{WallpaperStyle::SizeToFit, "stretched", 3, 0}, Case{WallpaperStyle::Position, "centered", 1, 6}}) {
    SCOPED_TRACE(std::string(style_name(c.style)));
    EXPECT_EQ(gsettings_picture_option(c.style), c.gsettings);
    EXPECT_EQ(xfce_image_style(c.style), c.xfce);
    EXPECT_EQ(plasma_fill_mode(c.style), c.plasma);
  }
  EXPECT_EQ(gvariant_string(QStringLiteral("file:///a/it's\\b")), QStringLiteral("'file:///a/it\\'s\\\\b'"));
}

// --- XFCE over a stand-in xfconf-query ---

struct XfconfStandIn {
  QTemporaryDir dir;
  QString log = dir.filePath(QStringLiteral("log"));
  QString script = dir.filePath(QStringLiteral("xfconf-query"));

  // listing: what -l prints; fail_set: the exit code of every -s.
  explicit XfconfStandIn(const QString& listing, int fail_set = 0) {
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\n"
                           "echo \"xfconf-query $*\" >> '%1'\n"
                           "case \" $* \" in *\" -l \"*) printf '%2'; exit 0;; esac\n"
                           "exit %3\n")
                .arg(log, listing, QString::number(fail_set))
                .toLocal8Bit());
    f.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  std::vector<std::string> commands() const {
    QFile f(log);
    std::vector<std::string> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) out.push_back(line.toStdString());
    return out;
  }
  DesktopWallpaper adapter() const {
    DesktopWallpaperOptions o;
    o.desktop = Desktop::Xfce;
    o.xfconf_query = script;
    return DesktopWallpaper(o);
  }
};

const QString kXfceListing = QStringLiteral(
    "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\\n"
    "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\\n"
    "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\\n"
    "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\\n"
    "/backdrop/screen0/monitoreDP-1/workspace0/last-image\\n"
    "/desktop-icons/style\\n");

TEST(XfceWallpaper, EveryMonitorAndWorkspaceGetsThePictureAndTheStyle) {
  XfconfStandIn xfconf(kXfceListing);
  QTemporaryDir pictures;
  const QString path = picture_file(pictures);
  EXPECT_TRUE(xfconf.adapter().set_wallpaper(path.toStdString(), WallpaperStyle::Tile, 0, 0));
  std::vector<std::string> expected = {"xfconf-query -c xfce4-desktop -l"};
  for (const char* base : {"/backdrop/screen0/monitorHDMI-1/workspace0/", "/backdrop/screen0/monitorHDMI-1/workspace1/",
                           "/backdrop/screen0/monitoreDP-1/workspace0/"}) {
    expected.push_back(std::string("xfconf-query -c xfce4-desktop -p ") + base + "image-style -n -t int -s 2");
    expected.push_back(std::string("xfconf-query -c xfce4-desktop -p ") + base + "last-image -n -t string -s " +
                       path.toStdString());
  }
  EXPECT_EQ(xfconf.commands(), expected);
}

TEST(XfceWallpaper, FailsWithoutABackdropOrWhenASettingIsRefused) {
  QTemporaryDir pictures;
  const std::string path = picture_file(pictures).toStdString();
  {
    XfconfStandIn xfconf(QStringLiteral("/desktop-icons/style\\n"));
    EXPECT_FALSE(xfconf.adapter().set_wallpaper(path, WallpaperStyle::Centre, 0, 0));
    EXPECT_EQ(xfconf.commands().size(), 1u);
  }
  {
    XfconfStandIn xfconf(kXfceListing, 1);
    EXPECT_FALSE(xfconf.adapter().set_wallpaper(path, WallpaperStyle::Centre, 0, 0));
    EXPECT_EQ(xfconf.commands().size(), 2u) << "stops at the first refusal";
  }
  // No such program, and a file that is not there.
  DesktopWallpaperOptions o;
  o.desktop = Desktop::Xfce;
  o.xfconf_query = pictures.filePath(QStringLiteral("no-such-program"));
  EXPECT_FALSE(DesktopWallpaper(o).set_wallpaper(path, WallpaperStyle::Centre, 0, 0));
  XfconfStandIn xfconf(kXfceListing);
  EXPECT_FALSE(xfconf.adapter().set_wallpaper(path + ".missing", WallpaperStyle::Centre, 0, 0));
  EXPECT_TRUE(xfconf.commands().empty());
}

// --- Plasma's script, the call recorded ---

TEST(PlasmaWallpaper, EveryDesktopGetsTheImagePluginWithThePictureAndFillMode) {
  QTemporaryDir pictures;
  const QString path = picture_file(pictures, "it's.bmp");
  std::vector<QDBusMessage> calls;
  DesktopWallpaperOptions o;
  o.desktop = Desktop::Kde;
  o.screen_size = [] { return QSize(64, 48); };
  o.dbus_call = [&](const QDBusMessage& call) {
    calls.push_back(call);
    return true;
  };
  DesktopWallpaper plasma(o);
  ASSERT_TRUE(plasma.set_wallpaper(path.toStdString(), WallpaperStyle::SizeToFit, 0, 0));
  ASSERT_EQ(calls.size(), 1u);
  const QDBusMessage& call = calls[0];
  EXPECT_EQ(call.service(), QStringLiteral("org.kde.plasmashell"));
  EXPECT_EQ(call.path(), QStringLiteral("/PlasmaShell"));
  EXPECT_EQ(call.interface(), QStringLiteral("org.kde.PlasmaShell"));
  EXPECT_EQ(call.member(), QStringLiteral("evaluateScript"));
  ASSERT_EQ(call.arguments().size(), 1);
  const QString uri = QStringLiteral("file://") + pictures.path() + QStringLiteral("/it's.bmp");
  EXPECT_EQ(call.arguments()[0].toString(),
            QStringLiteral("var all = desktops();\n"
                           "for (var i = 0; i < all.length; i++) {\n"
                           "  var d = all[i];\n"
                           "  d.wallpaperPlugin = 'org.kde.image';\n"
                           "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
                           "  d.writeConfig('Image', '%1');\n"
                           "  d.writeConfig('FillMode', 0);\n"
                           "}\n")
                .arg(QString(uri).replace(QLatin1String("'"), QLatin1String("\\'"))));
  EXPECT_EQ(QImage(path).size(), QSize(4, 3)) << "only a position redraws the picture";

  // A position: the picture drawn into a black one of the screen's size, centred.
  ASSERT_TRUE(plasma.set_wallpaper(path.toStdString(), WallpaperStyle::Position, 20, 10));
  EXPECT_TRUE(calls.back().arguments()[0].toString().contains(QStringLiteral("'FillMode', 6")));
  const QImage placed(path);
  ASSERT_EQ(placed.size(), QSize(64, 48));
  EXPECT_EQ(placed.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(placed.pixel(20, 10), qRgb(40, 30, 200));
  EXPECT_EQ(placed.pixel(23, 12), qRgb(40 + 150, 30 + 140, 200 - 30 - 40));
  EXPECT_EQ(placed.pixel(24, 12), qRgb(0, 0, 0));

  o.dbus_call = [](const QDBusMessage&) { return false; };  // plasmashell does not answer
  EXPECT_FALSE(DesktopWallpaper(o).set_wallpaper(path.toStdString(), WallpaperStyle::Tile, 0, 0));
}

// --- gsettings on a private session ---

QString gsettings_get(const QString& schema, const QString& key) {
  QProcess p;
  p.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
  p.waitForFinished(10000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

TEST(GSettingsWallpaper, TheGnomeKeysReadBack) {
  if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
    GTEST_SKIP() << "gsettings is not installed (libglib2.0-bin)";
  QTemporaryDir config;
  qputenv("GSETTINGS_BACKEND", "keyfile");
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  const QString schema = QStringLiteral("org.gnome.desktop.background");
  QProcess probe;
  probe.start(QStringLiteral("gsettings"), {QStringLiteral("list-keys"), schema});
  probe.waitForFinished(10000);
  if (probe.exitCode() != 0) GTEST_SKIP() << "the GNOME schemas are not installed (gsettings-desktop-schemas)";
  const bool dark = QString::fromLocal8Bit(probe.readAllStandardOutput()).contains(QStringLiteral("picture-uri-dark"));

  QTemporaryDir pictures;
  const QString path = picture_file(pictures, "my radar.bmp");
  DesktopWallpaperOptions o;
  o.desktop = Desktop::Gnome;
  DesktopWallpaper gnome(o);
  struct Case {
    WallpaperStyle style;
    const char* option;
  };
  for (const Case& c : {Case{WallpaperStyle::Tile, "'wallpaper'"}, Case{WallpaperStyle::SizeToFit, "'stretched'"},
                        Case{WallpaperStyle::Centre, "'centered'"}}) {
    SCOPED_TRACE(c.option);
    ASSERT_TRUE(gnome.set_wallpaper(path.toStdString(), c.style, 0, 0));
    const QString uri = QStringLiteral("'file://") + pictures.path() + QStringLiteral("/my%20radar.bmp'");
    EXPECT_EQ(gsettings_get(schema, QStringLiteral("picture-uri")), uri);
    if (dark) {
      EXPECT_EQ(gsettings_get(schema, QStringLiteral("picture-uri-dark")), uri);
    }
    EXPECT_EQ(gsettings_get(schema, QStringLiteral("picture-options")), QString::fromLatin1(c.option));
  }
  // The keys went to the private keyfile, nowhere else.
  EXPECT_TRUE(QFile::exists(config.filePath(QStringLiteral("glib-2.0/settings/keyfile"))));

  // A desktop whose schema is not installed fails; its wallpaper stays.
  QProcess mate;
  mate.start(QStringLiteral("gsettings"), {QStringLiteral("list-keys"), QStringLiteral("org.mate.background")});
  mate.waitForFinished(10000);
  if (mate.exitCode() != 0) {
    o.desktop = Desktop::Mate;
    EXPECT_FALSE(DesktopWallpaper(o).set_wallpaper(path.toStdString(), WallpaperStyle::Tile, 0, 0));
  }
}

// --- The X root window under Xvfb ---

struct Free {
  void operator()(void* p) const { std::free(p); }
};

struct XDisplay {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  XDisplay() {
    int number = 0;
    c = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(c) != 0) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number; ++i) xcb_screen_next(&it);
    screen = it.data;
  }
  ~XDisplay() { xcb_disconnect(c); }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  std::optional<xcb_pixmap_t> property(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, Free> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    if (!a) return std::nullopt;
    std::unique_ptr<xcb_get_property_reply_t, Free> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, a->atom, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!r || r->type != XCB_ATOM_PIXMAP || xcb_get_property_value_length(r.get()) != 4) return std::nullopt;
    return *static_cast<xcb_pixmap_t*>(xcb_get_property_value(r.get()));
  }
  // One pixel of a drawable as 0xRRGGBB; nothing when the drawable is gone.
  std::optional<std::uint32_t> pixel(xcb_drawable_t d, int x, int y) {
    std::unique_ptr<xcb_get_image_reply_t, Free> r(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, d, static_cast<std::int16_t>(x),
                                          static_cast<std::int16_t>(y), 1, 1, ~0u),
                            nullptr));
    if (!r || xcb_get_image_data_length(r.get()) < 4) return std::nullopt;
    const std::uint8_t* p = xcb_get_image_data(r.get());
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
  }
};

TEST(RootWallpaper, ThePicturesPixelsAreInTheRootPixmapAtTheirPlace) {
  if (qEnvironmentVariableIsEmpty("CIRRODEX_WALLPAPER_X11"))
    GTEST_SKIP() << "sets the X root's background: run under Xvfb by ctest wallpaper_x11";
  XDisplay x;
  ASSERT_NE(x.screen, nullptr) << "no X display";
  QTemporaryDir pictures;
  const QString path = picture_file(pictures);
  DesktopWallpaperOptions o;
  o.current_desktop = "";
  o.on_bus = [](const QString&) { return false; };
  DesktopWallpaper root(o);
  ASSERT_EQ(root.desktop(), Desktop::X11);

  ASSERT_TRUE(root.set_wallpaper(path.toStdString(), WallpaperStyle::Position, 120, 40));
  const std::optional<xcb_pixmap_t> first = x.property("_XROOTPMAP_ID");
  ASSERT_TRUE(first);
  EXPECT_EQ(x.property("ESETROOT_PMAP_ID"), first);
  EXPECT_EQ(x.pixel(*first, 120, 40), 0x281EC8u);                          // the picture's (0, 0)
  EXPECT_EQ(x.pixel(*first, 123, 42), (190u << 16) | (170u << 8) | 130u);  // its (3, 2)
  EXPECT_EQ(x.pixel(*first, 124, 40), 0u);                                 // black beside it
  EXPECT_EQ(x.pixel(*first, 0, 0), 0u);
  // The root window shows it.
  EXPECT_EQ(x.pixel(x.screen->root, 121, 41), x.pixel(*first, 121, 41));

  // Tiled the next time: the earlier pixmap, kept after its setter left, is freed.
  ASSERT_TRUE(root.set_wallpaper(path.toStdString(), WallpaperStyle::Tile, 0, 0));
  const std::optional<xcb_pixmap_t> second = x.property("_XROOTPMAP_ID");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(x.pixel(*second, 4, 3), 0x281EC8u);
  EXPECT_EQ(x.pixel(*second, 7, 5), x.pixel(*second, 3, 2));
  EXPECT_FALSE(x.pixel(*first, 0, 0)) << "the first pixmap is gone";

  // A file that is not a picture changes nothing.
  QFile bad(pictures.filePath(QStringLiteral("bad.bmp")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  EXPECT_FALSE(root.set_wallpaper(bad.fileName().toStdString(), WallpaperStyle::Centre, 0, 0));
  EXPECT_EQ(x.property("_XROOTPMAP_ID"), second);
}

}  // namespace
}  // namespace cirrodex
