#pragma once
// The skin's forecast button: the HTML forecast page in the internal
// browser, from the copy the last retrieval wrote when the page form is the
// data source, else fetched anew for the place in the window's caption.

#include <functional>
#include <string>

#include "app/core/retrieval.h"
#include "conditions/forecast_page.h"
#include "locations/location_context.h"
#include "platform/data_files.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace cirrodex {

// The conditions service's address for the page's links, and the maker's
// page for its last line.
ForecastPageSite forecast_page_site(const Services& services);

struct ForecastButton {
  Settings& settings;
  Host& host;
  DataFiles& files;
  Display& display;
  LocationContext& location;
  RetrievalCycle& retrieval;
  const Services& services;
  // Makes the internal browser window on first use, loads the address (a
  // URL or an absolute file path) and shows the window.
  std::function<void(const std::string& address)> show_in_browser;

  void show_forecast();
};

}  // namespace cirrodex
