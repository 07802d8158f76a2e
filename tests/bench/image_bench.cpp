// An animated radar loop as the image window plays it: a GIF of 60 frames
// and about 1 MB (made here with giflib, the same every run), opened, then
// advanced frame by frame as the animation timer does. Reports the time of
// one frame, which must stay well inside the interval the window waits
// (its 100 ms delay is 12.5 ms at 800 %), and what a long animation holds
// in memory: the heap in use after one pass and after a hundred passes is
// the same, since frames are decoded as they are reached and never kept.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "images/gif_animation.h"

namespace {

using namespace cirrodex;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 60;
constexpr int kEchoWidth = 90;
constexpr int kEchoHeight = 24;

int write_to_string(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

// A map of smooth bands (compresses well) with echoes of speckled colour
// that move across it (compress badly), like a radar mosaic; the speckled
// share sets the file to about 1 MB.
std::string make_radar_loop() {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write_to_string, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen");
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>((i * 7) & 255),
                                            static_cast<GifByteType>(255 - i)};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  // Loop forever (NETSCAPE2.0, count 0).
  const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof netscape, netscape);
  EGifPutExtensionBlock(gif, sizeof loop, loop);
  EGifPutExtensionTrailer(gif);

  std::mt19937 random(19);
  std::vector<GifByteType> row(kWidth);
  for (int f = 0; f < kFrames; ++f) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = 10;  // hundredths
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&control, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
    const int echo_left = (f * 7) % (kWidth - kEchoWidth);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool echo = x >= echo_left && x < echo_left + kEchoWidth && y >= 140 && y < 140 + kEchoHeight;
        row[static_cast<std::size_t>(x)] =
            echo ? static_cast<GifByteType>(random() & 255) : static_cast<GifByteType>(((x + y) / 40) * 5);
      }
      EGifPutLine(gif, row.data(), kWidth);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

const std::string& radar_loop() {
  static const std::string bytes = make_radar_loop();
  return bytes;
}

// Opening: the screen and the first frame.
void BM_GifOpen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GifAnimation::open(radar_loop()));
  state.counters["file_bytes"] = static_cast<double>(radar_loop().size());
}
BENCHMARK(BM_GifOpen)->Unit(benchmark::kMillisecond);

// One animation step: the next frame decoded onto the canvas.
void BM_GifNextFrame(benchmark::State& state) {
  const GifOpenResult opened = GifAnimation::open(radar_loop());
  if (!opened.gif) throw std::runtime_error(opened.error);
  GifAnimation& gif = *opened.gif;
  for (auto _ : state) {
    if (!gif.advance()) state.SkipWithError("the loop ended");
    benchmark::DoNotOptimize(gif.frame().pixels.data());
  }
  state.counters["frames"] = static_cast<double>(gif.frame_count().value_or(0));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GifNextFrame)->Unit(benchmark::kMillisecond);

// The heap in use, large blocks (which malloc maps on their own) included.
std::size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A long animation: the heap in use after the first pass and after 100
// passes (6000 frames), beside the file's bytes the caller already has
// (the animation keeps its own copy of them). Between the second pass and
// the hundredth only the allocator's own rounding may differ (a few KB as
// giflib's reader is made again for each pass).
void BM_GifLongAnimationMemory(benchmark::State& state) {
  radar_loop();  // made before counting
  for (auto _ : state) {
    const std::size_t before = heap_in_use();
    GifOpenResult opened = GifAnimation::open(radar_loop());
    GifAnimation& gif = *opened.gif;
    for (int i = 0; i < kFrames; ++i) gif.advance();
    const std::size_t after_one_pass = heap_in_use();
    for (int i = 0; i < kFrames; ++i) gif.advance();
    const std::size_t after_two_passes = heap_in_use();
    for (int i = 0; i < 98 * kFrames; ++i) gif.advance();
    const std::size_t after_hundred = heap_in_use();
    state.counters["held_after_1_pass_MB"] = static_cast<double>(after_one_pass - before) / 1e6;
    state.counters["held_after_100_passes_MB"] = static_cast<double>(after_hundred - before) / 1e6;
    // Once the loop has restarted, nothing more is held however long it plays.
    state.counters["growth_2_to_100_passes_bytes"] =
        static_cast<double>(after_hundred) - static_cast<double>(after_two_passes);
    state.counters["all_frames_kept_would_be_MB"] = static_cast<double>(kFrames) * kWidth * kHeight * 4 / 1e6;
  }
}
BENCHMARK(BM_GifLongAnimationMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
