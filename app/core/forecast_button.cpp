#include "app/core/forecast_button.h"

#include "platform/text.h"

namespace cirrodex {

ForecastPageSite forecast_page_site(const Services& services) {
  std::string service = services.value("conditions");
  while (!service.empty() && service.back() == '/') service.pop_back();
  return {service, services.url("maker_web", "/html/software/Cirrodex.html")};
}

void ForecastButton::show_forecast() {
  const std::string file(kForecastFile);
  // Only the page form keeps the copy fresh: a missing Datasource fetches too.
  if (files.exists(file) && settings.get("Datasource") == "1") {
    show_in_browser(files.path(file));
    return;
  }
  // The place is the caption's title after "Cirrodex - ".
  location.requested = text::trim(text::copy(display.caption(), 12, 30));
  retrieval.get_location_info();
  std::string url = retrieval.build_url();
  if (settings.get("Datasource") == "2") {
    // The raw form carries no forecast: the page form is fetched here.
    url = text::replace_all(url, "auto/raw/", "auto/Cirrodex/");
    if (files.exists(file)) files.remove(file);
  }
  // A failed download has told why on the status line and leaves no copy.
  if (const auto page = retrieval.fetch_text(url, "forecast page"))
    write_forecast_file(settings, host, files, *page, true, forecast_page_site(services));
  show_in_browser(url);
}

}  // namespace cirrodex
