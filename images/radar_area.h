#pragma once
// The radar area dialog's logic (TSelectState_dlg): a state or a region,
// each named by a two-character picture code, fetched into the image
// window or, in wallpaper mode, kept as one of the two automatic
// wallpaper images. The pictures are the National Weather Service's
// radar images of today: a state's from the radar nearest its middle (the
// neighbours that shared a picture still share one), a region's from the
// NWS sector that covers it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/image_window.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace cirrodex {

// The lists as the dialog shows them: sorted, letter case ignored.
const std::vector<std::string>& radar_state_list();
const std::vector<std::string>& radar_region_list();

// The NWS picture of a code ("AL", "R3", "US"); nothing for a code that is
// not in the lists.
std::optional<std::string> radar_area_address(const Services& services, std::string_view code);

inline constexpr std::string_view kRadarNoneMessage =
    "Sorry, you chose None for both selections. Please select a valid location.";
// A text typed into a list that names no picture.
std::string radar_unknown_message(std::string_view text);
inline constexpr std::string_view kRadarCredit = " Radar - Courtesy of NOAA/National Weather Service";

struct RadarAreaPorts {
  Settings& settings;
  Host& host;
  const Services& services;
  ImageWindowLogic& window;
};

struct RadarAreaHooks {
  std::function<void(std::string_view name)> play_sound;  // plays only when playsounds is "y"
  std::function<void()> hide_window;
};

class RadarArea {
 public:
  RadarArea(RadarAreaPorts ports, RadarAreaHooks hooks);

  // Picture mode: the choice is fetched and shown.
  void open_for_picture();
  // Wallpaper mode for image 1 (any pick mode but "w2") or image 2; the
  // caption written goes to chosen as well (the Preferences dialog's box).
  void open_for_wallpaper(std::string pick_mode, std::function<void(std::string caption)> chosen);
  bool wallpaper_mode() const { return wallpaper_; }

  // The lists' texts on showing: the last choice goes back into its list,
  // the other keeps its text.
  struct Texts {
    std::optional<std::string> state;
    std::optional<std::string> region;
  };
  Texts shown_texts();
  // "&OK" with the two lists' texts: true when the dialog closes.
  bool ok(const std::string& state_text, const std::string& region_text);
  void cancel();

 private:
  Settings& settings_;
  Host& host_;
  const Services& services_;
  ImageWindowLogic& window_;
  RadarAreaHooks hooks_;
  bool wallpaper_ = false;
  std::string pick_mode_;
  std::function<void(std::string)> chosen_;
};

}  // namespace cirrodex
