#pragma once
// A GIF picture, still or animated, through giflib. Frames are decoded one
// at a time as the animation reaches them, straight from the file's bytes,
// and drawn onto one canvas the size of the GIF's screen: memory stays at
// the file plus two canvases however long the animation runs. Each frame
// honours its delay, its transparent colour, interlacing and the three
// disposal methods (leave, restore to background, restore to previous);
// the animation repeats as the file's loop extension says.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skins/picture.h"

namespace cirrodex {

struct GifOpenResult;

class GifAnimation {
 public:
  // Reads the screen and decodes the first frame. Fails with a reason
  // when the bytes are not a GIF, the picture is too large (too_large is
  // then set) or the first frame cannot be decoded. Later frames that turn
  // out damaged end the animation at the last good frame.
  static GifOpenResult open(std::string bytes);

  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  int width() const { return canvas_.width; }
  int height() const { return canvas_.height; }
  // The current frame drawn over the ones before it: 0xAARRGGBB, alpha 0
  // where no frame has drawn.
  const Picture& frame() const { return canvas_; }
  // How long the current frame stays at the file's own pace (a delay of 0
  // or 1 hundredth, which browsers also stretch, counts as 100 ms).
  int delay_ms() const { return delay_ms_; }
  // Whether the file holds more than one frame.
  bool animated() const { return animated_; }
  // 0-based; restarts at 0 with each loop.
  int frame_index() const { return index_; }
  // The number of good frames, once the first pass has reached the end.
  std::optional<int> frame_count() const { return frame_count_; }
  // The number of passes the file asks for: 0 forever (NETSCAPE2.0 loop
  // count 0); a count n plays n + 1 times; no extension plays once.
  int passes() const { return passes_; }
  // Shows the next frame. false when the animation has ended (its passes
  // are done, or a still picture): the frame stays as it is.
  bool advance();

  // The file's own bytes (saving keeps GIF data as it came).
  const std::string& bytes() const { return bytes_; }

 private:
  struct Decoder;
  explicit GifAnimation(std::string bytes);
  // The next frame's descriptor and the extensions before it; false at
  // the end of the file or at damage.
  bool read_next_header();
  // Decodes the pending frame onto the canvas; false on damage.
  bool draw_pending();
  void dispose_current();
  bool restart();

  std::string bytes_;
  std::unique_ptr<Decoder> decoder_;
  Picture canvas_;
  Picture before_;  // the canvas before a frame that restores to previous
  struct FrameInfo {
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = 0;
    int delay_ms = 100;
    int transparent = -1;
  };
  FrameInfo current_;
  FrameInfo pending_;
  bool have_pending_ = false;
  bool animated_ = false;
  int delay_ms_ = 100;
  int index_ = 0;
  int pass_ = 1;
  int passes_ = 1;
  std::optional<int> frame_count_;
};

struct GifOpenResult {
  std::unique_ptr<GifAnimation> gif;
  std::string error;
  bool too_large = false;
};

}  // namespace cirrodex
