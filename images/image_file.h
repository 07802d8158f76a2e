#pragma once
// A downloaded picture as the image window holds it: the decoder is chosen
// by the local file name's extension (GIF, JPEG, BMP, and PNG, which
// today's radar mosaics use), and the file's own bytes are kept so that
// saving writes the picture in the format it came in.

#include <memory>
#include <string>
#include <string_view>

#include "images/gif_animation.h"
#include "images/jpeg_image.h"
#include "skins/picture.h"

namespace cirrodex {

enum class ImageFormat { Gif, Jpeg, Bmp, Png, Unknown };

// ".gif", ".jpg", ".jpeg", ".bmp" or ".png" at the end of the name, in any
// letter case; anything else is Unknown.
ImageFormat format_for_name(std::string_view name);

struct LoadedImage {
  ImageFormat format = ImageFormat::Unknown;
  std::unique_ptr<GifAnimation> gif;  // a GIF, still or animated
  Picture still;                      // any other picture
  std::string bytes;                  // the file as it came (a GIF keeps them in gif)

  const Picture& picture() const { return gif ? gif->frame() : still; }
  bool animated() const { return gif && gif->animated(); }
  const std::string& file_bytes() const { return gif ? gif->bytes() : bytes; }
};

struct ImageLoadResult {
  std::unique_ptr<LoadedImage> image;
  std::string error;
  bool too_large = false;
};

// Decodes the bytes as the format says; a progressive JPEG shows its passes
// through on_pass. Never trusts the bytes: a web page under an image name,
// a damaged file or a picture over the size limits gives the reason.
ImageLoadResult load_image(std::string bytes, ImageFormat format, const JpegPassFn& on_pass = {});

}  // namespace cirrodex
