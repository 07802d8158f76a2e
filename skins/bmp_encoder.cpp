// The one bitmap layout every reader of Windows bitmaps knows: the 14-byte
// file header, the 40-byte info header, then 24-bit rows from the bottom up.

#include <cstddef>
#include <cstdint>
#include <string>

#include "skins/picture.h"

namespace cirrodex {
namespace {

constexpr std::size_t kHeadersSize = 14 + 40;

void put16(std::string& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::size_t at, std::uint32_t v) {
  put16(out, at, v & 0xFFFF);
  put16(out, at + 2, v >> 16);
}

}  // namespace

std::string encode_bmp(const Picture& picture) {
  const std::int64_t w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels ||
      picture.pixels.size() != static_cast<std::size_t>(w * h))
    return {};
  const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
  const std::size_t image_size = row * static_cast<std::size_t>(h);
  std::string out(kHeadersSize + image_size, '\0');
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(out.size()));
  put32(out, 10, kHeadersSize);
  put32(out, 14, 40);
  put32(out, 18, static_cast<std::uint32_t>(w));
  put32(out, 22, static_cast<std::uint32_t>(h));  // positive: bottom-up
  put16(out, 26, 1);                              // planes
  put16(out, 28, 24);                             // bits per pixel
  put32(out, 30, 0);                              // no compression
  put32(out, 34, static_cast<std::uint32_t>(image_size));
  put32(out, 38, 2835);  // 72 dots per inch, as metres
  put32(out, 42, 2835);
  for (std::int64_t y = 0; y < h; ++y) {
    std::size_t at = kHeadersSize + static_cast<std::size_t>(h - 1 - y) * row;
    for (std::int64_t x = 0; x < w; ++x) {
      const std::uint32_t p = picture.at(static_cast<int>(x), static_cast<int>(y));
      out[at++] = static_cast<char>(p & 0xFF);
      out[at++] = static_cast<char>((p >> 8) & 0xFF);
      out[at++] = static_cast<char>((p >> 16) & 0xFF);
    }
  }
  return out;
}

}  // namespace cirrodex
