// The text report window's logic through the fakes: opening each kind of
// report, what it asks for, the fetch on ipwHTTP4cast with its status texts
// on the window, the page treatments, "&Get it" and closing.
#include "app/core/text_reports.h"

#include <gtest/gtest.h>

#include "reports/report_cleanup.h"
#include "support/report_rig.h"

namespace cirrodex {
namespace {

using testing::read_fixture;
using testing::ReportRig;
using Calls = std::vector<std::string>;

std::string cleaned(const std::string& fixture) { return level2_cleaned(read_fixture(fixture)).text; }

TEST(TextReports, AnImmediateKindFetchesWhenShownAndShowsTheCleanedPage) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/public.html", "reports/zone_al.html");
  rig.reports.open("p");

  EXPECT_EQ(rig.gets(), Calls{"ipwHTTP4cast get: http://iwin.test/iwin/AL/public.html"});
  const HttpRequest& request = rig.cast.requests().back();
  EXPECT_EQ(request.referer, "Cirrodex_by_Velmoraworks");
  EXPECT_EQ(request.user_agent, "Cirrodex HTTP Control 4cast");
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Public Information for AL");
  EXPECT_EQ(rig.window.text(), cleaned("reports/zone_al.html") + "\r\n\r\n--- End of File --");
  EXPECT_EQ(rig.window.text_below(), 62);
  EXPECT_EQ(rig.window.rows(), "county=0 state=0 zip=0 getit=0");
  const std::string size = std::to_string(read_fixture("reports/zone_al.html").size());
  // Every status text on the report window, the transfer's too; none on the main status line.
  EXPECT_EQ(
      rig.log.with_prefix("report status: "),
      (Calls{"report status: Starting retrieval of Public Information...", "report status: Attempting connection...",
             "report status: Sending request...", "report status: Connected...",
             "report status: " + std::to_string(std::stoi(size) / 2) + " of " + size + " bytes transferred...",
             "report status: " + size + " of " + size + " bytes transferred...", "report status: Transfer complete...",
             "report status: Disconnected...", "report status: Connection process complete...",
             "report status: Parsing logic started...", "report status: Level 2 parsing started...",
             "report status: Level 2 parsing completed...", "report status: Cirrodex - parsing data...please wait...",
             "report status:  Thank you for using Cirrodex...", "report status:  Thank you for using Cirrodex..."}));
  EXPECT_TRUE(rig.log.with_prefix("status: ").empty());
  // The show steps ran before: the window shown, then the fetch.
  EXPECT_EQ(rig.log.entries.front(), "report text set");
}

TEST(TextReports, HydrologicalDataInTheFixedPitchFont) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/hydro.html", "reports/zone_al.html");
  rig.reports.open("h");
  EXPECT_TRUE(rig.window.fixed_pitch());
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Hydrological data for AL");
  rig.reports.close();
  EXPECT_FALSE(rig.window.fixed_pitch());
}

TEST(TextReports, ThePageSaysItHasNothing) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/allwarnings.html", "reports/allwarnings_none.html");
  rig.reports.open("w");
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Warnings && Advisories for AL");
  EXPECT_EQ(rig.window.text(), " Sorry, this AL information is not currently available.\r\n--- End of File --");
}

