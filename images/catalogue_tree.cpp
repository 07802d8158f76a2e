// The selector's tree: 175 fixed nodes in their order, with the addresses
// their products were published at and what each opens today. Families of
// addresses that follow a rule (the regional radars, the colour infrared
// regions) are made by their rule.

#include <utility>

#include "images/catalogue.h"
#include "images/catalogue_notes.h"

namespace cirrodex {

namespace {

using Kind = Today::Kind;

Today moved(std::string service, std::string path) { return {Kind::Moved, {std::move(service), std::move(path)}, {}}; }
Today gone(std::string_view note) { return {Kind::Gone, {}, std::string(note)}; }

// Today's GOES pictures (GOES-East is GOES-19, GOES-West GOES-18).
constexpr const char* kEastFullDisk = "/GOES19/ABI/FD/13/1808x1808.jpg";
constexpr const char* kWestFullDisk = "/GOES18/ABI/FD/13/1808x1808.jpg";
constexpr const char* kEastConus = "/GOES19/ABI/CONUS/13/1250x750.jpg";
constexpr const char* kWestConus = "/GOES18/ABI/CONUS/13/1250x750.jpg";

class Builder {
 public:
  std::vector<CatalogueNode> nodes;

  void category(std::string caption) { add(std::move(caption), {}, {}); }
  // A node whose address is a host of the services file and a path.
  void entry(std::string caption, std::string service, std::string path, Today today = {}) {
    add(std::move(caption), {std::move(service), std::move(path)}, std::move(today));
  }
  // A node whose address is a literal text (a marker, "None").
  void literal(std::string caption, std::string_view text, Today today = {}) {
    add(std::move(caption), {{}, std::string(text)}, std::move(today));
  }
  // An entry whose old address nobody keeps and which has no successor.
  void gone_entry(std::string caption, std::string_view note = notes::kNoAddress) {
    literal(std::move(caption), kGoneAddress, gone(note));
  }
  // Children of the node added last.
  void children(const auto& fill) {
    ++depth_;
    fill();
    --depth_;
  }

