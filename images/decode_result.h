#pragma once
// What a decoder of downloaded pictures gives back.

#include <optional>
#include <string>

#include "skins/picture.h"

namespace cirrodex {

struct ImageDecodeResult {
  std::optional<Picture> picture;
  std::string error;       // why there is none
  bool too_large = false;  // refused for its size before anything was allocated
};

}  // namespace cirrodex