TEST(TextReports, TheForecastWaitsForGetItThenShowsTheCountysSection) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/zone.html", "reports/zone_al.html");
  rig.reports.open("f");
  EXPECT_TRUE(rig.gets().empty()) << "the forecast waits for Get it";
  EXPECT_EQ(rig.window.rows(), "county=1 state=0 zip=0 getit=1");
  EXPECT_EQ(rig.window.text_below(), 150);

  rig.window.set_county_box("Tuscaloosa");
  rig.reports.get_it();
  EXPECT_EQ(rig.settings.get("County"), "Tuscaloosa");
  EXPECT_EQ(rig.gets(), Calls{"ipwHTTP4cast get: http://iwin.test/iwin/AL/zone.html"});
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Forecast for TUSCALOOSA county, AL");
  EXPECT_EQ(rig.window.text().rfind("\nTUSCALOOSA-\r\nINCLUDING THE CITY OF TUSCALOOSA\r\n", 0), 0U)
      << rig.window.text();
  EXPECT_EQ(rig.hooks_run, Calls{"sound sMnuC"});
  // The kind's title first, then the county's.
  EXPECT_EQ(rig.log.with_prefix("report caption: "),
            (Calls{"report caption: Cirrodex - Text Forecast for Tuscaloosa, AL",
                   "report caption: Cirrodex - Text Forecast for TUSCALOOSA county, AL"}));
}

TEST(TextReports, TheNowcastWithoutACountyShowsTheWholePage) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/shortterm.html", "reports/zone_al.html");
  rig.reports.open("n");
  rig.reports.get_it();
  EXPECT_EQ(rig.window.text(), cleaned("reports/zone_al.html"));
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Nowcast for AL");
  EXPECT_EQ(rig.settings.get("County"), "n/a") << "an empty box is not kept";

  // A county that is not in the page: the whole page, and a message; the box is kept trimmed.
  rig.window.set_county_box("  Mobile ");
  rig.reports.get_it();
  EXPECT_EQ(rig.settings.get("County"), "Mobile");
  EXPECT_EQ(rig.window.text(), cleaned("reports/zone_al.html"));
  EXPECT_EQ(rig.log.with_prefix("report message: "),
            Calls{"report message: Sorry,   MOBILE  county was not found.  Displaying state zone info..."});
}

TEST(TextReports, CensusDetailByStateSendsTheChosenState) {
  ReportRig rig;
  const std::string url =
      "http://lookup.test/cdrom/lookup/906005492=/906005506=/906005514=/906005522=/CMD=RET/DB=C90STF3C1/"
      "F0=FIPS.STATE/F1=STUB.GEO/FMT=HTML/LEV=STATE/SEL=06,California/T=P1/T=P5/T=P6/T=P7/T=P13/T=P49/T=P50/T=P53/"
      "T=P54/T=P57/T=P78/T=P80/T=P80A/T=P114A/T=H5/T=H25/T=H43A/T=H61/T=H61A";
  rig.serve(url, "reports/census_state.html");
  rig.reports.open("s1");
  EXPECT_TRUE(rig.gets().empty());
  EXPECT_EQ(rig.window.rows(), "county=0 state=1 zip=0 getit=1");
  ASSERT_EQ(rig.window.state_entries().size(), 52U);

  rig.window.choose_state("06-California");
  rig.reports.get_it();
  EXPECT_EQ(rig.gets(), Calls{"ipwHTTP4cast get: " + url});
  EXPECT_EQ(rig.window.state_list_text(), "06,California");
  EXPECT_TRUE(rig.window.fixed_pitch());
  const std::string table = parse_text(cleaned("reports/census_state.html"));
  EXPECT_EQ(rig.reports.report_text(), table);
  EXPECT_EQ(rig.window.text(), table + "\r\n\r\n--- End of File --\r\nThanks for using Cirrodex...");
  EXPECT_EQ(rig.reports.crop_state(), "") << "the state is known: no crop state";
}

TEST(TextReports, CensusDetailByZipRefusesAShortZip) {
  ReportRig rig;
  rig.reports.open("s2");
  EXPECT_EQ(rig.window.rows(), "county=0 state=0 zip=1 getit=1");
  rig.window.type_zip("1234");
  rig.reports.get_it();
  EXPECT_TRUE(rig.gets().empty());
  EXPECT_EQ(rig.log.with_prefix("report message: "), Calls{"report message: Sorry, you entered an invalid zip."});
  EXPECT_EQ(rig.window.status(), " Thank you for using Cirrodex...");
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Census Detail by Zip");
}

