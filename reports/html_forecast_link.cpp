#include "reports/html_forecast_link.h"

namespace cirrodex {

// Failures of the request and of the browser only beep: the link stays
// stored and nothing else depends on either.
void HtmlForecastLink::open_in_browser(const std::string& address) {
  if (!shell.open_address(address)) host.beep();
}

void HtmlForecastLink::request(const std::string& address) {
  if (tagged_request && !tagged_request(address)) host.beep();
}

bool HtmlForecastLink::define_ok(const std::string& address, const std::function<void()>& hide_window) {
  if (address.size() <= 6) {
    host.message_box(std::string(kNoLinkDefined), MessageKind::Information, MessageButtons::Ok);
    return false;
  }
  if (address.find(domain) == std::string::npos) {
    host.message_box(std::string(kLinkNotOfService), MessageKind::Information, MessageButtons::Ok);
    return false;
  }
  if (hide_window) hide_window();
  settings.set("htmlforecasturl", address);
  request(address);
  open_in_browser(address);
  return true;
}

void HtmlForecastLink::browse() { open_in_browser(home_page); }

void HtmlForecastLink::view_custom_page() {
  // The missing marker "n/a" is short enough to count as no address.
  const std::string address = settings.get("htmlforecasturl");
  if (address.size() <= 6) {
    host.message_box(std::string(kNoCustomPage), MessageKind::Information, MessageButtons::Ok);
    if (show_define_window) show_define_window();
    return;
  }
  if (address.find(domain) == std::string::npos) {
    host.message_box(std::string(kCustomPageNotOfService), MessageKind::Information, MessageButtons::Ok);
    if (show_define_window) show_define_window();
    return;
  }
  open_in_browser(address);
  request(address);
  host.show_status(std::string(kBrowserShowsPage));
}

void HtmlForecastLink::view_main_page() {
  open_in_browser(home_page);
  request(home_page);
}

}  // namespace cirrodex
