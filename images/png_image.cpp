// PNG through libpng's simplified reader, which handles every colour type,
// bit depth, palette and transparency itself and reports errors as values.

#include "images/png_image.h"

#include <png.h>

#include <bit>
#include <cstdint>
#include <new>

#include "images/image_limits.h"

namespace cirrodex {

ImageDecodeResult decode_png_image(std::string_view bytes) {
  ImageDecodeResult result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    result.error = std::string("PNG: ") + image.message;
    return result;
  }
  if (!image_size_allowed(image.width, image.height)) {
    result.error = too_large_text(image.width, image.height);
    result.too_large = true;
    png_image_free(&image);
    return result;
  }
  // Four bytes a pixel that read as 0xAARRGGBB in the machine's order.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  Picture picture;
  try {
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    result.error = "PNG: out of memory";
    return result;
  }
  if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
    result.error = std::string("PNG: ") + image.message;
    return result;
  }
  result.picture = std::move(picture);
  return result;
}

}  // namespace cirrodex
