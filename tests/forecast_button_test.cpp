// The skin's forecast button: the saved page or a fresh download, by the
// data source, through the recording fakes.
#include "app/core/forecast_button.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_http.h"
#include "support/parser_rig.h"

namespace cirrodex {
namespace {

using testing::read_fixture;
using Calls = std::vector<std::string>;

struct ButtonRig : testing::ParserRig {
  fakes::FakeClock clock;
  Services services{"conditions = http://wx.test\nmaker_web = http://maker.test\n"};
  fakes::FakeHttpTransfer ipw{log, "ipwHTTP1"}, cast{log, "ipwHTTP4cast"}, ick{log, "ickHTTP1"};
  fakes::FakeDataFiles files{log};
  RunningState state;
  RetrievalCycle cycle{settings, host, display, clock, services, {ipw, cast, ick}, parser, presets, ctx, state};
  ForecastButton button{
      settings, host,  files,    display,
      ctx,      cycle, services, [this](const std::string& address) { log.add("browser: " + address); }};

  // The calls that matter here: downloads, files (without their sizes), the
  // browser, messages.
  Calls calls() const {
    Calls out;
    for (const std::string& e : log.entries)
      for (const char* prefix : {"ipwHTTP1 get: ", "write", "remove: ", "browser: ", "message: "})
        if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(0, e.rfind(" (")));
    return out;
  }
};

TEST(ForecastButton, TheSiteIsTheServiceWithoutAPathAndTheMakersPage) {
  const Services services{"conditions = http://wx.test/\nmaker_web = http://maker.test\n"};
  const ForecastPageSite site = forecast_page_site(services);
  EXPECT_EQ(site.service, "http://wx.test");
  EXPECT_EQ(site.home_page, "http://maker.test/html/software/Cirrodex.html");
}

TEST(ForecastButton, ThePageFormShowsTheSavedPage) {
  ButtonRig rig;
  rig.settings.set("Datasource", "1");
  rig.files.put("forecast.html", "<p>saved</p>");
  rig.display.set_caption("Cirrodex - Tuscaloosa, AL");
  rig.button.show_forecast();
  EXPECT_EQ(rig.calls(), (Calls{"browser: /data/forecast.html"}));
}

TEST(ForecastButton, OtherwiseThePageFormIsFetchedWrittenAndItsAddressShown) {
  struct Row {
    const char* name;
    const char* datasource;  // nullptr: not set
    bool saved;              // forecast.html exists before
    Calls calls;
  };
  const std::string url = "http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html";
  for (const Row& r : {
           Row{"no saved page", "1", false, {"ipwHTTP1 get: " + url, "write: forecast.html", "browser: " + url}},
           Row{"Datasource unset: always fetched",
               nullptr,
               true,
               {"ipwHTTP1 get: " + url, "write: forecast.html", "browser: " + url}},
           Row{"the raw form: the page form is fetched and the old page goes first",
               "2",
               true,
               {"remove: forecast.html", "ipwHTTP1 get: " + url, "write: forecast.html", "browser: " + url}},
           Row{"the raw form without a saved page",
               "2",
               false,
               {"ipwHTTP1 get: " + url, "write: forecast.html", "browser: " + url}},
       }) {
    ButtonRig rig;
    if (r.datasource) rig.settings.set("Datasource", r.datasource);
    if (r.saved) rig.files.put("forecast.html", "<p>old</p>");
    rig.ipw.script_body(url, read_fixture("forecast/service_page.html"));
    rig.display.set_caption("Cirrodex - Tuscaloosa, AL");
    rig.button.show_forecast();
    EXPECT_EQ(rig.calls(), r.calls) << r.name;
    EXPECT_EQ(rig.ipw.requests().back().referer, "Cirrodex_by_Velmoraworks") << r.name;
    const std::string page = rig.files.content("forecast.html");
    EXPECT_NE(page.find(".TODAY...Sunny."), std::string::npos) << r.name;
    EXPECT_NE(page.find("</TABLE><HR><CENTER><B>Other Weather Links"), std::string::npos) << r.name;
    EXPECT_EQ(rig.ctx.requested, "Tuscaloosa, AL") << r.name;
  }
}

TEST(ForecastButton, TheCaptionGivesThePlaceCutToThirtyCharacters) {
  ButtonRig rig;
  // 31 characters after "Cirrodex - ": the last one is dropped, then the blanks.
  rig.display.set_caption("Cirrodex - 12345 - Tuscaloosa, AL        X");
  rig.button.show_forecast();
  EXPECT_EQ(rig.ctx.requested, "12345 - Tuscaloosa, AL");
  EXPECT_EQ(rig.calls().front(), "ipwHTTP1 get: http://wx.test/auto/Cirrodex/12345");
}

TEST(ForecastButton, AFailedDownloadWritesNothingAndStillShowsTheAddress) {
  ButtonRig rig;
  rig.settings.set("Datasource", "2");
  rig.files.put("forecast.html", "<p>old</p>");
  rig.display.set_caption("Cirrodex - Tuscaloosa, AL");
  rig.button.show_forecast();
  const std::string url = "http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html";
  EXPECT_EQ(rig.calls(), (Calls{"remove: forecast.html", "ipwHTTP1 get: " + url, "browser: " + url}));
  EXPECT_EQ(rig.host.status(), "404 Not Found...") << "the transfer's own text";
  EXPECT_EQ(rig.files.content("forecast.html"), "<none>");
}

TEST(ForecastButton, AFailedWriteShowsTheMessageAndTheBrowserAnyway) {
  ButtonRig rig;
  rig.files.fail_writes = true;
  const std::string url = "http://wx.test/auto/Cirrodex/AL/Tuscaloosa.html";
  rig.ipw.script_body(url, "<html>End of Forecast</html>");
  rig.display.set_caption("Cirrodex - Tuscaloosa, AL");
  rig.button.show_forecast();
  EXPECT_EQ(rig.calls(), (Calls{"ipwHTTP1 get: " + url, "write failed: forecast.html",
                                "message: Uh oh, an error occurred creating the forecast file.", "browser: " + url}));
}

}  // namespace
}  // namespace cirrodex
