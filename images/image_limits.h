#pragma once
// How large a downloaded picture may be. A weather image is at most a few
// thousand pixels a side; anything larger is refused before its pixels are
// allocated, with the size in the reason, so a hostile or damaged file
// cannot make the program reserve gigabytes.

#include <cstdint>
#include <string>

namespace cirrodex {

inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 40'000'000;
// A downloaded file longer than this is not read into memory at all.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{64} << 20;

inline bool image_size_allowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// "The picture is too large to show (20000 x 20000 pixels)."
inline std::string too_large_text(std::int64_t width, std::int64_t height) {
  return "The picture is too large to show (" + std::to_string(width) + " x " + std::to_string(height) + " pixels).";
}

}  // namespace cirrodex
