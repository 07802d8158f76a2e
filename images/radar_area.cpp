#include "images/radar_area.h"

#include <algorithm>
#include <utility>

#include "images/local_name.h"
#include "platform/text.h"

namespace cirrodex {

namespace {

// Each code's NWS picture: a radar station (K...) or a sector of the
// national mosaic.
constexpr std::pair<std::string_view, std::string_view> kPictures[] = {
    {"AL", "KBMX"},        {"AZ", "KIWA"},         {"AR", "KLZK"},         {"CN", "KDAX"},      {"CS", "KVTX"},
    {"CO", "KFTG"},        {"CT", "KBOX"},         {"DC", "KLWX"},         {"FL", "KMLB"},      {"GA", "KFFC"},
    {"ID", "KCBX"},        {"IL", "KILX"},         {"IN", "KIND"},         {"IA", "KDMX"},      {"KS", "KICT"},
    {"KY", "KLVX"},        {"LA", "KPOE"},         {"ME", "KGYX"},         {"MI", "KGRR"},      {"MN", "KMPX"},
    {"MS", "KJAN"},        {"MO", "KLSX"},         {"MT", "KTFX"},         {"NE", "KUEX"},      {"NV", "KLRX"},
    {"NH", "KCXX"},        {"NJ", "KDIX"},         {"NM", "KABX"},         {"NY", "KBGM"},      {"NC", "KRAX"},
    {"ND", "KBIS"},        {"OH", "KILN"},         {"OK", "KTLX"},         {"OR", "KRTX"},      {"PA", "KCCX"},
    {"SC", "KCAE"},        {"SD", "KABR"},         {"TN", "KOHX"},         {"NT", "KFWS"},      {"ST", "KCRP"},
    {"WT", "KMAF"},        {"UT", "KMTX"},         {"VA", "KAKQ"},         {"WA", "KATX"},      {"WV", "KRLX"},
    {"WI", "KMKX"},        {"WY", "KRIW"},         {"R1", "NORTHEAST"},    {"R2", "SOUTHEAST"}, {"R3", "UPPERMISSVLY"},
    {"R4", "SOUTHPLAINS"}, {"R5", "PACNORTHWEST"}, {"R6", "PACSOUTHWEST"}, {"US", "CONUS"},
};

std::vector<std::string> sorted(std::vector<std::string> list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return text::icompare(a, b) < 0; });
  return list;
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

const std::vector<std::string>& radar_state_list() {
  static const std::vector<std::string> list = sorted({
      "AL-Alabama",
      "AZ-Arizona",
      "AR-Arkansas",
      "CN-California North",
      "CS-California South",
      "CO-Colorado",
      "CT-Connecticut",
      "DC-Delaware",
      "DC-District of Columbia",
      "FL-Florida",
      "GA-Georgia",
      "ID-Idaho",
      "IL-Illinois",
      "IN-Indiana",
      "IA-Iowa",
      "KS-Kansas",
      "KY-Kentucky",
      "LA-Lousiana",
      "ME-Maine",
      "DC-Maryland",
      "CT-Massachusetts",
      "MI-Michigan",
      "MN-Minnesota",
      "MS-Mississippi",
      "MO-Missouri",
      "MT-Montana",
      "NE-Nebraska",
      "NV-Nevada",
      "NH-New Hampshire",
      "NJ-New Jersey",
      "NM-New Mexico",
      "NY-New York",
      "NC-North Carolina",
      "ND-North Dakota",
      "OH-Ohio",
      "OK-Oklahoma",
      "OR-Oregon",
      "PA-Pennsylvania",
      "CT-Rhode Island",
      "SC-South Carolina",
      "SD-South Dakota",
      "TN-Tennessee",
      "NT-Texas - North",
      "ST-Texas - South",
      "WT-Texas - West",
      "UT-Utah",
      "NH-Vermont",
      "VA-Virginia",
      "WA-Washington",
      "WV-West Virginia",
      "WI-Wisconsin",
      "WY-Wyoming",
      "None",
  });
  return list;
}

const std::vector<std::string>& radar_region_list() {
  static const std::vector<std::string> list =
      sorted({"None", "R1-US Northeast Region", "R2-US Southeast Region", "R3-US North Central", "R4-US South Central",
              "R5-US Northwest", "R6-US Southwest", "US-United States"});
  return list;
}

std::optional<std::string> radar_area_address(const Services& services, std::string_view code) {
  for (const auto& [c, picture] : kPictures)
    if (c == code) return services.url("nws_radar", "/ridge/standard/" + std::string(picture) + "_0.gif");
  return std::nullopt;
}

std::string radar_unknown_message(std::string_view text) {
  return "Sorry, \"" + std::string(text) + "\" is not in the list. Please select a valid location.";
}

RadarArea::RadarArea(RadarAreaPorts ports, RadarAreaHooks hooks)
    : settings_(ports.settings),
      host_(ports.host),
      services_(ports.services),
      window_(ports.window),
      hooks_(std::move(hooks)) {}

void RadarArea::open_for_picture() {
  wallpaper_ = false;
  pick_mode_.clear();
  chosen_ = nullptr;
}

void RadarArea::open_for_wallpaper(std::string pick_mode, std::function<void(std::string caption)> chosen) {
  wallpaper_ = true;
  pick_mode_ = std::move(pick_mode);
  chosen_ = std::move(chosen);
}

RadarArea::Texts RadarArea::shown_texts() {
  Texts texts;
  const std::string pref = settings_.get("wbankpref");
  if (pref == "s") texts.state = settings_.get("wbanktxt");
  if (pref == "r") texts.region = settings_.get("wbanktxt");
  return texts;
}

bool RadarArea::ok(const std::string& state_text, const std::string& region_text) {
  const bool state = state_text != "None" && !state_text.empty();
  if (!state && region_text == "None") {
    host_.beep();
    host_.message_box(std::string(kRadarNoneMessage), MessageKind::Plain, MessageButtons::Ok);
    return false;
  }
  const std::string& chosen = state ? state_text : region_text;
  const std::string code = text::copy(chosen, 1, 2);
  // A typed text that names no picture would fetch nothing useful: say so
  // and keep the dialog.
  const std::optional<std::string> address = radar_area_address(services_, code);
  if (!address) {
    host_.beep();
    host_.message_box(radar_unknown_message(chosen), MessageKind::Plain, MessageButtons::Ok);
    return false;
  }
  settings_.set("wbankpref", state ? "s" : "r");
  settings_.set("wbanktxt", chosen);
  call(hooks_.hide_window);
  if (!wallpaper_) {
    window_.request = {
        *address,
        "Cirrodex - " + text::copy(chosen, 4, static_cast<std::int64_t>(chosen.size())) + std::string(kRadarCredit),
        safe_local_name(code + "_radar.GIF")};
    window_.do_image();
  } else {
    const bool second = pick_mode_ == "w2";
    const std::string caption = "Regional/State Radar=" + code;
    settings_.set(second ? "AutoWallpaper2" : "AutoWallpaper", *address);
    settings_.set(second ? "AutoWallpaperCap2" : "AutoWallpaperCap", caption);
    const auto chosen_hook = std::move(chosen_);
    open_for_picture();
    if (chosen_hook) chosen_hook(caption);
  }
  if (hooks_.play_sound) hooks_.play_sound("sOkay");
  return true;
}

void RadarArea::cancel() {
  if (hooks_.play_sound) hooks_.play_sound("sCancel");
  call(hooks_.hide_window);
}

}  // namespace cirrodex
