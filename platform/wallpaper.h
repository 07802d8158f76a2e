#pragma once
// The desktop wallpaper: a picture file made the desktop's background with
// one of four placements. A port so that the wallpaper logic is followed on
// fakes; the real adapter speaks to whichever desktop runs the session.

#include <string>
#include <string_view>

namespace cirrodex {

enum class WallpaperStyle {
  Tile,       // repeated from the top left corner
  Centre,     // in the middle at its own size
  SizeToFit,  // stretched to the whole screen
  Position,   // at its own size with its top left corner at X, Y
};

std::string_view style_name(WallpaperStyle style);

class Wallpaper {
 public:
  virtual ~Wallpaper() = default;
  // Makes the picture at path (absolute) the desktop's wallpaper; X and Y
  // count only for Position. false when no desktop took it: the wallpaper
  // then stays as it was.
  virtual bool set_wallpaper(const std::string& path, WallpaperStyle style, int x, int y) = 0;
};

inline std::string_view style_name(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return "tile";
    case WallpaperStyle::Centre:
      return "centre";
    case WallpaperStyle::SizeToFit:
      return "size to fit";
    case WallpaperStyle::Position:
      return "position";
  }
  return "centre";
}

}  // namespace cirrodex
