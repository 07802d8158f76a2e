// GIF frames through giflib's sequential reader: one frame's descriptor is
// read ahead (so the window knows at once whether the picture moves), its
// pixels are decoded only when the animation reaches it, and each pass
// starts the reader again from the first byte.

#include "images/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "images/image_limits.h"

namespace cirrodex {

namespace {

constexpr int kDisposeBackground = 2;
constexpr int kDisposePrevious = 3;

std::string gif_error(int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text != nullptr ? text : "unknown error " + std::to_string(code));
}

// Browsers stretch a delay of 0 or 1 hundredth to 100 ms, and the loops
// the catalogue shows were made for them.
int delay_of(int hundredths) { return hundredths <= 1 ? 100 : hundredths * 10; }

}  // namespace

struct GifAnimation::Decoder {
  std::string_view bytes;
  std::size_t at = 0;
  GifFileType* gif = nullptr;
  int error = 0;
  std::vector<GifPixelType> line;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { close(); }

  void close() {
    if (gif == nullptr) return;
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
    gif = nullptr;
  }

  // Opens the reader at the first byte; false with error set.
  bool open() {
    close();
    at = 0;
    InputFunc read = [](GifFileType* file, GifByteType* out, int size) -> int {
      auto* self = static_cast<Decoder*>(file->UserData);
      if (size <= 0) return 0;
      const std::size_t n = std::min(static_cast<std::size_t>(size), self->bytes.size() - self->at);
      std::memcpy(out, self->bytes.data() + self->at, n);
      self->at += n;
      return static_cast<int>(n);
    };
    gif = DGifOpen(this, read, &error);
    return gif != nullptr;
  }
};

GifAnimation::GifAnimation(std::string bytes) : bytes_(std::move(bytes)), decoder_(std::make_unique<Decoder>()) {
  decoder_->bytes = bytes_;
}

GifAnimation::~GifAnimation() = default;

GifOpenResult GifAnimation::open(std::string bytes) {
  GifOpenResult result;
  std::unique_ptr<GifAnimation> g(new GifAnimation(std::move(bytes)));
  Decoder& d = *g->decoder_;
  if (!d.open()) {
    result.error = gif_error(d.error);
    return result;
  }
  std::int64_t width = d.gif->SWidth;
  std::int64_t height = d.gif->SHeight;
  if (!g->read_next_header()) {
    result.error = d.gif->Error != 0 ? gif_error(d.gif->Error) : "GIF: the file holds no picture";
    return result;
  }
  // A screen of no size is taken from the first frame, as browsers do.
  if (width == 0 || height == 0) {
    width = std::int64_t{g->pending_.left} + g->pending_.width;
    height = std::int64_t{g->pending_.top} + g->pending_.height;
  }
  if (!image_size_allowed(width, height)) {
    result.error = too_large_text(width, height);
    result.too_large = true;
    return result;
  }
  try {
    g->canvas_.width = static_cast<int>(width);
    g->canvas_.height = static_cast<int>(height);
    g->canvas_.pixels.assign(static_cast<std::size_t>(width * height), 0u);
  } catch (const std::bad_alloc&) {
    result.error = "GIF: out of memory";
    return result;
  }
  if (g->pending_.disposal == kDisposePrevious) g->before_ = g->canvas_;
  if (!g->draw_pending()) {
    result.error = d.gif->Error != 0 ? gif_error(d.gif->Error) : "GIF: the first picture is damaged";
    return result;
  }
  g->current_ = g->pending_;
  g->delay_ms_ = g->current_.delay_ms;
  g->have_pending_ = g->read_next_header();
  g->animated_ = g->have_pending_;
  if (!g->animated_) {
    g->frame_count_ = 1;
    g->decoder_->close();  // a still picture needs no reader
  }
  result.gif = std::move(g);
  return result;
}

