#pragma once
// The desktop wallpaper: the automatic wallpaper, which fetches one or two
// chosen images in turn without showing the image window (at start-up and
// on TimerWallpaper); do_wallpaper, which turns the image window's picture
// into "cirrodex.bmp" and gives that to the desktop with the chosen style;
// and the wallpaper timer's tick with its dial-up and hang-up. Plain C++
// over the host, settings, data files, wallpaper, clock and date format
// ports and the image window's logic.
//
// The data folder is also the folder the desktop's copy of the bitmap goes
// to. The copy takes one of two names in turn, so every desktop sees a new
// file (some reload nothing when told the same name again) and the picture
// the desktop shows now is removed only once the next one is set.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "images/image_window.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/date_format.h"
#include "platform/host.h"
#include "platform/settings.h"
#include "platform/wallpaper.h"

namespace cirrodex {

inline constexpr std::string_view kWallpaperBitmap = "cirrodex.bmp";
inline constexpr std::array<std::string_view, 2> kDesktopBitmaps = {"cirrodex-desktop-1.bmp", "cirrodex-desktop-2.bmp"};

struct WallpaperPlacement {
  WallpaperStyle style = WallpaperStyle::Centre;
  int x = 0;
  int y = 0;
};
// From Wallpaperloc: "0" tile, "1" centre, "2" size to fit, "X,Y" the
// picture's top left corner at X, Y; anything else (missing, "3", an X or
// Y that is not a whole number) centre.
WallpaperPlacement wallpaper_placement(std::string_view wallpaperloc);

// The automatic wallpaper's choice from AutoWallpaper, AutoWallpaper2 and
// LastWallpaper (each "n/a" when missing): the address to fetch (none:
// stop) and what LastWallpaper becomes (none: unchanged). With two images
// they alternate; a LastWallpaper other than "1", "2" or "NONE" is itself
// the address.
struct WallpaperChoice {
  std::optional<std::string> address;
  std::optional<std::string> last;
};
WallpaperChoice choose_wallpaper(std::string_view auto1, std::string_view auto2, std::string_view last);

// The download's local name: "wptemp.gif", "wptemp.jpg" or "wptemp.bmp" by
// the extension the address holds (lower or upper case); any other address
// keeps the previous name.
std::string wallpaper_local_name(std::string_view address, const std::string& previous);

// A picture at the given size: drawn at the top left, cut off or padded
// with black, transparent parts shown on black.
Picture picture_at_size(const Picture& picture, int width, int height);

struct WallpaperPorts {
  Settings& settings;
  Host& host;
  DataFiles& files;
  Wallpaper& desktop;
  Clock& clock;
  DateFormat& date_format;
  ImageWindowLogic& image;
  std::string& received;  // the image window's received flag ("Y")
};

struct WallpaperHooks {
  // true: the tick must stop (no dial-up entry is set).
  std::function<bool()> dial_if_needed;
  std::function<void()> abort_all_transfers;
  // Hangs up the active dial-up line; throws when that fails.
  std::function<void()> request_hang_up;
  // An image download of the image window is running.
  std::function<bool()> image_busy;
  // The program is ending: nothing more is shown.
  std::function<bool()> closed;
};

enum class WallpaperResult {
  Set,         // the desktop has the picture
  ImageError,  // the picture could not be decoded; the caller says so
  Failed,      // something else failed and was shown on the status line
};

class WallpaperLogic {
 public:
  WallpaperLogic(WallpaperPorts ports, WallpaperHooks hooks) : p_(ports), hooks_(std::move(hooks)) {}

  // The automatic wallpaper (YesWallpaper "y"): fetch the next chosen
  // image hidden, make it the wallpaper, report.
  void automatic_wallpaper();
  // Make the wallpaper from the image window's current local file, or from
  // a "cirrodex.bmp" already in the data folder.
  WallpaperResult do_wallpaper();
  // "Save As &Wallpaper" after the window's own part: do_wallpaper, and a
  // picture that does not decode said so on the status line.
  void save_as_wallpaper();
  // TimerWallpaper's tick: dial when asked, the automatic wallpaper, then
  // the hang-up when hangup is "y".
  void timer_tick();
  bool running() const { return running_; }

 private:
  bool make_bitmap();
  void automatic_now();

  WallpaperPorts p_;
  WallpaperHooks hooks_;
  bool running_ = false;
};

}  // namespace cirrodex
