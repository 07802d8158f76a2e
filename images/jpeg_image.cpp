// JPEG through libjpeg. Fatal errors come back by longjmp to the frame
// that called setjmp, so that frame and every frame libjpeg calls back into
// hold only trivially destructible objects; the picture belongs to the
// caller, it grows in noexcept helpers, and the pass callback runs through
// a helper that swallows what it throws, so no exception crosses libjpeg.

#include "images/jpeg_image.h"

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "images/image_limits.h"

#ifndef JCS_ALPHA_EXTENSIONS
#error "libjpeg-turbo's colour space extensions are needed (Debian's libjpeg-dev has them)"
#endif

namespace cirrodex {
namespace {

// The library's own buffers (a progressive picture keeps every
// coefficient: 40 million pixels of three components fit) and the number
// of scans, each of which is one more pass over the whole picture.
constexpr long kMaxLibraryMemory = 320L << 20;
constexpr int kMaxScans = 200;

// Four bytes a pixel that read as 0xAARRGGBB in the machine's order.
constexpr J_COLOR_SPACE kPixelSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// A file that ends early would be padded with grey; it fails instead, like
// any damaged picture.
void on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) on_error(cinfo);
  ++cinfo->err->num_warnings;
}

void no_output(j_common_ptr /*cinfo*/) {}

void on_progress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "more than %d progressive scans", kMaxScans);
  std::longjmp(err->jump, 1);
}

struct Session {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  const JpegPassFn* on_pass;
};

enum class Outcome { kDone, kLibraryError, kTooLarge, kColourSpace, kNoMemory };

bool allocate(Picture& out, JDIMENSION width, JDIMENSION height) noexcept {
  try {
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void show_pass(const JpegPassFn& on_pass, const Picture& picture) noexcept {
  try {
    on_pass(picture);
  } catch (...) {
    // A failure to paint does not stop the decoding.
  }
}

// CMYK rows arrive in a buffer of four bytes a pixel; Adobe writers store
// the inks inverted, which makes the conversion a plain product.
void convert_cmyk(const JSAMPLE* in, std::uint32_t* out, JDIMENSION width, bool inverted) noexcept {
  for (JDIMENSION x = 0; x < width; ++x) {
    const JSAMPLE* p = in + static_cast<std::size_t>(x) * 4;
    std::uint32_t ink[4] = {p[0], p[1], p[2], p[3]};
    if (!inverted)
      for (auto& v : ink) v = 255 - v;
    out[x] = 0xFF000000u | ((ink[0] * ink[3] + 127) / 255) << 16 | ((ink[1] * ink[3] + 127) / 255) << 8 |
             ((ink[2] * ink[3] + 127) / 255);
  }
}

// One output pass: every row of the picture, as far as the input allows.
void read_rows(Session& s, Picture& out, JSAMPARRAY cmyk_row, bool inverted) {
  const JDIMENSION width = s.cinfo.output_width;
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    std::uint32_t* row = out.pixels.data() + static_cast<std::size_t>(s.cinfo.output_scanline) * width;
    JSAMPROW target = cmyk_row != nullptr ? cmyk_row[0] : reinterpret_cast<JSAMPROW>(row);
    if (jpeg_read_scanlines(&s.cinfo, &target, 1) != 1) on_error(reinterpret_cast<j_common_ptr>(&s.cinfo));
    if (cmyk_row != nullptr) convert_cmyk(cmyk_row[0], row, width, inverted);
  }
}

Outcome run(Session& s, std::string_view bytes, Picture& out) {
  s.cinfo.err = jpeg_std_error(&s.err.base);
  s.err.base.error_exit = on_error;
  s.err.base.emit_message = on_message;
  s.err.base.output_message = no_output;
  s.progress.progress_monitor = on_progress;
  if (setjmp(s.err.jump) != 0) {
    jpeg_destroy_decompress(&s.cinfo);
    return Outcome::kLibraryError;
  }
  jpeg_create_decompress(&s.cinfo);
  s.cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  s.cinfo.progress = &s.progress;
  jpeg_mem_src(&s.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&s.cinfo, TRUE);

  const JDIMENSION width = s.cinfo.image_width;
  const JDIMENSION height = s.cinfo.image_height;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  if (!image_size_allowed(width, height)) {
    jpeg_destroy_decompress(&s.cinfo);
    return Outcome::kTooLarge;
  }
  bool cmyk = false;
  switch (s.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      s.cinfo.out_color_space = kPixelSpace;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      s.cinfo.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      jpeg_destroy_decompress(&s.cinfo);
      return Outcome::kColourSpace;
  }
  const bool inverted = s.cinfo.saw_Adobe_marker != 0;
  const bool passes = s.on_pass != nullptr && *s.on_pass && jpeg_has_multiple_scans(&s.cinfo);
  s.cinfo.buffered_image = passes ? TRUE : FALSE;

  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.output_components != 4 || s.cinfo.output_width != width || s.cinfo.output_height != height) {
    jpeg_destroy_decompress(&s.cinfo);
    return Outcome::kColourSpace;
  }
  JSAMPARRAY cmyk_row =
      cmyk ? (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE, width * 4, 1)
           : nullptr;
  if (!passes) {
    if (!allocate(out, width, height)) {
      jpeg_destroy_decompress(&s.cinfo);
      return Outcome::kNoMemory;
    }
    read_rows(s, out, cmyk_row, inverted);
  } else {
    bool allocated = false;
    for (;;) {
      // Take in one whole scan, then show the picture as it now stands.
      int got = JPEG_SUSPENDED;
      do {
        got = jpeg_consume_input(&s.cinfo);
      } while (got == JPEG_REACHED_SOS || got == JPEG_ROW_COMPLETED);
      if (got == JPEG_SUSPENDED) on_error(reinterpret_cast<j_common_ptr>(&s.cinfo));
      if (got == JPEG_REACHED_EOI && s.cinfo.output_scan_number == s.cinfo.input_scan_number) break;
      if (!allocated) {
        if (!allocate(out, width, height)) {
          jpeg_destroy_decompress(&s.cinfo);
          return Outcome::kNoMemory;
        }
        allocated = true;
      }
      jpeg_start_output(&s.cinfo, s.cinfo.input_scan_number);
      read_rows(s, out, cmyk_row, inverted);
      jpeg_finish_output(&s.cinfo);
      show_pass(*s.on_pass, out);
      if (got == JPEG_REACHED_EOI) break;
    }
    if (!allocated) on_error(reinterpret_cast<j_common_ptr>(&s.cinfo));
  }
  jpeg_finish_decompress(&s.cinfo);
  jpeg_destroy_decompress(&s.cinfo);
  return Outcome::kDone;
}

}  // namespace

ImageDecodeResult decode_jpeg_image(std::string_view bytes, const JpegPassFn& on_pass) {
  ImageDecodeResult result;
  Picture picture;
  Session session{};
  session.on_pass = &on_pass;
  switch (run(session, bytes, picture)) {
    case Outcome::kDone:
      result.picture = std::move(picture);
      return result;
    case Outcome::kLibraryError:
      result.error = "JPEG: " + std::string(session.err.message);
      return result;
    case Outcome::kTooLarge:
      result.error = too_large_text(picture.width, picture.height);
      result.too_large = true;
      return result;
    case Outcome::kColourSpace:
      result.error = "JPEG: unsupported colour space";
      return result;
    case Outcome::kNoMemory:
      break;
  }
  result.error = "JPEG: out of memory";
  return result;
}

}  // namespace cirrodex
