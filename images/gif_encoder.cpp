#include "images/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace cirrodex {

namespace {

constexpr int kTransparentIndex = 255;

struct Rgb {
  int r, g, b;
};

Rgb rgb_of(std::uint32_t p) {
  return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

bool is_transparent(std::uint32_t p) { return (p >> 24) < 128; }

// The palette entry nearest to a colour, remembered per 15-bit colour so
// each search over the palette runs once.
class Nearest {
 public:
  Nearest(const std::vector<GifColorType>& palette, int count) : palette_(palette), count_(count), cache_(32768, -1) {}
  int operator()(int r, int g, int b) {
    const std::size_t key = static_cast<std::size_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    if (cache_[key] >= 0) return cache_[key];
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < count_; ++i) {
      const GifColorType& c = palette_[static_cast<std::size_t>(i)];
      const long dr = r - c.Red, dg = g - c.Green, db = b - c.Blue;
      const long distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;  // the eye weighs green most
      if (best_distance < 0 || distance < best_distance) {
        best_distance = distance;
        best = i;
      }
    }
    cache_[key] = static_cast<std::int16_t>(best);
    return best;
  }

 private:
  const std::vector<GifColorType>& palette_;
  int count_;
  std::vector<std::int16_t> cache_;
};

// Floyd-Steinberg: each pixel's rounding error goes to its unvisited
// neighbours (7/16 right, 3/16 below left, 5/16 below, 1/16 below right).
std::vector<GifByteType> dither(const Picture& p, const std::vector<GifColorType>& palette, int count,
                                bool transparent) {
  const auto w = static_cast<std::size_t>(p.width);
  const auto h = static_cast<std::size_t>(p.height);
  std::vector<GifByteType> out(w * h);
  std::vector<Rgb> here(w + 2, Rgb{0, 0, 0}), below(w + 2, Rgb{0, 0, 0});
  Nearest nearest(palette, count);
  for (std::size_t y = 0; y < h; ++y) {
    std::fill(below.begin(), below.end(), Rgb{0, 0, 0});
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t px = p.pixels[y * w + x];
      if (transparent && is_transparent(px)) {
        out[y * w + x] = kTransparentIndex;
        continue;
      }
      const Rgb c = rgb_of(px);
      const Rgb& e = here[x + 1];
      const int r = std::clamp(c.r + e.r / 16, 0, 255);
      const int g = std::clamp(c.g + e.g / 16, 0, 255);
      const int b = std::clamp(c.b + e.b / 16, 0, 255);
      const int index = nearest(r, g, b);
      out[y * w + x] = static_cast<GifByteType>(index);
      const GifColorType& chosen = palette[static_cast<std::size_t>(index)];
      const Rgb err{r - chosen.Red, g - chosen.Green, b - chosen.Blue};
      auto spread = [](Rgb& to, const Rgb& from, int weight) {
        to.r += from.r * weight;
        to.g += from.g * weight;
        to.b += from.b * weight;
      };
      spread(here[x + 2], err, 7);
      spread(below[x], err, 3);
      spread(below[x + 1], err, 5);
      spread(below[x + 2], err, 1);
    }
    std::swap(here, below);
  }
  return out;
}

struct Writer {
  GifFileType* gif = nullptr;
  ColorMapObject* map = nullptr;
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() {
    if (gif != nullptr) {
      int ignored = 0;
      EGifCloseFile(gif, &ignored);
    }
    if (map != nullptr) GifFreeMapObject(map);
  }
};

std::string error_text(int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text != nullptr ? text : "cannot write the file");
}

}  // namespace

GifEncodeResult encode_gif(const Picture& p) {
  GifEncodeResult result;
  if (p.width <= 0 || p.height <= 0 || p.width > 65535 || p.height > 65535 ||
      p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
    result.error = "GIF: no picture to write";
    return result;
  }
  try {
    const std::size_t n = p.pixels.size();
    const bool transparent = std::any_of(p.pixels.begin(), p.pixels.end(), is_transparent);
    std::vector<GifByteType> r(n), g(n), b(n), mapped(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Rgb c = rgb_of(p.pixels[i]);
      r[i] = static_cast<GifByteType>(c.r);
      g[i] = static_cast<GifByteType>(c.g);
      b[i] = static_cast<GifByteType>(c.b);
    }
    int count = transparent ? 255 : 256;
    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    if (GifQuantizeBuffer(static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), &count, r.data(), g.data(),
                          b.data(), mapped.data(), palette.data()) == GIF_ERROR) {
      result.error = "GIF: cannot reduce the colours";
      return result;
    }
    count = std::clamp(count, 1, transparent ? 255 : 256);
    // The median cut works on 5 bits a channel; each entry becomes the mean
    // of the true colours it stands for, so a picture of few colours keeps
    // them exactly.
    std::vector<std::array<std::uint64_t, 4>> sums(256, {0, 0, 0, 0});
    for (std::size_t i = 0; i < n; ++i) {
      if (transparent && is_transparent(p.pixels[i])) continue;
      auto& s = sums[mapped[i]];
      s[0] += r[i];
      s[1] += g[i];
      s[2] += b[i];
      ++s[3];
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      const auto& s = sums[i];
      if (s[3] == 0) continue;
      palette[i] = GifColorType{static_cast<GifByteType>((s[0] + s[3] / 2) / s[3]),
                                static_cast<GifByteType>((s[1] + s[3] / 2) / s[3]),
                                static_cast<GifByteType>((s[2] + s[3] / 2) / s[3])};
    }
    const std::vector<GifByteType> indexes = dither(p, palette, count, transparent);

    std::string out;  // outlives the writer, which may still write its end
    Writer w;
    int error = 0;
    // No exception may cross giflib: a failed append is a short write.
    OutputFunc write = [](GifFileType* gif, const GifByteType* data, int size) -> int {
      try {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        return size;
      } catch (...) {
        return 0;
      }
    };
    w.gif = EGifOpen(&out, write, &error);
    if (w.gif == nullptr) {
      result.error = error_text(error);
      return result;
    }
    w.map = GifMakeMapObject(256, palette.data());
    if (w.map == nullptr) {
      result.error = "GIF: out of memory";
      return result;
    }
    EGifSetGifVersion(w.gif, true);
    bool ok = EGifPutScreenDesc(w.gif, p.width, p.height, 8, 0, w.map) != GIF_ERROR;
    if (ok && transparent) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
      gcb.TransparentColor = kTransparentIndex;
      std::array<GifByteType, 4> ext{};
      const std::size_t length = EGifGCBToExtension(&gcb, ext.data());
      ok = EGifPutExtension(w.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), ext.data()) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(w.gif, 0, 0, p.width, p.height, false, nullptr) != GIF_ERROR;
    std::vector<GifByteType> row(static_cast<std::size_t>(p.width));
    for (int y = 0; ok && y < p.height; ++y) {
      const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width);
      std::copy(indexes.begin() + static_cast<std::ptrdiff_t>(at),
                indexes.begin() + static_cast<std::ptrdiff_t>(at + row.size()), row.begin());
      ok = EGifPutLine(w.gif, row.data(), p.width) != GIF_ERROR;
    }
    if (!ok) {
      result.error = error_text(w.gif->Error);
      return result;
    }
    GifFileType* gif = w.gif;
    w.gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
      result.error = error_text(error);
      return result;
    }
    result.bytes = std::move(out);
  } catch (const std::bad_alloc&) {
    result.bytes.clear();
    result.error = "GIF: out of memory";
  }
  return result;
}

}  // namespace cirrodex
