#pragma once
// Downloaded JPEG pictures through libjpeg. A progressive file is decoded
// scan by scan in the library's buffered-image mode, and each pass (coarse
// first, then sharper) is handed to the caller to paint while the rest
// decodes; a baseline file comes out once, whole.

#include <functional>
#include <string_view>

#include "images/decode_result.h"

namespace cirrodex {

// Called with the whole picture after each pass of a progressive file.
using JpegPassFn = std::function<void(const Picture&)>;

// A damaged or truncated file fails with the library's reason, also after
// passes were shown.
ImageDecodeResult decode_jpeg_image(std::string_view bytes, const JpegPassFn& on_pass = {});

}  // namespace cirrodex
