#pragma once
// The HTML forecast page: the conditions page carries the forecast for its
// place, and the program keeps a copy of it as "forecast.html" in the data
// folder, trimmed at the forecast's end, with the service's own links made
// absolute and a credit at the bottom. The retrieval cycle writes it after
// every download of the page form; the skin's forecast button shows it.

#include <string>
#include <string_view>

#include "platform/data_files.h"
#include "platform/host.h"
#include "platform/settings.h"

namespace cirrodex {

inline constexpr std::string_view kForecastFile = "forecast.html";
inline constexpr std::string_view kForecastFileError = "Uh oh, an error occurred creating the forecast file.";
inline constexpr std::string_view kForecastCredit =
    "File created by Cirrodex. Current conditions and forecasts from the NOAA National Weather Service; Cirrodex "
    "by Velmoraworks.<BR>";

struct ForecastPageSite {
  std::string service;    // the conditions service: scheme and host, no path
  std::string home_page;  // the maker's page, linked from the last line
};

// The text of the file for a conditions document: the title made "Forecast
// for", the cut between "End of Forecast" and "Other Weather Links", the
// service's /ski/, /graphics/ and /MAR/ links made absolute, a line break
// before every "extended" and "Extended", then the credit lines (CR LF).
std::string forecast_page(std::string_view document, const ForecastPageSite& site);

// Writes the file from the document. Without force nothing is written for
// the raw form (Datasource "2"), which is not HTML. A failure shows the
// message box.
void write_forecast_file(Settings& settings, Host& host, DataFiles& files, std::string_view document, bool force,
                         const ForecastPageSite& site);

}  // namespace cirrodex
