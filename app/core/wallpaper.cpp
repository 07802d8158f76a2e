#include "app/core/wallpaper.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "images/image_file.h"
#include "images/image_limits.h"
#include "platform/flag_guard.h"
#include "platform/text.h"

namespace cirrodex {

namespace {

// The largest bitmap a picture within the image limits makes (3 bytes a
// pixel, each row padded), plus its headers.
constexpr std::size_t kMaxBitmapBytes =
    static_cast<std::size_t>(kMaxImagePixels) * 3 + static_cast<std::size_t>(kMaxImageSide) * 3 + 64;

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::uint32_t on_black(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  const auto scaled = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return 0xFF000000u | scaled((argb >> 16) & 0xFF) << 16 | scaled((argb >> 8) & 0xFF) << 8 | scaled(argb & 0xFF);
}

}  // namespace

WallpaperPlacement wallpaper_placement(std::string_view wallpaperloc) {
  if (wallpaperloc == "0") return {WallpaperStyle::Tile};
  if (wallpaperloc == "2") return {WallpaperStyle::SizeToFit};
  const std::size_t comma = wallpaperloc.find(',');
  if (comma != std::string_view::npos) {
    const auto x = text::to_integer(text::trim(wallpaperloc.substr(0, comma)));
    const auto y = text::to_integer(text::trim(wallpaperloc.substr(comma + 1)));
    const auto fits = [](std::int64_t v) { return v >= -kMaxImageSide && v <= kMaxImageSide; };
    if (x && y && fits(*x) && fits(*y)) return {WallpaperStyle::Position, static_cast<int>(*x), static_cast<int>(*y)};
  }
  return {WallpaperStyle::Centre};
}

WallpaperChoice choose_wallpaper(std::string_view auto1, std::string_view auto2, std::string_view last) {
  const auto present = [](std::string_view v) -> std::optional<std::string> {
    if (v == kMissing) return std::nullopt;
    return std::string(v);
  };
  if (auto2 == kMissing) return {present(auto1), std::nullopt};
  if (last == kMissing || last == "NONE" || last == "2") return {present(auto1), "1"};
  if (last == "1") return {present(auto2), "2"};
  return {std::string(last), std::nullopt};
}

std::string wallpaper_local_name(std::string_view address, const std::string& previous) {
  if (contains(address, ".gif") || contains(address, ".GIF")) return "wptemp.gif";
  if (contains(address, ".jpg") || contains(address, ".JPG")) return "wptemp.jpg";
  if (contains(address, ".bmp") || contains(address, ".BMP")) return "wptemp.bmp";
  return previous;
}

Picture picture_at_size(const Picture& picture, int width, int height) {
  Picture out{width, height, {}};
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
  const int w = std::min(width, picture.width), h = std::min(height, picture.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          on_black(picture.at(x, y));
  return out;
}

// --- do_wallpaper -------------------------------------------------------------

// "cirrodex.bmp" from the image window's local file. A GIF is drawn as its
// first frame at the size of the window's picture; anything else is decoded
// by its name (JPEG unless it says BMP or PNG). false: it did not decode.
bool WallpaperLogic::make_bitmap() {
  const std::string& name = p_.image.request.local_file;
  const std::optional<std::string> bytes = name.empty() ? std::nullopt : p_.files.read(name, kMaxImageFileBytes);
  if (!bytes) return false;
  const bool gif = contains(p_.image.upper_file_name(), ".GIF");
  ImageFormat format = gif ? ImageFormat::Gif : format_for_name(name);
  if (format == ImageFormat::Unknown || format == ImageFormat::Gif) format = gif ? ImageFormat::Gif : ImageFormat::Jpeg;
  const ImageLoadResult loaded = load_image(*bytes, format);
  if (!loaded.image) return false;
  const Picture& first = loaded.image->picture();
  int width = first.width, height = first.height;
  if (gif) {
    if (const LoadedImage* shown = p_.image.shown_image();
        shown != nullptr && image_size_allowed(shown->picture().width, shown->picture().height)) {
      width = shown->picture().width;
      height = shown->picture().height;
    }
  }
  // A file that cannot be written is missed by the next step, which says so.
  p_.files.write(std::string(kWallpaperBitmap), encode_bmp(picture_at_size(first, width, height)));
  return true;
}

WallpaperResult WallpaperLogic::do_wallpaper() {
  Host& host = p_.host;
  const std::string bitmap(kWallpaperBitmap);
  // One left from the window's capture or an earlier run is used as it is.
  if (!p_.files.exists(bitmap) && !make_bitmap()) return WallpaperResult::ImageError;
  const std::string desktop_path = p_.files.path(std::string(kDesktopBitmaps[0]));
  if (desktop_path.empty()) {
    host.beep();
    host.show_status("Error - windows directory not found for Wallpaper logic.");
    host.pause(2500);
    return WallpaperResult::Failed;
  }
  if (!p_.files.exists(bitmap)) {
    host.beep();
    host.show_status("Error - cirrodex.bmp not found; msg#: xUnit1.");
    return WallpaperResult::Failed;
  }
  const bool first_free = !p_.files.exists(std::string(kDesktopBitmaps[0]));
  const std::string copy(kDesktopBitmaps[first_free ? 0 : 1]), shown(kDesktopBitmaps[first_free ? 1 : 0]);
  const std::optional<std::string> bytes = p_.files.read(bitmap, kMaxBitmapBytes);
  const bool copied = bytes && p_.files.write(copy, *bytes);
  p_.files.remove(bitmap);
  const WallpaperPlacement place = wallpaper_placement(p_.settings.get("Wallpaperloc"));
  if (copied && p_.desktop.set_wallpaper(p_.files.path(copy), place.style, place.x, place.y)) {
    if (p_.files.exists(shown)) p_.files.remove(shown);
    host.show_status("Wallpaper set...");
    host.pause(500);
    return WallpaperResult::Set;
  }
  // The desktop keeps the picture it has, and its file stays.
  if (p_.files.exists(copy)) p_.files.remove(copy);
  host.beep();
  host.show_status("Error setting Wallpaper...");
  host.pause(2000);
  return WallpaperResult::Failed;
}

void WallpaperLogic::save_as_wallpaper() {
  if (do_wallpaper() != WallpaperResult::ImageError) return;
  p_.host.show_status("Wallpaper image error...");
  p_.host.beep();
}

// --- the automatic wallpaper ------------------------------------------------------

void WallpaperLogic::automatic_wallpaper() {
  if (running_ || !p_.settings.flag("YesWallpaper")) return;
  // A picture the user is fetching would lose its request to ours.
  if (hooks_.image_busy && hooks_.image_busy()) {
    p_.host.show_status("Still getting an image... (wallpaper skipped)");
    return;
  }
  const FlagGuard running(running_);
  automatic_now();
}

void WallpaperLogic::automatic_now() {
  Settings& settings = p_.settings;
  Host& host = p_.host;
  ImageWindowLogic& image = p_.image;
  const WallpaperChoice choice =
      choose_wallpaper(settings.get("AutoWallpaper"), settings.get("AutoWallpaper2"), settings.get("LastWallpaper"));
  if (choice.last) settings.set("LastWallpaper", *choice.last);
  if (!choice.address || text::upper(*choice.address) == "NONE") return;

  image.request.local_file = wallpaper_local_name(*choice.address, image.request.local_file);
  image.request.address = *choice.address;
  {
    const FlagGuard hidden(image.hidden_fetch);
    image.do_image();
  }
  if (hooks_.closed && hooks_.closed()) return;
  host.show_status("Processing wallpaper image...");
  if (p_.received != "Y") {
    host.show_status("Error retrieving image for Wallpaper...");
  } else {
    switch (do_wallpaper()) {
      case WallpaperResult::Set:
        host.show_status("Wallpaper updated at " + p_.date_format.long_time(p_.clock.now()));
        break;
      case WallpaperResult::ImageError:
        host.show_status("Wallpaper image error...");
        host.beep();
        break;
      case WallpaperResult::Failed:
        break;  // already on the status line
    }
    try {
      if (!image.request.local_file.empty() && p_.files.exists(image.request.local_file))
        p_.files.remove(image.request.local_file);
    } catch (const std::exception&) {
    }
  }
  p_.received.clear();
  image.clear_file_names();
}

void WallpaperLogic::timer_tick() {
  if (running_ || (hooks_.closed && hooks_.closed())) return;
  if (hooks_.dial_if_needed && hooks_.dial_if_needed()) return;
  automatic_wallpaper();
  if (hooks_.closed && hooks_.closed()) return;
  if (!p_.settings.flag("hangup")) return;
  p_.host.pause(200);
  if (hooks_.abort_all_transfers) hooks_.abort_all_transfers();
  try {
    if (hooks_.request_hang_up) hooks_.request_hang_up();
  } catch (const std::exception&) {
    p_.host.show_status("Error occurred hanging up conn.");
    p_.host.beep();
  }
}

}  // namespace cirrodex
