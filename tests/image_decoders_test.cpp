// The decoders of downloaded pictures on small committed files
// (tools/make-image-fixtures writes them): GIF still and animated with
// every disposal, transparency, interlacing, loop counts and a damaged
// frame; JPEG baseline, progressive (its passes) and truncated; PNG with
// alpha; BMP; the size limit for each; and the GIF encoder read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/gif_animation.h"
#include "images/gif_encoder.h"
#include "images/image_file.h"
#include "images/image_limits.h"
#include "platform/files.h"

namespace cirrodex {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                        kClear = 0x00000000;

std::string fixture(const std::string& name) {
  const FileRead f = read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/" + name);
  EXPECT_TRUE(f.bytes) << name << ": " << f.error;
  return f.bytes.value_or(std::string());
}

std::unique_ptr<GifAnimation> open_gif(const std::string& name) {
  GifOpenResult r = GifAnimation::open(fixture(name));
  EXPECT_TRUE(r.gif) << name << ": " << r.error;
  return std::move(r.gif);
}

// The picture's pixels row by row.
std::vector<std::uint32_t> pixels(const Picture& p) { return p.pixels; }

TEST(FormatByName, TheExtensionChoosesTheDecoderInAnyCase) {
  const struct {
    const char* name;
    ImageFormat format;
  } cases[] = {{"rad.gif", ImageFormat::Gif},           {"LATEST.JPG", ImageFormat::Jpeg},
               {"latest.color.jpg", ImageFormat::Jpeg}, {"photo.jpeg", ImageFormat::Jpeg},
               {"D2.JPG", ImageFormat::Jpeg},           {"wptemp.bmp", ImageFormat::Bmp},
               {"CONUS_0.Png", ImageFormat::Png},       {"page.html", ImageFormat::Unknown},
               {"noextension", ImageFormat::Unknown},   {"gif", ImageFormat::Unknown}};
  for (const auto& c : cases) EXPECT_EQ(format_for_name(c.name), c.format) << c.name;
}

TEST(GifDecoder, AStillPictureHasOneFrameAndDoesNotMove) {
  auto gif = open_gif("still.gif");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->width(), 4);
  EXPECT_EQ(gif->height(), 3);
  EXPECT_FALSE(gif->animated());
  EXPECT_EQ(gif->frame_count(), 1);
  const std::vector<std::uint32_t> row = {kRed, kGreen, kBlue, kWhite};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(gif->frame().at(x, y), row[static_cast<std::size_t>(x)]);
  EXPECT_FALSE(gif->advance());
}

TEST(GifDecoder, FramesAreDrawnOverEachOtherWithTheirDelaysAndLoopForever) {
  auto gif = open_gif("animated.gif");
  ASSERT_TRUE(gif);
  EXPECT_TRUE(gif->animated());
  EXPECT_EQ(gif->passes(), 0) << "a loop count of 0 repeats forever";
  EXPECT_FALSE(gif->frame_count()) << "known only once the first pass ends";
  EXPECT_EQ(gif->delay_ms(), 100);
  EXPECT_EQ(gif->frame().at(1, 1), kRed);

  ASSERT_TRUE(gif->advance());
  EXPECT_EQ(gif->frame_index(), 1);
  EXPECT_EQ(gif->delay_ms(), 200);
  EXPECT_EQ(gif->frame().at(1, 1), kBlue);
  EXPECT_EQ(gif->frame().at(0, 0), kRed);

  ASSERT_TRUE(gif->advance());
  EXPECT_EQ(gif->delay_ms(), 100) << "a delay of 0 plays as 100 ms";
  EXPECT_EQ(gif->frame().at(0, 0), kGreen);
  EXPECT_EQ(gif->frame().at(1, 1), kBlue) << "disposal 1 leaves the frame in place";

  ASSERT_TRUE(gif->advance()) << "the loop starts again";
  EXPECT_EQ(gif->frame_index(), 0);
  EXPECT_EQ(gif->frame_count(), 3);
  EXPECT_EQ(gif->frame().at(0, 0), kRed);
  EXPECT_EQ(gif->frame().at(1, 1), kRed) << "each pass starts from a clear canvas";
}

TEST(GifDecoder, EachDisposalMethodLeavesTheCanvasAsItSays) {
  // After the blue middle frame, the third (green corner) frame sees the
  // middle as the blue frame left it: kept, cleared, or the red before it.
  const struct {
    const char* file;
    std::uint32_t middle_at_third;
  } cases[] = {{"animated.gif", kBlue}, {"dispose_background.gif", kClear}, {"dispose_previous.gif", kRed}};
  for (const auto& c : cases) {
    auto gif = open_gif(c.file);
    ASSERT_TRUE(gif);
    ASSERT_TRUE(gif->advance());
    EXPECT_EQ(gif->frame().at(2, 2), kBlue) << c.file;
    ASSERT_TRUE(gif->advance());
    EXPECT_EQ(gif->frame().at(1, 1), c.middle_at_third) << c.file;
    EXPECT_EQ(gif->frame().at(2, 2), c.middle_at_third) << c.file;
    EXPECT_EQ(gif->frame().at(0, 0), kGreen) << c.file;
    EXPECT_EQ(gif->frame().at(3, 3), kRed) << c.file << ": outside the middle frame nothing changes";
  }
}