 private:
  void add(std::string caption, CatalogueAddress address, Today today) {
    nodes.push_back({depth_, std::move(caption), std::move(address), std::move(today)});
  }
  int depth_ = 0;
};

void radar_images(Builder& b) {
  b.gone_entry("North America Surface Temperature Contour - Unisys", notes::kUnisys);
  b.category("Regional/State Radar");  // the radar area dialog: no address
  b.gone_entry("US Mid-Central Radar - Yahoo", notes::kYahoo);
  b.gone_entry("US MDR Radar - Texas A&M");
  b.gone_entry("US Radar Composite - TWC", notes::kWeatherChannel);
  b.entry("US Radar Image - Purdue", "purdue_weather", "/radar/rad.gif", gone(notes::kNoAddress));
  b.gone_entry("US Radar Image - Yahoo", notes::kYahoo);
  b.gone_entry("US Radar Image - WeatherBank");
  b.entry("US RCM Radar Image - NOAA/NWS", "iwin", "/iwin/radar/rcm.gif",
          moved("nws_radar", "/ridge/standard/CONUS_0.gif"));
  for (const auto& [region, code] : {std::pair{"Central Plains", "cp"},
                                     {"Mid-Atlantic", "at"},
                                     {"Midwest", "mw"},
                                     {"New England", "ne"},
                                     {"Northwest", "nw"},
                                     {"Southeast", "se"},
                                     {"Southern Plains", "sp"},
                                     {"Southwest", "sw"}})
    b.entry(std::string("US ") + region + " - RCM Radar Image - Unisys", "unisys_weather",
            std::string("/radar/rad_") + code + ".gif", gone(notes::kUnisys));
  b.gone_entry("US Frontal Positions - Purdue/Unisys");
  b.gone_entry("US Monthly Precipitation - Purdue/Unisys");
  b.gone_entry("US Surface Data Plot - Purdue/Unisys");
  b.gone_entry("Animated - US Last 12 hours - PSC");
  b.gone_entry("Animated - US Mid-Central last 5 hrs. - Yahoo", notes::kYahoo);
  b.entry("More Animated Radar Loops...", "yahoo_weather", "/images.html", gone(notes::kYahoo));
  b.entry("U.S. Radar Plot - NOAA/NWS", "iwin", "/iwin/radar/now.gif",
          moved("nws_radar", "/ridge/standard/CONUS-LARGE_0.gif"));
}

void goes_images(Builder& b) {
  b.entry("GOES-East Infrared - North and South America", "noaa_goes", "/FULLDISK/GEIR.JPG",
          moved("goes_imagery", kEastFullDisk));
  b.gone_entry("GOES-East Infrared Enhanced - Purdue");
  b.entry("GOES-East Infrared/Topography Composite - NOAA", "unidata", "/images/GOES8IR.GIF",
          moved("goes_imagery", kEastConus));
  b.entry("GOES-East Infrared/Topography Composite w/Fronts-Unidata", "unidata", "/images/G8FRONT.GIF",
          gone(notes::kNoAddress));
  b.literal("- details about the image above", kEastEnhancedMarker);
  b.entry("GOES-West Infrared - North America and Pacific Ocean", "noaa_goes", "/FULLDISK/GWIR.JPG",
          moved("goes_imagery", kWestFullDisk));
  b.entry("GOES-West Infrared Enhanced Satellite Image", "goes_imagery", kWestConus);
  b.literal("- details about the image above", kWestEnhancedMarker);
  b.entry("GOES-West Infrared/Topography Composite - Unidata", "unidata", "/images/GOES9IR.GIF",
          gone(notes::kNoAddress));
  b.entry("GOES-West Infrared/Topography Composite w/Fronts - Unidata", "unidata", "/images/G9FRONT.GIF",
          gone(notes::kNoAddress));
  b.entry("GOES-East/West Infrared/Topography Composite (US) - Unidata", "unidata", "/images/GOES89IR.GIF",
          gone(notes::kNoAddress));
  b.gone_entry("GOES-8 Aircraft Icing Imagery - NOAA/NESDIS");
  b.entry("GOES-8 Color Infrared (North America)", "ucar_rap", "/weather/satellite/latest_ir.jpg",
          gone(notes::kNoAddress));
  for (const auto& [region, code] : {std::pair{"Alabama", "MGM"},
                                     {"Arkansas", "LIT"},
                                     {"Colorado", "DEN"},
                                     {"Florida", "TPA"},
                                     {"Idaho", "LWS"},
                                     {"Indiana", "EVV"},
                                     {"Kansas", "ICT"},
                                     {"Maryland", "BWI"},
                                     {"Michigan", "DTW"},
                                     {"Minnesota", "MSP"},
                                     {"Nevada Lower", "LAS"},
                                     {"Nevada Upper", "WMC"},
                                     {"New Mexico", "ABQ"},
                                     {"New York", "ALB"},
                                     {"North Carolina", "CLT"},
                                     {"South Dakota", "PIR"},
                                     {"Texas", "AUS"},
                                     {"Wyoming", "COD"}})
    b.entry(std::string("GOES-8 Color Infrared (") + region + " region)", "ucar_rap",
            std::string("/weather/satellite/latest_") + code + "_ir.jpg", gone(notes::kNoAddress));
  b.entry("GOES-8 Hurricane Tracking Infrared - NOAA/NESDIS", "goes_imagery",
          "/GOES19/ABI/SECTOR/taw/13/1800x1080.jpg");
  b.gone_entry("GOES-8 Infrared - North America - UW-Madison (30')");
  b.gone_entry("GOES-8 Infrared - South America - Free Univ of Berlin");
  b.entry("GOES-8 US Gulf Coast - NASA/GSFC", "nasa_goes_project",
          "/goese/autogvar/goes8/gulf_coast/color/latest.color.jpg", gone(notes::kNoAddress));
  b.gone_entry("GOES-9 US South Central - NASA/GSFC");
  b.gone_entry("GOES-8 US Nighttime Fog/Low Cloud Images - NOAA");
  b.entry("- details about the above image...", "nesdis_orbit", "/arad/fpdt/fog.html#more", gone(notes::kNoAddress));
  b.gone_entry("GOES-8 Water Vapor - North America - UW-M (30')");
  b.gone_entry("GOES-8/9 Total Precipitable Water - NOAA");
  b.gone_entry("GOES-10 Pacific Infrared - Canadian Meteorological Centre", notes::kGoes10);
}

void satellite_images(Builder& b) {
  b.entry("Animated Satellite Loops...", "yahoo_weather", "/images.html", gone(notes::kYahoo));
  b.gone_entry("Antartic Composite - UW-M (3h)");
  b.gone_entry("Africa Satellite Image - AccuWeather/CNN");
  b.gone_entry("Asia Satellite Image - AccuWeather/CNN");
  b.entry("Atlantic - Eastern - Satellite Image", "nrl_monterey", "/archdat/mediterranean/sahara/ir/LATEST.jpg",
          gone(notes::kNoAddress));
  b.entry("Atlantic - Western - Satellite Image", "nrl_monterey", "/archdat/atlantic/tropics/ir/LATEST.jpg",
          gone(notes::kNoAddress));
  b.gone_entry("Australia Satellite Image - JCU/JMA");
  b.gone_entry("Australia (Queensland) Satellite Image - JCU/JMA");
  b.gone_entry("Europe Satellite Image");
  b.gone_entry("Europe Satellite Image - Meteo");
  b.gone_entry("Global Infrared Composite - UW-M (3h)");
  b.gone_entry("Global Land-Sea Temp/Weather Montage - UW-M (6h)");
  b.entry("GMS Infrared - Australia, east Asia, west Pacific Ocean", "noaa_goes", "/FULLDISK/GGIR.JPG",
          gone(notes::kGms5));
  b.category("GMS-5   more ->");
  b.children([&] {
    b.entry("GMS-5 - Australia - UOW", "wollongong", "/weather/AUSC.JPG", gone(notes::kGms5));
    b.entry("GMS-5 - China and Korea - UOW", "wollongong", "/weather/CHINC.JPG", gone(notes::kGms5));
    b.entry("GMS-5 - Indonesia - UOW", "wollongong", "/weather/INDC.JPG", gone(notes::kGms5));
    b.entry("GMS-5 - Japan and Far East Infrared", "kochi_weather", "/FE/00Latest.jpg");
    b.entry("GMS-5 - New Zealand - UOW", "wollongong", "/weather/NZC.JPG", gone(notes::kGms5));
    b.entry("GMS-5 - Papua New Guinea - UOW", "wollongong", "/weather/PNGC.JPG", gone(notes::kGms5));
    b.entry("GMS-5 - South East Asia - UOW", "wollongong", "/weather/SEAC.JPG", gone(notes::kGms5));
  });
  b.category("GOES 8/9/10 Satellite Images");
  b.children([&] { goes_images(b); });
  b.entry("Hawaii", "goes_imagery", "/GOES18/ABI/SECTOR/hi/13/1200x1200.jpg");
  b.entry("Meteosat Infrared - Africa, Europe, and Atlantic Ocean", "noaa_goes", "/FULLDISK/GMIR.JPG",
          gone(notes::kNoAddress));
  b.entry("Pacific - Eastern - Satellite Image", "nrl_monterey", "/archdat/pacific/eastern/tropics/ir/LATEST.jpg",
          gone(notes::kNoAddress));
  b.entry("Pacific - Western - Satellite Image", "nrl_monterey", "/archdat/pacific/western/tropics/ir/LATEST.jpg",
          gone(notes::kNoAddress));
  b.entry("Southern Hemisphere - Satellite Image", "nrl_monterey", "/archdat/pacific/southern_hemisphere/ir/LATEST.jpg",
          gone(notes::kNoAddress));
  b.entry("UK Satellite Infrared - Nottingham University", "nottingham_ftp", "/pub/sat-images/D2.JPG",
          gone(notes::kNoAddress));
  b.entry("US Infrared Sat. Image - Last 12 hrs.  (Animated)", "goes_imagery",
          "/GOES19/ABI/CONUS/13/GOES19-CONUS-13-625x375.gif");
  b.gone_entry("US Infrared Satellite Image - Unisys", notes::kUnisys);
  b.gone_entry("US Infrared Enhanced Satellite Image - Unisys", notes::kUnisys);
  b.literal("- details about the image above", kUsEnhancedMarker);
  b.gone_entry("US Satellite/Infrared/Radar Image - Purdue/Unisys");
  b.gone_entry("US Satellite/Infrared/Radar Image - Texas A&M");
  b.gone_entry("US Satellite/Surface Composite - Unisys", notes::kUnisys);
  b.gone_entry("US Surface Depiction - Unisys", notes::kUnisys);
  b.gone_entry("US Total Atmospheric Ozone - NOAA");
}

void solar_images(Builder& b) {
  b.entry("SOHO EIT fe IX (blue)", "nasa_solar", "/images/latest_eit_171.gif",
          moved("nasa_solar", "/data/realtime/eit_171/512/latest.jpg"));
  b.entry("SOHO EIT fe XII (green)", "nasa_solar", "/images/latest_eit_195.gif",
          moved("nasa_solar", "/data/realtime/eit_195/512/latest.jpg"));
  b.entry("SOHO EIT fe XV (yellow)", "nasa_solar", "/images/latest_eit_284.gif",
          moved("nasa_solar", "/data/realtime/eit_284/512/latest.jpg"));
  b.entry("SOHO EIT He  II (red)", "nasa_solar", "/images/latest_eit_304.gif",
          moved("nasa_solar", "/data/realtime/eit_304/512/latest.jpg"));
  b.entry("Yohkoh SXT full (red)", "nasa_solar", "/images/latest_sxt.gif", gone(notes::kYohkoh));
}

void upper_air(Builder& b) {
  b.gone_entry("Todays Jet Stream - TWC", notes::kWeatherChannel);
  b.entry("300 mb Wind Speeds", "unisys_weather", "/upper_air/ua_con_300s.gif", gone(notes::kUnisys));
  b.literal("- about the 300mb Wind Speeds", k300mbMarker);
  b.entry("Constant Height plot -  3,000 ft.", "unisys_weather", "/upper_air/ua_3000ft.gif", gone(notes::kUnisys));
  b.entry("Constant Height plot - 12,000 ft.", "unisys_weather", "/upper_air/ua_12000ft.gif", gone(notes::kUnisys));
  b.entry("Constant Height plot - 24,000 ft.", "unisys_weather", "/upper_air/ua_24000ft.gif", gone(notes::kUnisys));
  b.entry("Constant Height plot - 36,000 ft.", "unisys_weather", "/upper_air/ua_36000ft.gif", gone(notes::kUnisys));
  b.entry("- about the Constant Plots", "purdue_weather", "/upper_air/details.html#height", gone(notes::kNoAddress));
  b.category("Pilot Reports");
  b.children([&] {
    b.entry("Air Turbulence (U.S.)", "ucar_rap", "/projects/adds/pireps/pireps_US_TB.gif", gone(notes::kAviation));
    b.entry("Aircraft Icing (U.S.)", "ucar_rap", "/projects/adds/pireps/pireps_US_IC.gif", gone(notes::kAviation));
    b.entry("Current AIRMETS and SIGMETS", "ucar_rap", "/projects/adds/airmets/airmets_ALL.gif",
            gone(notes::kAviation));
    b.entry("Upper Air - 500 ht/temp map", "unisys_weather", "/upper_air/ua_500_comp.gif", gone(notes::kUnisys));
    b.entry("- how to read Upper Air plot.", "purdue_weather", "/upper_air/details.html#mand", gone(notes::kNoAddress));
  });
}

void weather_cams(Builder& b) {
  for (const char* caption :
       {"Alaska - Anchorage", "Arizona - Univ. of", "Arkansas - Little Rock", "California - Hollywood",
        "California - Lake Tahoe (SugarPine)", "California - San Francisco", "California - San Francisco - Clock Tower",
        "California - Yosemite Natl. Park, Half Dome", "Canada - Alberta, Banff - Sulphur Mtn.",
        "Canada - Alberta, Banff - Banff Ctr. Arts", "Canada - Ontario, Niagra Falls - Sheraton",
        "Colorado - Pikes Peak", "Florida - NASA Launch Complex 39-B", "Hawaii - Maui", "Missouri - St. Louis",
        "Texas - Austin", "Texas - College Station, A&M", "Texas - Dallas", "Utah - Wendover"})
    b.gone_entry(caption, notes::kWebCam);
  b.category("Your weather cams");
  b.children([&] { b.category("Add/Remove Your Own Weather Cams"); });
}

std::vector<CatalogueNode> make_tree() {
  Builder b;
  b.literal("None", "None");
  b.entry("Aerial Photographs...", "terraserver", "/", gone(notes::kTerraServer));
  b.entry("Offshore Weather Data/Images...", "psu_meteo", "/cgi-bin/wx/offshore.cgi", gone(notes::kNoAddress));
  b.gone_entry("North America Current Weather Map - TWC", notes::kWeatherChannel);
  b.category("Radar Images");
  b.children([&] { radar_images(b); });
  b.category("Satellite Images");
  b.children([&] { satellite_images(b); });
  b.category("Solar Images");
  b.children([&] { solar_images(b); });
  b.category("Star Charts");
  b.children([&] {
    b.entry("Custom Star Maps", "fourmilab", "/yoursky/index.html");
    b.entry("General Star Charts", "naval_observatory", "/Services/StarMap/", gone(notes::kNoAddress));
  });
  b.category("U.S. Upper Air Plots");
  b.children([&] { upper_air(b); });
  b.category("U.S. Pollen");
  b.children([&] {
    b.gone_entry("U.S. Grass Pollen", notes::kWeatherChannel);
    b.gone_entry("U.S. Mold Spore", notes::kWeatherChannel);
    b.gone_entry("U.S. Tree Pollen", notes::kWeatherChannel);
  });
  b.gone_entry("U.S. 24-hour Precipitation Accumulation - Unisys", notes::kUnisys);
  b.entry("U.S. 24-hour Rainfall Accumulation", "nrl_monterey",
          "/archdat/atlantic/western/conus/accumulations/24-hour/LATEST.jpg", gone(notes::kNoAddress));
  b.entry("U.S. Air Quality Index", "airnow", "/airnow/today/cur_aqi_usa.jpg");
  b.entry("U.S. Flood Threat", "wpc", "/qpf/94ewbg.gif");
  b.gone_entry("U.S. Lightening - (ABC News)");
  b.gone_entry("U.S. Seismicity Image");
  b.gone_entry("U.S. Snow Cover");
  b.gone_entry("U.S. StormWatch");
  b.gone_entry("U.S. Temperature Highs - Unisys", notes::kUnisys);
  b.gone_entry("U.S. Temperature Statistics - Purdue");
  b.entry("U.S. UV Index", "cpc", "/products/stratosphere/uv_index/gif_files/uvi_usa_f1_map.gif");
  b.gone_entry("U.S. Visibility");
  b.literal("View the Earth from the Moon (now)", kEarthMarker);
  b.entry("Volcano Watch...", "ssec", "/data/volcano.html");
  b.gone_entry("World Seismicity Image");
  b.category("Weather Cams");
  b.children([&] { weather_cams(b); });
  b.category("Your Satellite/Radar Images");
  b.children([&] { b.category("Add/Remove Your Own Radar Images"); });
  return std::move(b.nodes);
}

}  // namespace

const std::vector<CatalogueNode>& catalogue_tree() {
  static const std::vector<CatalogueNode> nodes = make_tree();
  return nodes;
}

}  // namespace cirrodex
