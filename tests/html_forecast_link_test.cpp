// The custom HTML forecast link: the define window's OK, View Custom Page
// and View Main Page, with their messages, the tagged request and the
// browser, through the recording fakes.
#include "reports/html_forecast_link.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/memory_settings_store.h"

namespace cirrodex {
namespace {

using Calls = std::vector<std::string>;

struct LinkRig {
  fakes::CallLog log;
  fakes::MemorySettingsStore store;
  fakes::FakeHost host{log};
  fakes::FakeShell shell{log};
  Settings settings{store, host, KeyCheck::Strict};
  bool request_works = true;
  HtmlForecastLink link{settings,
                        host,
                        shell,
                        "https://www.wunderground.com",
                        "wunderground.com",
                        [this](const std::string& address) {
                          log.add("tagged request: " + address);
                          return request_works;
                        },
                        [this] { log.add("define window"); }};
};

TEST(HtmlForecastLink, DefineOkStoresOnlyAPageOfTheService) {
  struct Row {
    std::string address;
    bool closes;
    Calls calls;
  };
  const std::string page = "https://www.wunderground.com/forecast/us/al/tuscaloosa";
  for (const Row& r : {
           Row{"", false, {"message: " + std::string(kNoLinkDefined)}},
           Row{"n/a", false, {"message: " + std::string(kNoLinkDefined)}},
           Row{"http:/", false, {"message: " + std::string(kNoLinkDefined)}},
           // Seven characters are enough to be looked at, not to be a page of the service.
           Row{"http://", false, {"message: " + std::string(kLinkNotOfService)}},
           Row{"https://www.weather.gov/bmx/", false, {"message: " + std::string(kLinkNotOfService)}},
           Row{page, true, {"hide", "tagged request: " + page, "open: " + page}},
       }) {
    LinkRig rig;
    const bool closes = rig.link.define_ok(r.address, [&rig] { rig.log.add("hide"); });
    EXPECT_EQ(closes, r.closes) << r.address;
    EXPECT_EQ(rig.log.entries, r.calls) << r.address;
    EXPECT_EQ(rig.store.read("Settings", "htmlforecasturl"),
              r.closes ? std::optional<std::string>(r.address) : std::nullopt)
        << r.address;
  }
}

TEST(HtmlForecastLink, DefineOkBeepsForEachFailureAndKeepsTheLink) {
  LinkRig rig;
  rig.request_works = false;
  rig.shell.open_works = false;
  const std::string page = "http://www.wunderground.com/US/AL/Tuscaloosa.html";
  EXPECT_TRUE(rig.link.define_ok(page, {}));
  EXPECT_EQ(rig.log.entries, (Calls{"tagged request: " + page, "beep", "open: " + page, "beep"}));
  EXPECT_EQ(rig.settings.get("htmlforecasturl"), page);
}

TEST(HtmlForecastLink, ViewCustomPage) {
  struct Row {
    const char* stored;  // nullptr: none
    Calls calls;
  };
  const std::string page = "https://www.wunderground.com/weather/us/al/tuscaloosa";
  for (const Row& r : {
           Row{nullptr, {"message: " + std::string(kNoCustomPage), "define window"}},
           Row{"http:/", {"message: " + std::string(kNoCustomPage), "define window"}},
           Row{"https://example.org/", {"message: " + std::string(kCustomPageNotOfService), "define window"}},
           Row{page.c_str(), {"open: " + page, "tagged request: " + page, "status: " + std::string(kBrowserShowsPage)}},
       }) {
    LinkRig rig;
    if (r.stored) rig.settings.set("htmlforecasturl", r.stored);
    rig.log.clear();
    rig.link.view_custom_page();
    EXPECT_EQ(rig.log.entries, r.calls) << (r.stored ? r.stored : "none");
  }
  EXPECT_EQ(std::string(kNoCustomPage),
            "Sorry, you have not defined an address yet.  First choose a web page at Weather Underground you like and "
            "then copy/paste it into the window (under \"Set It\" option).");
}

TEST(HtmlForecastLink, MainPageAndBrowse) {
  LinkRig rig;
  rig.link.view_main_page();
  rig.link.browse();
  EXPECT_EQ(rig.log.entries,
            (Calls{"open: https://www.wunderground.com", "tagged request: https://www.wunderground.com",
                   "open: https://www.wunderground.com"}));
  rig.log.clear();
  rig.request_works = false;
  rig.link.view_main_page();
  EXPECT_EQ(rig.log.entries,
            (Calls{"open: https://www.wunderground.com", "tagged request: https://www.wunderground.com", "beep"}));
}

}  // namespace
}  // namespace cirrodex
