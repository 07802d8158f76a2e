// Arbitrary bytes through the JPEG path of the image window: the file is
// loaded as a downloaded ".jpg" is, each progressive pass handed to a
// painter as the window paints it. Every pass and the final picture must
// hold exactly width * height pixels within the size limits, all passes
// of one file the same size; a refusal always says why, also after passes
// were shown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "images/image_file.h"
#include "images/image_limits.h"

using namespace cirrodex;

namespace {

void check_picture(const Picture& p) {
  if (!image_size_allowed(p.width, p.height)) std::abort();
  if (p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int passes = 0, width = 0, height = 0;
  const auto painter = [&](const Picture& p) {
    check_picture(p);
    if (passes++ > 0 && (p.width != width || p.height != height)) std::abort();
    width = p.width;
    height = p.height;
  };
  const ImageLoadResult r =
      load_image(std::string(reinterpret_cast<const char*>(data), size), ImageFormat::Jpeg, painter);
  if (!r.image) {
    if (r.error.empty()) std::abort();
    return 0;
  }
  if (!r.error.empty()) std::abort();
  const Picture& p = r.image->picture();
  check_picture(p);
  if (passes > 0 && (p.width != width || p.height != height)) std::abort();
  return 0;
}
