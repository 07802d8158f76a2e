#include "images/earth_view.h"

#include "platform/text.h"

namespace cirrodex {

EarthViewPage read_earth_view_page(std::string_view page) {
  EarthViewPage out;
  const std::string top = text::copy(page, 10, 600);
  const std::int64_t from = text::find(top, "View from Moon:");
  const std::int64_t to = text::find(top, "</h2>");
  out.heading = from > 0 ? text::copy(top, from, to - from) : "View of Earth from Moon";

  const std::string piece = text::copy(page, 6000, 2500);
  const std::int64_t marker = text::find(piece, "<img src=\"/earthview/cache/");
  if (marker == 0) return out;
  const std::int64_t start = marker + 10;
  std::int64_t length = text::find(piece, ".jpg") - start + 4;
  if (length < 1) length = 26;
  out.picture_path = text::copy(piece, start, length);
  return out;
}

}  // namespace cirrodex