TEST(GifDecoder, TransparentPixelsShowWhatIsBehindThem) {
  auto gif = open_gif("transparent.gif");
  ASSERT_TRUE(gif);
  EXPECT_EQ(pixels(gif->frame()), (std::vector<std::uint32_t>{kClear, kClear, kRed, kRed, kClear, kClear, kRed, kRed}));
  ASSERT_TRUE(gif->advance());
  EXPECT_EQ(pixels(gif->frame()), (std::vector<std::uint32_t>{kBlue, kClear, kRed, kBlue, kBlue, kClear, kRed, kBlue}));
}

TEST(GifDecoder, InterlacedRowsLandInTheirPlaces) {
  auto gif = open_gif("interlaced.gif");
  ASSERT_TRUE(gif);
  // Row y has palette colour y % 8: black, red, green, blue, white, yellow, cyan, magenta.
  const std::uint32_t colours[] = {0xFF000000, kRed, kGreen, kBlue, kWhite, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(gif->frame().at(1, y), colours[y % 8]) << "row " << y;
}

TEST(GifDecoder, LoopCountsSayHowOftenTheAnimationPlays) {
  const struct {
    const char* file;
    int passes;
  } cases[] = {{"loop_once_more.gif", 2}, {"no_loop.gif", 1}};
  for (const auto& c : cases) {
    auto gif = open_gif(c.file);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->passes(), c.passes) << c.file;
    int shown = 1;
    while (gif->advance()) ++shown;
    EXPECT_EQ(shown, 2 * c.passes) << c.file << ": two frames a pass";
    EXPECT_EQ(gif->frame().at(0, 0), kGreen) << c.file << ": the last frame stays";
  }
}

TEST(GifDecoder, ADamagedFrameEndsThePassAtTheLastGoodOne) {
  auto gif = open_gif("damaged_third_frame.gif");
  ASSERT_TRUE(gif);
  ASSERT_TRUE(gif->advance());
  EXPECT_EQ(gif->frame().at(0, 0), kGreen);
  ASSERT_TRUE(gif->advance()) << "the loop goes on without the damaged frame";
  EXPECT_EQ(gif->frame_index(), 0);
  EXPECT_EQ(gif->frame_count(), 2);
}

TEST(GifDecoder, ALongAnimationKeepsToTwoCanvases) {
  // Each pass re-reads the file: however many loops run, what the
  // animation holds stays the file and its canvases.
  auto gif = open_gif("dispose_previous.gif");
  ASSERT_TRUE(gif);
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(gif->advance());
  EXPECT_EQ(gif->frame_index(), 0);
  EXPECT_EQ(gif->frame().pixels.size(), 16u);
}

TEST(Decoders, WhatIsNotAPictureFailsWithAReason) {
  const std::string page = "<html><head><title>404 Not Found</title></head><body>The page is gone.</body></html>\n";
  for (const ImageFormat f : {ImageFormat::Gif, ImageFormat::Jpeg, ImageFormat::Png, ImageFormat::Bmp}) {
    for (const std::string& bytes : {page, std::string(), std::string("GIF89a"), std::string("\xFF\xD8\xFF", 3)}) {
      const ImageLoadResult r = load_image(bytes, f);
      EXPECT_FALSE(r.image);
      EXPECT_FALSE(r.error.empty());
      EXPECT_FALSE(r.too_large);
    }
  }
  EXPECT_FALSE(load_image(fixture("baseline.jpg"), ImageFormat::Unknown).image);
}

TEST(Decoders, AHugePictureIsRefusedBeforeItsPixelsAreAllocated) {
  for (const auto& [file, format] : {std::pair{"huge.gif", ImageFormat::Gif},
                                     {"huge.jpg", ImageFormat::Jpeg},
                                     {"huge.png", ImageFormat::Png},
                                     {"huge.bmp", ImageFormat::Bmp}}) {
    const ImageLoadResult r = load_image(fixture(file), format);
    EXPECT_FALSE(r.image) << file;
    EXPECT_TRUE(r.too_large) << file;
    EXPECT_EQ(r.error, "The picture is too large to show (20000 x 20000 pixels).") << file;
  }
}

TEST(JpegDecoder, ABaselineFileComesOutOnceWhole) {
  int passes = 0;
  const ImageLoadResult r = load_image(fixture("baseline.jpg"), ImageFormat::Jpeg, [&](const Picture&) { ++passes; });
  ASSERT_TRUE(r.image) << r.error;
  EXPECT_EQ(passes, 0);
  const Picture& p = r.image->picture();
  EXPECT_EQ(p.width, 16);
  EXPECT_EQ(p.height, 8);
  // Red on the left, blue on the right, within JPEG's rounding.
  const auto near = [](std::uint32_t got, std::uint32_t want) {
    for (int shift : {16, 8, 0})
      if (std::abs(static_cast<int>(got >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF)) > 24) return false;
    return (got >> 24) == 0xFF;
  };
  EXPECT_TRUE(near(p.at(2, 4), kRed)) << std::hex << p.at(2, 4);
  EXPECT_TRUE(near(p.at(13, 4), kBlue)) << std::hex << p.at(13, 4);
  EXPECT_EQ(r.image->file_bytes(), fixture("baseline.jpg")) << "the file's own bytes are kept for saving";
}

