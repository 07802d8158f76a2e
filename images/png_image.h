#pragma once
// Downloaded PNG pictures (today's radar mosaics are PNG) through libpng.

#include <string_view>

#include "images/decode_result.h"

namespace cirrodex {

ImageDecodeResult decode_png_image(std::string_view bytes);

}  // namespace cirrodex
