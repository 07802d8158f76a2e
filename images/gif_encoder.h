#pragma once
// A picture written as a GIF file, for "Save As File..." under a name with
// ".gif": the colours are reduced to one palette of 256 by median cut and
// mapped back with Floyd-Steinberg dithering, so photographs and smooth
// satellite pictures keep their gradients; pixels that are mostly
// transparent become the GIF's transparent colour.

#include <string>

#include "skins/picture.h"

namespace cirrodex {

struct GifEncodeResult {
  std::string bytes;  // the whole file; empty on failure
  std::string error;
};

GifEncodeResult encode_gif(const Picture& picture);

}  // namespace cirrodex