TEST(TextReports, CropWeatherForTheChosenStateOrTheCurrentOne) {
  struct Row {
    const char* chosen;
    const char* path;
    const char* crop;
  };
  for (const Row& row :
       {Row{"19-Iowa", "/weather/cpcurr/ia-crop-weather", "IA"}, Row{"None", "/weather/cpcurr/al-crop-weather", ""}}) {
    ReportRig rig;
    rig.serve(std::string("http://nass.test") + row.path, "reports/census_state.html");
    rig.reports.open("cw");
    EXPECT_EQ(rig.window.state_list_text(), "AL") << "the current state is put in the list";
    rig.window.choose_state(row.chosen);
    rig.reports.get_it();
    EXPECT_EQ(rig.gets(), Calls{std::string("ipwHTTP4cast get: http://nass.test") + row.path}) << row.chosen;
    EXPECT_EQ(rig.reports.crop_state(), row.crop);
    EXPECT_EQ(rig.window.caption(), "Cirrodex - Crop Weather for AL");
    rig.reports.close();
    EXPECT_EQ(rig.reports.crop_state(), "");
  }
}

TEST(TextReports, AFetchErrorSaysSoBeepsAndPauses) {
  ReportRig rig;
  rig.cast.script_error("http://iwin.test/iwin/AL/special.html", 7, "Connection refused");
  rig.reports.open("sw");
  EXPECT_EQ(rig.window.status(), "Error retrieving information...");
  const Calls tail(rig.log.entries.end() - 4, rig.log.entries.end());
  EXPECT_EQ(tail, (Calls{"report status: Disconnected...", "report status: Error retrieving information...", "beep",
                         "pause: 2000"}));
  // The component's error text as it comes (no "..." added for this one).
  EXPECT_EQ(rig.log.with_prefix("report status: Connection refused"), Calls{"report status: Connection refused"});
}

TEST(TextReports, NoStateAnywhereStopsBeforeTheFetch) {
  ReportRig rig;
  rig.ctx.state_or_country.clear();
  rig.reports.open("p");
  EXPECT_TRUE(rig.gets().empty());
  EXPECT_EQ(rig.log.with_prefix("report message: "),
            Calls{"report message: Error - no State code found.  Be sure to have \r\ncurrent stats in the main window "
                  "before selecting a Forecast."});

  // The state of the location title serves when there is one.
  ReportRig titled;
  titled.ctx.state_or_country.clear();
  titled.readings.LocationName = "Tuscaloosa, Alabama";
  titled.serve("http://iwin.test/iwin/AL/public.html", "reports/zone_al.html");
  titled.reports.open("p");
  EXPECT_EQ(titled.gets(), Calls{"ipwHTTP4cast get: http://iwin.test/iwin/AL/public.html"});
  EXPECT_EQ(titled.ctx.state_or_country, "AL");
}

TEST(TextReports, TheForecastTakesItsPlaceFromTheMainWindowsTitle) {
  {
    ReportRig rig;  // a place abroad: the forecast is only for US states
    rig.ctx.state_or_country.clear();
    rig.display.set_caption("Cirrodex - Paris, France (O)");
    rig.reports.open("f");
    EXPECT_EQ(rig.ctx.city, "Paris");
    EXPECT_EQ(rig.ctx.state_or_country, "France (O)");
    EXPECT_EQ(rig.log.with_prefix("report message: "),
              Calls{"report message: Sorry, at the moment, TEXT forecasts are only available for US States. Please "
                    "use HTML forecast menu option."});
  }
  {
    ReportRig rig;  // no place yet: the state list too, with the county row
    rig.ctx.state_or_country.clear();
    rig.display.set_caption("Cirrodex");
    rig.serve("http://iwin.test/iwin/IA/zone.html", "reports/zone_al.html");
    rig.reports.open("f");
    EXPECT_EQ(rig.window.rows(), "county=1 state=1 zip=0 getit=1");
    rig.window.choose_state("19-Iowa");
    rig.reports.get_it();
    EXPECT_EQ(rig.reports.crop_state(), "IA");
    EXPECT_EQ(rig.gets(), Calls{"ipwHTTP4cast get: http://iwin.test/iwin/IA/zone.html"});
  }
}

