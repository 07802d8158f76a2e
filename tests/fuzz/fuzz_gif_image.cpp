// Arbitrary bytes through the GIF path of the image window: the file is
// opened as a downloaded ".gif" is, then played frame by frame over more
// than one pass, as a long animation would run. Every frame must be the
// canvas the screen declares, within the size limits, with a positive
// delay; a refusal always says why. A small picture is also written back
// with the GIF encoder that saving uses, and that file must open again at
// the same size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "images/gif_encoder.h"
#include "images/image_file.h"
#include "images/image_limits.h"

using namespace cirrodex;

namespace {

void check_frame(const GifAnimation& gif) {
  const Picture& p = gif.frame();
  if (p.width != gif.width() || p.height != gif.height()) std::abort();
  if (!image_size_allowed(p.width, p.height)) std::abort();
  if (p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) std::abort();
  if (gif.delay_ms() <= 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageLoadResult r = load_image(std::string(reinterpret_cast<const char*>(data), size), ImageFormat::Gif);
  if (!r.image) {
    if (r.error.empty()) std::abort();
    return 0;
  }
  if (!r.error.empty() || !r.image->gif) std::abort();
  GifAnimation& gif = *r.image->gif;
  check_frame(gif);
  // Two passes of up to 64 frames each at most; a file that loops forever
  // keeps going, so the count bounds the work.
  for (int step = 0; step < 128 && gif.advance(); ++step) {
    check_frame(gif);
    if (gif.frame_count() && gif.frame_index() >= *gif.frame_count()) std::abort();
  }
  const Picture& last = gif.frame();
  if (static_cast<std::int64_t>(last.width) * last.height <= std::int64_t{64} * 64) {
    const GifEncodeResult saved = encode_gif(last);
    if (saved.bytes.empty()) std::abort();
    const GifOpenResult again = GifAnimation::open(saved.bytes);
    if (!again.gif || again.gif->width() != last.width || again.gif->height() != last.height) std::abort();
  }
  return 0;
}
