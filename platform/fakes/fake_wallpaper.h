#pragma once
// A desktop that records each wallpaper it is given and keeps the last one.
//   wallpaper: PATH STYLE X Y | wallpaper refused: PATH STYLE X Y

#include <string>

#include "platform/fakes/call_log.h"
#include "platform/wallpaper.h"

namespace cirrodex::fakes {

class FakeWallpaper final : public Wallpaper {
 public:
  explicit FakeWallpaper(CallLog& log) : log_(log) {}

  bool set_wallpaper(const std::string& path, WallpaperStyle style, int x, int y) override {
    const std::string call =
        path + " " + std::string(style_name(style)) + " " + std::to_string(x) + " " + std::to_string(y);
    if (fail) {
      log_.add("wallpaper refused: " + call);
      return false;
    }
    log_.add("wallpaper: " + call);
    current = path;
    return true;
  }

  bool fail = false;
  std::string current;  // the path of the wallpaper now set

 private:
  CallLog& log_;
};

}  // namespace cirrodex::fakes