TEST(TextReports, TheShowStepsReadColourFontSizeAndCounty) {
  struct Row {
    const char* size;
    const char* colour;
    int points;
    bool large;
    ColourValue background;
  };
  for (const Row& row : {Row{"12", "clYellow", 12, true, 0x00FFFF}, Row{"0", "$00C0C0C0", 8, false, 0xC0C0C0},
                         Row{nullptr, nullptr, 8, false, kClWhite}}) {
    ReportRig rig;
    if (row.size) rig.settings.set("Ffontsiz", row.size);
    if (row.colour) rig.settings.set("Fbgcolor", row.colour);
    rig.settings.set("County", "Jefferson");
    rig.reports.open("f");
    EXPECT_EQ(rig.window.points(), row.points);
    EXPECT_EQ(rig.window.large(), row.large);
    EXPECT_EQ(rig.window.background(), row.background);
    EXPECT_EQ(rig.window.county_box(), "Jefferson");
  }
  ReportRig missing;
  missing.reports.open("f");
  EXPECT_EQ(missing.window.county_box(), "") << "a missing County is no county";
}

TEST(TextReports, ActivationFetchesImmediateKindsAgainButNotTheForecast) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/public.html", "reports/zone_al.html");
  rig.reports.open("p");
  rig.reports.activate();
  EXPECT_EQ(rig.gets().size(), 2U);
  rig.reports.open("f");  // the window is open: another kind takes it over
  EXPECT_EQ(rig.gets().size(), 2U);
  EXPECT_EQ(rig.window.rows(), "county=1 state=0 zip=0 getit=1");
  rig.reports.activate();
  EXPECT_EQ(rig.gets().size(), 2U);

  // An activation during the fetch (a message box, the event loop) starts no second fetch.
  ReportRig busy;
  busy.serve("http://iwin.test/iwin/AL/public.html", "reports/zone_al.html");
  busy.cast.after_piece = [&](std::size_t) { busy.reports.activate(); };
  busy.reports.open("p");
  EXPECT_EQ(busy.gets().size(), 1U);
}

TEST(TextReports, ClosingClearsTheKindAndTheStatusTextsGoBackToTheMainWindow) {
  ReportRig rig;
  rig.serve("http://iwin.test/iwin/AL/public.html", "reports/zone_al.html");
  rig.reports.open("p");
  rig.reports.close();
  EXPECT_EQ(rig.state.report_kind, "");
  EXPECT_EQ(rig.window.text(), "");
  EXPECT_EQ(rig.hooks_run, (Calls{"restore main window", "sound sOkay"}));
  rig.log.clear();
  rig.ipw.script_body("http://wx.test/v.txt", "2.05");
  rig.cycle.fetch_text("http://wx.test/v.txt");
  EXPECT_TRUE(rig.log.with_prefix("report status: ").empty());
  EXPECT_EQ(rig.log.with_prefix("status: Transfer complete..."), Calls{"status: Transfer complete..."});
}

TEST(TextReports, WhileAKindIsSetTheConditionsTransferReportsThereToo) {
  ReportRig rig;
  rig.reports.open("f");
  rig.log.clear();
  rig.ipw.script_body("http://wx.test/v.txt", "2.05");
  rig.cycle.fetch_text("http://wx.test/v.txt");
  EXPECT_EQ(rig.log.with_prefix("report status: Transfer complete..."), Calls{"report status: Transfer complete..."});
  EXPECT_TRUE(rig.log.with_prefix("status: ").empty());
}

}  // namespace
}  // namespace cirrodex
