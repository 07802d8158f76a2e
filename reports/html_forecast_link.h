#pragma once
// The custom HTML forecast link: the user keeps the address of a page of the
// conditions service (setting htmlforecasturl) and opens it later in the
// desktop's browser. The define window's OK and the Forecasts menu's "View
// Custom Page" and "View Main Page". Each opening of a service page is
// followed by one request of the same address, tagged with the link's
// Referer, whose answer is not used.

#include <functional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/settings.h"
#include "platform/shell.h"

namespace cirrodex {

inline constexpr std::string_view kHtmlForecastTag = "Cirrodex_by_Velmoraworks-html_forecast_link";
inline constexpr std::string_view kNoLinkDefined =
    "Sorry, you have not defined an address yet.  Click browse to find a page you like then copy/paste it into the "
    "text box.";
inline constexpr std::string_view kLinkNotOfService =
    "Sorry, click the Browse button to find a web page you like and then copy/paste it into the text box.";
inline constexpr std::string_view kNoCustomPage =
    "Sorry, you have not defined an address yet.  First choose a web page at Weather Underground you like and then "
    "copy/paste it into the window (under \"Set It\" option).";
inline constexpr std::string_view kCustomPageNotOfService =
    "Sorry, please choose a web page at Weather Underground you like and then copy/paste it into the window (under "
    "SetIt option).";
inline constexpr std::string_view kBrowserShowsPage = "Your browser should display your page.";

struct HtmlForecastLink {
  Settings& settings;
  Host& host;
  Shell& shell;
  std::string home_page;  // the conditions service's home page
  std::string domain;     // an address holding it is a page of the service
  // The tagged one-off request of an address; false when it failed.
  std::function<bool(const std::string& address)> tagged_request;
  std::function<void()> show_define_window;

  // The define window's OK with the address box's text: false keeps the
  // window open after a message; true once the link is stored and opened
  // (hide_window runs before the request, so the window is gone while it
  // takes its time).
  bool define_ok(const std::string& address, const std::function<void()>& hide_window);
  // "&Browse the web": the service's home page in the browser.
  void browse();
  void view_custom_page();
  void view_main_page();

 private:
  void open_in_browser(const std::string& address);
  void request(const std::string& address);
};

}  // namespace cirrodex