TEST(JpegDecoder, AProgressiveFileIsPaintedPassByPassAndEndsWhole) {
  std::vector<Picture> shown;
  const ImageLoadResult r =
      load_image(fixture("progressive.jpg"), ImageFormat::Jpeg, [&](const Picture& p) { shown.push_back(p); });
  ASSERT_TRUE(r.image) << r.error;
  ASSERT_GE(shown.size(), 3u) << "a progressive file has several scans";
  EXPECT_EQ(shown.back().pixels, r.image->picture().pixels) << "the last pass is the finished picture";
  EXPECT_NE(shown.front().pixels, shown.back().pixels) << "the first pass is coarser";
  // The same file without a painter decodes to the same picture.
  const ImageLoadResult plain = load_image(fixture("progressive.jpg"), ImageFormat::Jpeg);
  ASSERT_TRUE(plain.image);
  EXPECT_EQ(plain.image->picture().pixels, r.image->picture().pixels);
}

TEST(JpegDecoder, ATruncatedFileFails) {
  const ImageLoadResult r = load_image(fixture("truncated.jpg"), ImageFormat::Jpeg);
  EXPECT_FALSE(r.image);
  EXPECT_NE(r.error.find("JPEG: "), std::string::npos) << r.error;
}

TEST(PngDecoder, ColoursAndAlphaComeThrough) {
  const ImageLoadResult r = load_image(fixture("alpha.png"), ImageFormat::Png);
  ASSERT_TRUE(r.image) << r.error;
  EXPECT_EQ(pixels(r.image->picture()),
            (std::vector<std::uint32_t>{kRed, kGreen, kBlue, 0x00FFFFFF, 0xFF000000, 0x800A141E}));
}

TEST(BmpDecoder, TheSkinsDecoderReadsADownloadedBitmap) {
  const ImageLoadResult r = load_image(fixture("small.bmp"), ImageFormat::Bmp);
  ASSERT_TRUE(r.image) << r.error;
  EXPECT_EQ(pixels(r.image->picture()),
            (std::vector<std::uint32_t>{kRed, kGreen, kBlue, 0xFF010203, 0xFF040506, 0xFF070809}));
}

TEST(GifEncoder, APictureWrittenAsGifReadsBackWithItsColours) {
  // Few colours come back exactly; transparency survives.
  Picture p;
  p.width = 5;
  p.height = 3;
  p.pixels = {kRed,  kRed,   kGreen, kBlue, kClear, kRed,  kWhite, kGreen,
              kBlue, kClear, kRed,   kRed,  kGreen, kBlue, kClear};
  const GifEncodeResult written = encode_gif(p);
  ASSERT_FALSE(written.bytes.empty()) << written.error;
  EXPECT_EQ(written.bytes.substr(0, 6), "GIF89a");
  GifOpenResult back = GifAnimation::open(written.bytes);
  ASSERT_TRUE(back.gif) << back.error;
  EXPECT_EQ(back.gif->frame().pixels, p.pixels);
}

TEST(GifEncoder, AGradientIsDitheredIntoOnePaletteOfColoursCloseToIt) {
  Picture p;
  p.width = 256;
  p.height = 64;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y * 4) << 8 |
                         static_cast<std::uint32_t>(255 - x));
  const GifEncodeResult written = encode_gif(p);
  ASSERT_FALSE(written.bytes.empty()) << written.error;
  GifOpenResult back = GifAnimation::open(written.bytes);
  ASSERT_TRUE(back.gif) << back.error;
  // Averaged over 8 x 8 blocks, the dithered picture keeps the gradient:
  // close everywhere, closer still on the whole.
  long worst = 0, total = 0, blocks = 0;
  for (int by = 0; by < 64; by += 8)
    for (int bx = 0; bx < 256; bx += 8) {
      long sum[3] = {0, 0, 0}, want[3] = {0, 0, 0};
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x)
          for (int c = 0; c < 3; ++c) {
            sum[c] += back.gif->frame().at(x, y) >> (16 - 8 * c) & 0xFF;
            want[c] += p.at(x, y) >> (16 - 8 * c) & 0xFF;
          }
      for (int c = 0; c < 3; ++c) {
        const long off = std::labs(sum[c] / 64 - want[c] / 64);
        worst = std::max(worst, off);
        total += off;
        ++blocks;
      }
    }
  EXPECT_LE(worst, 20);
  EXPECT_LE(total / blocks, 4);
}

TEST(GifEncoder, NoPictureIsAnError) {
  EXPECT_FALSE(encode_gif(Picture{}).error.empty());
  EXPECT_TRUE(encode_gif(Picture{}).bytes.empty());
}

}  // namespace
}  // namespace cirrodex
