#pragma once
// The Earth view: the Earth and Moon Viewer's page for the view from the
// Moon, read by fixed windows and markers for the heading and the address
// of the current picture.

#include <optional>
#include <string>
#include <string_view>

namespace cirrodex {

// The page on the Earth viewer's host.
inline constexpr std::string_view kEarthViewPath = "/cgi-bin/uncgi/Earth/action?opt=-m";
// Ends the image window's title, after the heading.
inline constexpr std::string_view kEarthViewCredit = " - Earth and Moon Viewer by John Walker, www.fourmilab.ch";

struct EarthViewPage {
  // "View from Moon: ..." up to "</h2>" among the 600 characters from the
  // 10th; "View of Earth from Moon" when it is not there.
  std::string heading;
  // The picture's path (from just past the quote of <img src="/earthview/cache/
  // to the first ".jpg", or 26 characters) among the 2500 characters from
  // the 6000th; nothing when the marker is not there.
  std::optional<std::string> picture_path;
};

EarthViewPage read_earth_view_page(std::string_view page);

}  // namespace cirrodex
