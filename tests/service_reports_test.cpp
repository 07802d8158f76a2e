// The state report pages of cirrodex-service over a fake upstream and a
// fake clock, read back with the program's own clean-up, county cut and
// freshness test; the JSON reader, product and alert reading underneath.
#include <gtest/gtest.h>

#include "platform/fakes/fake_clock.h"
#include "reports/county_section.h"
#include "reports/issue_time.h"
#include "reports/report_cleanup.h"
#include "resources/builtin.h"
#include "service/alerts.h"
#include "service/json.h"
#include "service/report_pages.h"
#include "support/report_samples.h"
#include "support/service_fakes.h"

namespace cirrodex::service {
namespace {

using namespace std::chrono;
using testing::FakeServiceClock;
using testing::FakeUpstream;
using testing::report_sample;

// Saturday 15 May 2027, 2:50 PM CDT.
const sys_seconds kIssued = sys_days(year(2027) / May / 15) + hours(19) + minutes(50);
constexpr minutes kCdt{-5 * 60};

sys_seconds utc(int y, unsigned m, unsigned d, int h, int mi) {
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(mi);
}

std::string sample(const std::string& name) { return report_sample(name, kIssued, kCdt); }

const std::string kFiles = "http://files.test";
const std::string kApi = "http://api.test";

std::string zone_url(const std::string& folder, const std::string& zone) {
  return kFiles + "/data/forecasts/" + folder + "/al/" + zone + ".txt";
}

int count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (auto at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

class ReportPagesTest : public ::testing::Test {
 protected:
  ReportPagesTest() {
    services_.override_with("nws_text_products = " + kFiles + "\nnws_api = " + kApi + "\n", "test");
    states_["AL"] = StateZones{"Alabama", {"alz001", "alz022", "alz023", "alz024"}};
    upstream_.answer(zone_url("zone", "alz001"), sample("zone_hun_alz001.txt"));
    upstream_.answer(zone_url("zone", "alz022"), sample("zone_bmx_alz022.txt"));
    upstream_.answer(zone_url("zone", "alz023"), sample("zone_bmx_alz023.txt"));
    upstream_.answer(zone_url("zone", "alz024"), sample("zone_bmx_alz024.txt"));
  }
  Response get(StatePage page) { return pages_.state_page(StateReportRoute{"AL", page}); }
  // The page as the program shows it before any cut.
  static std::string cleaned(const Response& r) { return level2_cleaned(r.body).text; }

  Services services_{*builtin_resource("SERVICES", "CONF")};
  FakeServiceClock clock_{kIssued + minutes(3)};
  FakeUpstream upstream_;
  UpstreamCache cache_{clock_};
  std::map<std::string, StateZones, std::less<>> states_;
  ReportPages pages_{services_, upstream_, cache_, clock_, states_, 3};
};

TEST(JsonTest, ReadsValuesAndRefusesWhatIsNotJson) {
  const auto doc = parse_json(R"( {"a": [1, -2.5e1, true, null, "x\u00e9\ud83d\ude00\n"], "b": {}} )");
  ASSERT_TRUE(doc);
  const JsonValue* a = doc->member("a");
  ASSERT_TRUE(a != nullptr && a->items().size() == 5);
  EXPECT_EQ(a->items()[1].number(), -25);
  EXPECT_TRUE(a->items()[2].boolean());
  EXPECT_EQ(a->items()[4].text(), "x\xC3\xA9\xF0\x9F\x98\x80\n");
  EXPECT_TRUE(doc->member("b")->is_object());
  EXPECT_EQ(doc->member("c"), nullptr);
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"a", "01x", "[1] 2", "\"\x01\"", "{\"a\":tru}", "\"\\q\""})
    EXPECT_FALSE(parse_json(bad)) << bad;
  EXPECT_TRUE(parse_json(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
  EXPECT_FALSE(parse_json(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(AlertTest, IssueLineAsTheNwsWritesIt) {
  struct Case {
    sys_seconds t;
    int offset_minutes;
    const char* state;
    const char* line;
  };
  const Case cases[] = {
      {utc(2027, 5, 15, 19, 50), -300, "AL", "250 PM CDT SAT MAY 15 2027"},
      {utc(2027, 1, 15, 6, 5), -360, "AL", "1205 AM CST FRI JAN 15 2027"},
      {utc(2027, 7, 4, 16, 0), -240, "NY", "1200 PM EDT SUN JUL 4 2027"},
      {utc(2027, 7, 4, 19, 0), -420, "AZ", "1200 PM MST SUN JUL 4 2027"},
      {utc(2027, 7, 4, 19, 0), -420, "CA", "1200 PM PDT SUN JUL 4 2027"},
      {utc(2027, 12, 1, 22, 30), -600, "HI", "1230 PM HST WED DEC 1 2027"},
      {utc(2027, 12, 1, 22, 30), -540, "AK", "130 PM AKST WED DEC 1 2027"},
      {utc(2027, 3, 14, 8, 30), -300, "TX", "330 AM CDT SUN MAR 14 2027"},  // the first hour of summer time
      {utc(2027, 11, 7, 8, 30), -360, "TX", "230 AM CST SUN NOV 7 2027"},   // back to winter time
      {utc(2027, 8, 1, 14, 0), -240, "PR", "1000 AM AST SUN AUG 1 2027"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(issue_line(StampedTime{c.t, minutes(c.offset_minutes)}, c.state), c.line) << c.line;
  const auto stamp = read_stamp("2027-05-15T14:50:00-05:00");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->instant, kIssued);
  EXPECT_EQ(stamp->offset, kCdt);
  EXPECT_EQ(read_stamp("2027-05-15T19:50:00.125Z")->instant, kIssued + milliseconds(0));
  for (const char* bad :
       {"2027-05-15", "2027-02-30T10:00:00Z", "2027-05-15T14:50:00-05", "2027-05-15T24:00:00Z", "1013-05-15T14:50:00Z"})
    EXPECT_FALSE(read_stamp(bad)) << bad;
}

TEST(AlertTest, ReadsTheAlertsAndKeepsThoseInForceNewestFirst) {
  const auto alerts = read_alerts(sample("alerts_al.json"));
  ASSERT_TRUE(alerts);
  ASSERT_EQ(alerts->size(), 3U);
  const std::vector<Alert> live = in_force(*alerts, kIssued + minutes(3));
  ASSERT_EQ(live.size(), 2U) << "the expired warning is left out";
  EXPECT_EQ(live[0].event, "Tornado Warning");
  EXPECT_EQ(live[0].awips_id, "TORBMX");
  EXPECT_EQ(live[0].ugc, (std::vector<std::string>{"ALC125", "ALC107"}));
  EXPECT_EQ(live[1].event, "Special Weather Statement");
  EXPECT_EQ(live[1].headline, "A strong thunderstorm will impact portions of Lauderdale and Colbert Counties");
  EXPECT_TRUE(is_special_statement(live[1]));
  EXPECT_EQ(in_force(*alerts, kIssued + minutes(41)).size(), 0U);
  EXPECT_TRUE(read_alerts(sample("alerts_none.json"))->empty());
  EXPECT_FALSE(read_alerts("[]"));
  EXPECT_FALSE(read_alerts(R"({"features": 3})"));
}

TEST(TextProductTest, SplitsHeadingAndSegmentsAndMergesRepeats) {
  const auto p = read_text_product(sample("zone_bmx_alz023.txt"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wmo_heading, "FPUS54 KBMX 151950");
  EXPECT_EQ(p->office(), "BMX");
  EXPECT_EQ(p->expires, kIssued + hours(2));
  EXPECT_TRUE(p->heading.ends_with("National Weather Service Birmingham AL\n250 PM CDT SAT MAY 15 2027\n"));
  ASSERT_EQ(p->segments.size(), 1U);
  EXPECT_TRUE(p->segments[0].starts_with("ALZ023-024-160500-\nTuscaloosa-Jefferson-\n"));
  EXPECT_TRUE(p->segments[0].ends_with("$$\n"));
  const auto q = read_text_product(sample("zone_bmx_alz022.txt"));
  const auto merged = merge_products({*p, *q, *p});
  ASSERT_EQ(merged.size(), 1U);
  EXPECT_EQ(merged[0].segments.size(), 2U);
  const auto api = api_product_text(sample("pns_bmx.json"));
  ASSERT_TRUE(api);
  EXPECT_EQ(read_text_product(*api)->office(), "BMX") << "the leading 000 line is skipped";
  EXPECT_FALSE(read_text_product("Not a product\n$$\n"));
  // A stray control byte before the heading is not part of it.
  EXPECT_TRUE(read_text_product("\x01" + sample("zone_bmx_alz022.txt"))->heading.starts_with("FPUS54 KBMX 151950\n"));
}

TEST_F(ReportPagesTest, TheZonePageCutsToTheCountyInTheProgram) {
  const Response r = get(StatePage::Zone);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.content_type, kPageType);
  EXPECT_NE(r.body.find("\r\nALZ023-024-160500-\r\nTUSCALOOSA-JEFFERSON-\r\n"), std::string::npos);
  EXPECT_EQ(r.body.find("\n\n"), std::string::npos) << "every line ends in CR LF";
  EXPECT_EQ(count(r.body, "ZONE FORECAST PRODUCT FOR CENTRAL ALABAMA"), 1);
  EXPECT_EQ(count(r.body, "ALZ023-024-160500-"), 1) << "two zone files, one segment";
  const std::string page = cleaned(r);
  EXPECT_TRUE(page.starts_with("Zone Forecasts for Alabama"));
  const CountyCut cut = cut_county_section(page, county_key("Tuscaloosa"));
  ASSERT_TRUE(cut.found);
  EXPECT_TRUE(cut.text.starts_with("\nTUSCALOOSA-JEFFERSON-\r\nINCLUDING THE CITIES OF TUSCALOOSA")) << cut.text;
  EXPECT_TRUE(cut.text.ends_with("WEST WINDS 5 TO\r\n10 MPH.\r\n\r\n")) << cut.text;
  EXPECT_NE(cut.text.find(".TONIGHT...SHOWERS AND THUNDERSTORMS LIKELY"), std::string::npos);
  EXPECT_TRUE(cut_county_section(page, county_key("Lauderdale")).found);

  // A day later the same files are no forecast of today.
  clock_.advance(hours(25));
  EXPECT_NE(cleaned(get(StatePage::Zone)).find("Zone Forecasts are not currently available."), std::string::npos);
}

TEST_F(ReportPagesTest, ShortTermForecastsFromTheZonesThatHaveOne) {
  for (const char* zone : {"alz022", "alz023", "alz024"})
    upstream_.answer(zone_url("nowcast", zone), sample("nowcast_bmx.txt"));
  const std::string page = cleaned(get(StatePage::ShortTerm));
  EXPECT_EQ(count(page, "A LINE OF STRONG THUNDERSTORMS"), 1);
  EXPECT_TRUE(cut_county_section(page, county_key("Tuscaloosa")).found);
  // The files say when their product expires.
  clock_.advance(hours(2));
  EXPECT_NE(cleaned(get(StatePage::ShortTerm)).find("not currently available"), std::string::npos);
}

TEST_F(ReportPagesTest, WithoutAnExpiresLineAShortTermForecastLastsSixHours) {
  std::string body = sample("nowcast_bmx.txt");
  body.erase(0, body.find('\n') + 1);
  upstream_.answer(zone_url("nowcast", "alz023"), body);
  clock_.advance(hours(5) + minutes(30));
  EXPECT_NE(cleaned(get(StatePage::ShortTerm)).find("A LINE OF STRONG THUNDERSTORMS"), std::string::npos);
  clock_.advance(hours(1));
  EXPECT_NE(cleaned(get(StatePage::ShortTerm)).find("not currently available"), std::string::npos);
}

TEST_F(ReportPagesTest, WarningsFromTheAlertsPassTheFreshnessTestWhileCurrent) {
  upstream_.answer(kApi + "/alerts/active?area=AL", sample("alerts_al.json"));
  const Response r = get(StatePage::Warnings);
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string page = cleaned(r);
  EXPECT_TRUE(page.starts_with("All Warnings for Alabama"));
  EXPECT_NE(page.find("WFUS54 KBMX 151950\r\nTORBMX\r\nALC125-ALC107-152030-\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("TORNADO WARNING\r\nNATIONAL WEATHER SERVICE BIRMINGHAM AL\r\n250 PM CDT SAT MAY 15 2027"),
            std::string::npos);
  EXPECT_NE(page.find("TAKE COVER NOW!"), std::string::npos);
  EXPECT_EQ(page.find("SEVERE THUNDERSTORM WARNING"), std::string::npos) << "expired";
  EXPECT_EQ(page.find("SPECIAL WEATHER STATEMENT"), std::string::npos) << "on its own page";
  EXPECT_EQ(page.find("not currently available"), std::string::npos);
  EXPECT_TRUE(cut_county_section(page, county_key("Tuscaloosa")).found);
  EXPECT_EQ(issue_freshness(page, fakes::local_time(2027, 5, 15, 14, 53)).kind, Freshness::Kind::Current);
  EXPECT_EQ(issue_freshness(page, fakes::local_time(2027, 5, 15, 15, 53)).kind, Freshness::Kind::NotCurrent);

  // Issued 40 minutes before: the statement is there, and not current.
  const std::string special = cleaned(get(StatePage::Special));
  EXPECT_NE(special.find("...A STRONG THUNDERSTORM WILL IMPACT PORTIONS OF LAUDERDALE AND COLBERT COUNTIES..."),
            std::string::npos);
  EXPECT_EQ(issue_freshness(special, fakes::local_time(2027, 5, 15, 14, 53)).kind, Freshness::Kind::NotCurrent);
  EXPECT_EQ(upstream_.fetches(), 1) << "both pages from one answer";
}

TEST_F(ReportPagesTest, NoAlertsSayWhatTheWarningCheckExpects) {
  upstream_.answer(kApi + "/alerts/active?area=AL", sample("alerts_none.json"));
  const std::string warnings = cleaned(get(StatePage::Warnings));
  EXPECT_NE(warnings.find("Warnings are not currently available"), std::string::npos);
  EXPECT_EQ(warning_page_text(warnings, "AL"),
            " Sorry, this AL information is not currently available.\r\n--- End of File --");
  EXPECT_NE(cleaned(get(StatePage::Special)).find("are not currently available"), std::string::npos);
}

TEST_F(ReportPagesTest, AlertsAreKeptAMinuteProductsTenMinutes) {
  upstream_.answer(kApi + "/alerts/active?area=AL", sample("alerts_none.json"));
  get(StatePage::Warnings);
  clock_.advance(seconds(59));
  EXPECT_EQ(get(StatePage::Warnings).max_age, seconds(1));
  EXPECT_EQ(upstream_.fetches(), 1);
  clock_.advance(seconds(2));
  get(StatePage::Warnings);
  EXPECT_EQ(upstream_.fetches(), 2);

  get(StatePage::Zone);
  const int after_zones = upstream_.fetches();
  EXPECT_EQ(after_zones, 2 + 4);
  clock_.advance(minutes(9));
  get(StatePage::Zone);
  EXPECT_EQ(upstream_.fetches(), after_zones);
  clock_.advance(minutes(2));
  get(StatePage::Zone);
  EXPECT_EQ(upstream_.fetches(), after_zones + 4);
}

TEST_F(ReportPagesTest, PublicInformationFromTheApiOfTheStatesOffices) {
  upstream_.answer(kApi + "/products/types/PNS/locations/BMX", sample("pns_list_bmx.json"));
  upstream_.answer(kApi + "/products/5f0f6f2a-9d0b-4a6c-8f64-0c2f5d1e9b11", sample("pns_bmx.json"));
  const Response r = get(StatePage::Public);
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string page = cleaned(r);
  EXPECT_NE(page.find("...SEVERE WEATHER AWARENESS WEEK..."), std::string::npos) << page;
  const auto asked = upstream_.asked();
  EXPECT_NE(std::find(asked.begin(), asked.end(), kApi + "/products/types/PNS/locations/HUN"), asked.end());
  for (const std::string& url : asked) EXPECT_EQ(url.find("secrets"), std::string::npos) << url;
  // The offices are known from zone forecasts past their expiry too.
  clock_.advance(hours(3));
  EXPECT_NE(cleaned(get(StatePage::Public)).find("...SEVERE WEATHER AWARENESS WEEK..."), std::string::npos);
  // Hydrological products: none listed, which is an answer.
  EXPECT_NE(cleaned(get(StatePage::Hydro)).find("Hydrological Products are not currently available"),
            std::string::npos);
}

TEST_F(ReportPagesTest, UpstreamFailuresAreHonest) {
  upstream_.fail(kApi + "/alerts/active?area=AL", 503, "503 Service Unavailable");
  Response r = get(StatePage::Warnings);
  EXPECT_EQ(r.status, 502);
  EXPECT_NE(r.body.find("503 Service Unavailable"), std::string::npos);
  upstream_.answer(kApi + "/alerts/active?area=TX", "<html>maintenance</html>");
  states_["TX"] = StateZones{"Texas", {"txz001"}};
  EXPECT_EQ(pages_.state_page(StateReportRoute{"TX", StatePage::Warnings}).status, 502);
  upstream_.time_out(kFiles + "/data/forecasts/zone/tx/txz001.txt");
  EXPECT_EQ(pages_.state_page(StateReportRoute{"TX", StatePage::Zone}).status, 504);
  EXPECT_EQ(pages_.state_page(StateReportRoute{"TX", StatePage::Public}).status, 504);
  EXPECT_EQ(pages_.state_page(StateReportRoute{"ZZ", StatePage::Zone}).status, 404);
}

TEST_F(ReportPagesTest, AfterATimeOutTheRestOfThePageIsNotAsked) {
  for (const std::string& zone : states_["AL"].zones) upstream_.time_out(zone_url("nowcast", zone));
  EXPECT_EQ(get(StatePage::ShortTerm).status, 504);
  // Three fetches run at a time; none starts after the first time-out.
  EXPECT_LE(upstream_.fetches(), 3);
}

TEST(ReportRouteTest, EveryReportAddress) {
  struct Case {
    const char* path;
    StatePage page;
  };
  for (const Case& c :
       {Case{"/iwin/AL/zone.html", StatePage::Zone}, Case{"/iwin/AL/shortterm.html", StatePage::ShortTerm},
        Case{"/iwin/AL/allwarnings.html", StatePage::Warnings}, Case{"/iwin/AL/special.html", StatePage::Special},
        Case{"/iwin/AL/public.html", StatePage::Public}, Case{"/iwin/AL/hydro.html", StatePage::Hydro},
        Case{"/iwin/al/climate.html", StatePage::Climate}}) {
    const Route r = route(c.path);
    const auto* report = std::get_if<StateReportRoute>(&r);
    ASSERT_TRUE(report != nullptr) << c.path;
    EXPECT_EQ(report->state, "AL");
    EXPECT_EQ(report->page, c.page) << c.path;
  }
  EXPECT_TRUE(std::holds_alternative<NotFoundRoute>(route("/iwin/AL/other.html")));
  EXPECT_TRUE(std::holds_alternative<NotFoundRoute>(route("/iwin/A/zone.html")));
  EXPECT_TRUE(std::holds_alternative<Refusal>(route("/iwin/AL/../zone.html")));
  const std::pair<const char*, RetiredReport> retired[] = {
      {"/statab/ranks/pg20.txt", RetiredReport::CensusIncome},
      {"/statab/ranks/pg18.txt", RetiredReport::CensusSalary},
      {"/cdrom/lookup/906003812=/CMD=RET/DB=C90STF3B/F0=ZIP/FMT=HTML/LEV=ZIP/SEL=35401/T=P1",
       RetiredReport::CensusLookup},
      {"/cdrom/lookup/906005492=/CMD=RET/DB=C90STF3C1/LEV=STATE/SEL=36,New%20York/T=P1", RetiredReport::CensusLookup},
      {"/weather/cpcurr/al-crop-weather", RetiredReport::CropWeather}};
  for (const auto& [path, which] : retired) {
    const Route r = route(path);
    ASSERT_TRUE(std::holds_alternative<RetiredReportRoute>(r)) << path;
    EXPECT_EQ(std::get<RetiredReportRoute>(r).report, which) << path;
  }
}

TEST_F(ReportPagesTest, RetiredReportsSayWhereTheyLiveNow) {
  for (RetiredReport which : {RetiredReport::CensusIncome, RetiredReport::CensusSalary, RetiredReport::CensusLookup,
                              RetiredReport::CropWeather}) {
    const Response r = pages_.retired_page(RetiredReportRoute{which});
    EXPECT_EQ(r.status, 200);
    // The window shows a table report up to its first "http://".
    const std::string shown = parse_text(r.body);
    EXPECT_NE(shown.find("is no longer published."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Its current home: https://"), std::string::npos) << shown;
  }
}

TEST(StateZonesTest, TheBuiltInTableHasEveryStateWithItsZones) {
  const auto& states = builtin_state_zones();
  EXPECT_EQ(states.size(), 53U);
  ASSERT_TRUE(states.contains("AL"));
  EXPECT_EQ(states.at("AL").name, "Alabama");
  const auto& zones = states.at("AL").zones;
  EXPECT_NE(std::find(zones.begin(), zones.end(), "alz023"), zones.end());
  const auto parsed = parse_state_zones("# comment\nXX\tSomewhere\txxz001 xxz002\nbroken line\n");
  ASSERT_EQ(parsed.size(), 1U);
  EXPECT_EQ(parsed.at("XX").zones, (std::vector<std::string>{"xxz001", "xxz002"}));
}

}  // namespace
}  // namespace cirrodex::service
