#include "images/image_file.h"

#include <cstdint>
#include <utility>

#include "images/image_limits.h"
#include "images/png_image.h"
#include "platform/text.h"

namespace cirrodex {

namespace {

std::uint32_t u16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The size a BMP header claims, checked before the decoder allocates for
// it (a run-length file can claim a huge picture in a few bytes); zero when
// the header is too short to say, which the decoder then reports.
std::pair<std::int64_t, std::int64_t> bmp_size(std::string_view b) {
  if (b.size() < 26 || b.substr(0, 2) != "BM") return {0, 0};
  const std::uint32_t header = u16(b, 14) | u16(b, 16) << 16;
  if (header == 12) return {u16(b, 18), u16(b, 20)};
  const auto i32 = [&](std::size_t at) {
    return std::int64_t{static_cast<std::int32_t>(u16(b, at) | u16(b, at + 2) << 16)};
  };
  const std::int64_t width = i32(18);
  const std::int64_t height = i32(22);
  return {width < 0 ? -width : width, height < 0 ? -height : height};
}

ImageLoadResult from_decode(ImageDecodeResult r, ImageFormat format, std::string bytes) {
  ImageLoadResult result;
  if (!r.picture) {
    result.error = std::move(r.error);
    result.too_large = r.too_large;
    return result;
  }
  result.image = std::make_unique<LoadedImage>();
  result.image->format = format;
  result.image->still = std::move(*r.picture);
  result.image->bytes = std::move(bytes);
  return result;
}

}  // namespace

ImageFormat format_for_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return ImageFormat::Unknown;
  const std::string ext = text::lower(name.substr(dot + 1));
  if (ext == "gif") return ImageFormat::Gif;
  if (ext == "jpg" || ext == "jpeg") return ImageFormat::Jpeg;
  if (ext == "bmp") return ImageFormat::Bmp;
  if (ext == "png") return ImageFormat::Png;
  return ImageFormat::Unknown;
}

ImageLoadResult load_image(std::string bytes, ImageFormat format, const JpegPassFn& on_pass) {
  switch (format) {
    case ImageFormat::Gif: {
      GifOpenResult opened = GifAnimation::open(std::move(bytes));
      ImageLoadResult result;
      if (!opened.gif) {
        result.error = std::move(opened.error);
        result.too_large = opened.too_large;
        return result;
      }
      result.image = std::make_unique<LoadedImage>();
      result.image->format = ImageFormat::Gif;
      result.image->gif = std::move(opened.gif);
      return result;
    }
    case ImageFormat::Jpeg: {
      ImageDecodeResult r = decode_jpeg_image(bytes, on_pass);
      return from_decode(std::move(r), format, std::move(bytes));
    }
    case ImageFormat::Png: {
      ImageDecodeResult r = decode_png_image(bytes);
      return from_decode(std::move(r), format, std::move(bytes));
    }
    case ImageFormat::Bmp: {
      const auto [width, height] = bmp_size(bytes);
      if ((width != 0 || height != 0) && !image_size_allowed(width, height)) {
        ImageLoadResult result;
        result.error = too_large_text(width, height);
        result.too_large = true;
        return result;
      }
      PictureResult decoded = decode_bmp(bytes);
      ImageDecodeResult r;
      r.picture = std::move(decoded.picture);
      r.error = "BMP: " + decoded.error;
      return from_decode(std::move(r), format, std::move(bytes));
    }
    case ImageFormat::Unknown:
      break;
  }
  ImageLoadResult result;
  result.error = "not a picture type Cirrodex shows";
  return result;
}

}  // namespace cirrodex
