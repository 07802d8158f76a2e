#pragma once
// Why an entry of the catalogue shows nothing today: the notes that follow
// "Sorry, this picture is no longer published." Shared by the menu entries
// and the tree.

#include <string_view>

namespace cirrodex::notes {

inline constexpr std::string_view kNoAddress = "There is no known current address for it.";
inline constexpr std::string_view kYahoo = "Yahoo Weather no longer publishes radar or satellite pictures.";
inline constexpr std::string_view kWeatherChannel =
    "The Weather Channel no longer publishes its maps as pictures at fixed addresses.";
inline constexpr std::string_view kUnisys =
    "Unisys Weather no longer publishes it at this address; its current maps are on its web site, "
    "weather.unisys.com.";
inline constexpr std::string_view kGms5 = "GMS-5, the satellite it came from, was retired in 2003.";
inline constexpr std::string_view kGoes10 = "GOES-10, the satellite it came from, was retired in 2009.";
inline constexpr std::string_view kYohkoh = "Yohkoh, the satellite it came from, ended its work in 2001.";
inline constexpr std::string_view kCensus =
    "The Census Bureau's population clock is now a web page, www.census.gov/popclock.";
inline constexpr std::string_view kNass =
    "The USDA's National Agricultural Statistics Service now publishes its charts under dated names, at "
    "www.nass.usda.gov/Charts_and_Maps.";
inline constexpr std::string_view kAviation =
    "The Aviation Weather Center shows pilot reports, AIRMETs and SIGMETs on its interactive maps at "
    "aviationweather.gov.";
inline constexpr std::string_view kRegionalOutlook =
    "NOAA's 10-day outlooks for regions outside the United States are no longer published.";
inline constexpr std::string_view kWebCam = "This web cam is no longer on line.";
inline constexpr std::string_view kTerraServer = "Microsoft's TerraServer aerial photographs closed in 2012.";

}  // namespace cirrodex::notes