bool GifAnimation::read_next_header() {
  GifFileType* f = decoder_->gif;
  FrameInfo info;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(f, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(f) == GIF_ERROR) return false;
      const GifImageDesc& desc = f->Image;
      info.left = desc.Left;
      info.top = desc.Top;
      info.width = desc.Width;
      info.height = desc.Height;
      // A frame of no size, or larger than any picture shown, is damage.
      if (!image_size_allowed(info.width, info.height)) return false;
      pending_ = info;
      return true;
    }
    if (type != EXTENSION_RECORD_TYPE) return false;  // the end of the file, or damage
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(f, &code, &block) == GIF_ERROR) return false;
    bool loop_block_next = false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
      GraphicsControlBlock gcb{};
      if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
        info.disposal = gcb.DisposalMode;
        info.delay_ms = delay_of(gcb.DelayTime);
        info.transparent = gcb.TransparentColor;
      }
    } else if (code == APPLICATION_EXT_FUNC_CODE && block != nullptr && block[0] == 11 &&
               std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0) {
      loop_block_next = true;
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(f, &block) == GIF_ERROR) return false;
      if (loop_block_next && block != nullptr && block[0] >= 3 && block[1] == 1) {
        const int loops = block[2] | (block[3] << 8);
        passes_ = loops == 0 ? 0 : loops + 1;
      }
      loop_block_next = false;
    }
  }
}

bool GifAnimation::draw_pending() {
  GifFileType* f = decoder_->gif;
  const FrameInfo& fr = pending_;
  const ColorMapObject* map = f->Image.ColorMap != nullptr ? f->Image.ColorMap : f->SColorMap;
  std::vector<GifPixelType>& line = decoder_->line;
  try {
    line.resize(static_cast<std::size_t>(fr.width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Interlaced rows come in four passes: every 8th row from 0, every 8th
  // from 4, every 4th from 2, every 2nd from 1.
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  const int passes = f->Image.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = f->Image.Interlace ? kStart[pass] : 0;
    const int step = f->Image.Interlace ? kStep[pass] : 1;
    for (int y = start; y < fr.height; y += step) {
      if (DGifGetLine(f, line.data(), fr.width) == GIF_ERROR) return false;
      const int cy = fr.top + y;
      if (cy >= canvas_.height) continue;
      std::uint32_t* row =
          canvas_.pixels.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(canvas_.width);
      const int visible = std::min(fr.width, canvas_.width - fr.left);
      for (int x = 0; x < visible; ++x) {
        const int index = line[static_cast<std::size_t>(x)];
        if (index == fr.transparent || map == nullptr || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        row[fr.left + x] = 0xFF000000u | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
      }
    }
  }
  return true;
}

void GifAnimation::dispose_current() {
  if (current_.disposal == kDisposeBackground) {
    // The background is transparent, as in browsers: the window shows through.
    if (current_.left >= canvas_.width) return;
    const int right = std::min(canvas_.width, current_.left + current_.width);
    const int bottom = std::min(canvas_.height, current_.top + current_.height);
    for (int y = current_.top; y < bottom; ++y) {
      std::uint32_t* row =
          canvas_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas_.width);
      std::fill(row + current_.left, row + right, 0u);
    }
  } else if (current_.disposal == kDisposePrevious && before_.pixels.size() == canvas_.pixels.size()) {
    std::copy(before_.pixels.begin(), before_.pixels.end(), canvas_.pixels.begin());
  }
}

bool GifAnimation::advance() {
  if (!animated_) return false;
  if (!have_pending_) {
    // The end of a pass: the file ended, or its next frame is damaged.
    if (!frame_count_) frame_count_ = index_ + 1;
    if (passes_ != 0 && pass_ >= passes_) return false;
    if (!restart()) return false;
    ++pass_;
    return true;
  }
  dispose_current();
  if (pending_.disposal == kDisposePrevious) {
    try {
      before_ = canvas_;
    } catch (const std::bad_alloc&) {
      before_ = Picture();
    }
  }
  if (!draw_pending()) {
    have_pending_ = false;
    return advance();
  }
  current_ = pending_;
  delay_ms_ = current_.delay_ms;
  ++index_;
  have_pending_ = read_next_header();
  return true;
}

bool GifAnimation::restart() {
  if (!decoder_->open() || !read_next_header()) return false;
  std::fill(canvas_.pixels.begin(), canvas_.pixels.end(), 0u);
  if (pending_.disposal == kDisposePrevious) before_ = canvas_;
  if (!draw_pending()) return false;
  current_ = pending_;
  delay_ms_ = current_.delay_ms;
  index_ = 0;
  have_pending_ = read_next_header();
  return true;
}

}  // namespace cirrodex
