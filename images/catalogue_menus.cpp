// The menu entries: each Forecasts, Reports and Images item bound to one
// image or web page, keyed by the item's place in its menu. Images keep
// the address they were published at and what they open today; the web
// links open their pages where they are today.

#include <tuple>
#include <utility>

#include "images/catalogue.h"
#include "images/catalogue_notes.h"

namespace cirrodex {

namespace {

using Kind = Today::Kind;

Today moved(std::string service, std::string path) { return {Kind::Moved, {std::move(service), std::move(path)}, {}}; }
Today gone(std::string_view note) { return {Kind::Gone, {}, std::string(note)}; }

class Entries {
 public:
  std::vector<MenuEntry> all;

  MenuEntry& image(std::string key, std::string title, std::string service, std::string path, Today today = {}) {
    MenuEntry e;
    e.key = std::move(key);
    e.kind = MenuEntryKind::Image;
    e.title = std::move(title);
    e.address = {std::move(service), std::move(path)};
    e.today = std::move(today);
    all.push_back(std::move(e));
    return all.back();
  }
  MenuEntry& link(std::string key, std::string service, std::string path, LinkPath via, std::string_view tag) {
    MenuEntry e;
    e.key = std::move(key);
    e.kind = MenuEntryKind::Link;
    e.address = {std::move(service), std::move(path)};
    e.path = via;
    e.tag = std::string(tag);
    all.push_back(std::move(e));
    return all.back();
  }
};

void forecasts(Entries& m) {
  const std::string f = "Forecasts > ";
  for (const auto& [item, region, file] : {std::tuple{"Tomorrow - USA Central image", "Central", "cent"},
                                           {"Tomorrow - USA East image", "East", "east"},
                                           {"Tomorrow - USA West image", "West", "west"}})
    // The regional cuts are gone; today's national chart for tomorrow shows all three.
    m.image(f + item,
            std::string("Cirrodex - USA ") + region +
                " forecast for Tomorrow - National Centers for Environmental Prediction.",
            "cpc", std::string("/pix/") + file + "_tomorrow.gif", moved("wpc", "/noaa/noaad2.gif"));
  m.image(f + "US Allergy Forecasts > US Mold Spores Forecast", "Cirrodex - US Mold Spores forecast image",
          "weather_channel_maps", "/images/maps/health/mold_spore_440x275.gif", gone(notes::kWeatherChannel));
  m.image(f + "US Allergy Forecasts > US Ragweed Pollen Forecast", "Cirrodex - US Ragweed Pollen forecast image",
          "weather_channel_maps", "/images/maps/health/rag_pol_440x275.gif", gone(notes::kWeatherChannel));
  m.image(f + "US Fire/Danger Potential", "Cirrodex - Current US Fire Danger - USDA/WFAS/NFDRS", "forest_service",
          "/land/wfas/fd_cls_f.gif", moved("wfas", "/images/firedanger/fd_class.png"))
      .local_file = "exp_fp_f.gif";
  m.image(f + "&0 - 4-day US Jet Stream Forecast", "Cirrodex - USA 4-day Jet Stream forecast - WeatherBank.",
          "weatherbank", "/free/grafx/jsnh.gif", gone(notes::kNoAddress));
  m.image(f + "&1 - 06-24 hr. US Precip/Pressure Forecast", "Cirrodex - 06-24 hr. Precip/Pressure Forecast - Unisys",
          "unisys_weather", "/meta/meta_pres_4panel.gif", gone(notes::kUnisys));
  m.image(f + "&2 - 12-48 hr. US Thunderstorm Probability",
          "Cirrodex - 12-48 hr. Thunderstorm Probability - Ohio State University Atmospheric Sciences.",
          "ohio_state_weather", "/gifs/forecasts/ngm/trw.gif", gone(notes::kNoAddress));
  m.image(f + "&3 - 12-48 hr. US Severe Thunderstorm Probability",
          "Cirrodex - 12-48 hr. Severe Thunderstorm Probability - Ohio State University Atmospheric Sciences.",
          "ohio_state_weather", "/gifs/forecasts/ngm/svrtrw.gif", gone(notes::kNoAddress));

  // The ten regions of the two 10-day outlooks: the menu caption, the
  // region in the title, the picture's number.
  static constexpr std::tuple<const char*, const char*, int> kRegions[] = {
      {"&1 - Africa", "Africa", 10},
      {"&2 - Australia", "Australia", 7},
      {"&3 - Canada && Alaska", "Canada && Alaska", 2},
      {"&4 - Continental US", "Continental US", 1},
      {"&5 - East Asia", "East Asia", 5},
      {"&6 - Europe", "Europe", 4},
      {"&7 - Mexico && Carribean", "Mexico && Carribean", 3},
      {"&8 - Mid-East", "MidEast", 9},
      {"&9 - South America", "South America", 8},
      {"&a - South Asia", "South Asia", 6}};
  for (const auto& [submenu, title, kind, today] :
       {std::tuple{"&4 - 10-day Temperature Outlook", "Cirrodex - 10-Day Outlook for ", "temp", "610temp.new.gif"},
        {"&5 - 10-day Precipitation Outlook", "Cirrodex - 10-Day Precipitation Outlook for ", "prec",
         "610prcp.new.gif"}})
    for (const auto& [item, region, number] : kRegions)
      m.image(f + submenu + " > " + item, std::string(title) + region, "cpc",
              std::string("/pix/") + kind + std::to_string(number) + ".gif",
              number == 1 ? moved("cpc", std::string("/products/predictions/610day/") + today)
                          : gone(notes::kRegionalOutlook));

  const std::string seasonal = "/products/predictions/multi_season/13_seasonal_outlooks/color/";
  m.image(f + "&6 - 1 && 3-month US Temp && Precip. Outlook",
          "Cirrodex - 1 and 3-Month US Temperature & Precipitation Outlook", "cpc", seasonal + "page2.gif")
      .after_note =
      "Note: The bottom two images depict the 3-month outlook.  The letters above the purple bar indicate month.";
  const std::string months = "Note: The letters above the purple bars indicate the respective months.";
  m.image(f + "&7 - 12-month US Temperature Outlook", "Cirrodex - 12-month US Temperature Outlook", "cpc",
          seasonal + "page3.gif")
      .after_note = months;
  m.image(f + "&8 - 12-month US Precipitation Outlook", "Cirrodex - 12-month US Precipitation Outlook", "cpc",
          seasonal + "page4.gif")
      .after_note = months;
}

void reports(Entries& m) {
  const std::string r = "Reports > ";
  m.image(r + "US Drought Severity Index", "Cirrodex - US Drought Severity Index - NOAA", "cpc",
          "/products/analysis_monitoring/regional_monitoring/palmer.gif");
  MenuEntry& us = m.image(r + "Other > Current US Population...", "Cirrodex - Current US Population", "census",
                          "/cgi-bin/pcugifd.pl?1", gone(notes::kCensus));
  us.local_file = "pcugif.gif";
  us.white_sheet = true;
  MenuEntry& world = m.image(r + "Other > Current World Population...", "Cirrodex - Current World Population", "census",
                             "/cgi-bin/ipc/pcwgif", gone(notes::kCensus));
  world.local_file = "pcwgif.gif";
  world.white_sheet = true;

  const std::string usda = r + "Other > USDA Reports > ";
  for (const auto& [item, title, file] : {
           std::tuple{"Corn - % Harvested", "Corn - Percent Harvested - USDA", "crn_harv.gif"},
           {"Cotton - % Harvested", "Cotton - Percent Harvested - USDA", "cot_harv.gif"},
           {"Crop Conditions Timetable", "Crop Conditions Timetable - USDA", "cwtable6.gif"},
           {"Crop Timetables - Corn, Cotton, Sorghum", "Crop Timetables - Corn, Cotton, Sorghum - USDA",
            "cwtable8.gif"},
           {"Crop Timetables - Peanuts, Barley, Oats, W-Wheat",
            "Crop Timetables - Peanuts, Barley, Oats, W-Wheat - USDA", "cwtable9.gif"},
           {"Crop Timetables - Soybeans, Rice, S-Wheat", "Crop Timetables - Soybeans, Rice, Spring Wheat - USDA",
            "cwtable7.gif"},
           {"Number of farms and workers", "Number of Farms and Farm Workers - USDA/NASS", "fl_frmwk.gif"},
           {"Soil Moisture - Days for Fieldwork", "Soil Moisture and Days Suitable for Field Work - USDA",
            "soilmap.gif"},
           {"Soybeans - % Harvested", "Soybeans - Percent Harvested - USDA", "soy_harv.gif"},
           {"US Cattle Inventory", "US Cattle Inventory - USDA/NASS", "inv.gif"},
           {"US Cattle Operations && Inventory", "US Cattle Operations - USDA/NASS", "inv_ops.gif"},
           {"Wages - farm versus non-farm", "Wages - Farm versus Non-Farm - USDA/NASS", "fl_allwg.gif"},
           {"Winter Wheat - % Emerged", "Winter Wheat - Percent Emerged - USDA", "wwh_em.gif"},
           {"Winter Wheat - % Planted", "Winter Wheat - Percent Planted - USDA", "wwh_pltd.gif"},
       })
    m.image(usda + item, std::string("Cirrodex - ") + title, "usda", std::string("/nass/graphics/") + file,
            gone(notes::kNass));
  m.image(usda + "US Vegetation Condition", "Cirrodex - US Vegetation Condition - USDA", "nass",
          "/research/avhrr/1998/period_42/t842v826.gif", gone(notes::kNass));

  m.link(r + "Ski Reports...", "ski_reports", "/ski-reports", LinkPath::A, kSkiTag);
  m.link(r + "Marine Observations...", "marine_observations", "/", LinkPath::A, kLinkTag);
  m.link(r + "Lightning Network...", "lightning_network", "/", LinkPath::B, kLinkTag);
  const std::string travel = r + "&Travel Info > ";
  m.link(travel + "&Airport and Flight Details...", "airport_guide", "/airports/", LinkPath::B, kLinkTag);
  m.link(travel + "&Distance between cities (w/Lat.-Long.)...", "world_time_zones", "/worldclock/distance.html",
         LinkPath::B, kLinkTag);
  m.link(travel + "&Flight Tracking...", "flight_tracking", "/live/", LinkPath::B, kLinkTag);
  m.link(travel + "&International Travel Warnings...", "travel_warnings",
         "/content/travel/en/traveladvisories/traveladvisories.html", LinkPath::A, kLinkTag);
  m.link(travel + "&Travel Guide and Directions...", "map_directions", "/", LinkPath::B, kLinkTag);
  m.link(travel + "&US Park Search...", "park_search", "/findapark/index.htm", LinkPath::A, kLinkTag);
  const std::string roads = travel + "&Road Conditions > ";
  m.link(roads + "US && Canada - (Hwy Nav.)", "road_travel_info", "/511/", LinkPath::B, kLinkTag);
  m.link(roads + "US only - (RWA)", "road_travel_info", "/weather/", LinkPath::B, kLinkTag);
  m.link(roads + "Arkansas", "road_arkansas", "/", LinkPath::B, kPlainTag);
  m.all.back().beep_on_failure = true;
}

std::vector<MenuEntry> make_entries() {
  Entries m;
  m.image("Images > Mini-Radar (6 hr. loop)", "US Radar (6-hour Animation) - IWIN", "iwin",
          "/iwin/graphicsversion/p2loop.gif", moved("nws_radar", "/ridge/standard/CONUS_loop.gif"));
  forecasts(m);
  reports(m);
  return std::move(m.all);
}

}  // namespace

const std::vector<MenuEntry>& menu_entries() {
  static const std::vector<MenuEntry> entries = make_entries();
  return entries;
}

}  // namespace cirrodex
