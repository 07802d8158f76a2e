// The kinds of report with their titles and addresses, the census state
// list, the freshness test of the warning check and the report window's
// rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "reports/census_states.h"
#include "reports/issue_time.h"
#include "reports/report_kinds.h"
#include "reports/report_window_rules.h"

namespace cirrodex {
namespace {

const char* kServices =
    "nws_iwin = http://iwin.test\nreport_air_pollution = http://epa.test\nreport_census_income = http://census.test\n"
    "report_census_salary = http://census.test\ncensus_lookup = http://lookup.test\nusda_nass = http://nass.test\n";

TEST(ReportKinds, TheirAddresses) {
  const Services services(kServices);
  const std::string tables =
      "/T=P1/T=P5/T=P6/T=P7/T=P13/T=P49/T=P50/T=P53/T=P54/T=P57/T=P78/T=P80/T=P80A/T=P114A/T=H5/T=H25/T=H43A/T=H61/"
      "T=H61A";
  struct Row {
    const char* code;
    ReportInputs in;
    std::string url;
  };
  const ReportInputs al{"AL", "Tuscaloosa", "", "", ""};
  for (const Row& row : std::vector<Row>{
           {"f", al, "http://iwin.test/iwin/AL/zone.html"},
           {"n", al, "http://iwin.test/iwin/AL/shortterm.html"},
           {"p", al, "http://iwin.test/iwin/AL/public.html"},
           {"w", al, "http://iwin.test/iwin/AL/allwarnings.html"},
           {"sw", al, "http://iwin.test/iwin/AL/special.html"},
           {"h", al, "http://iwin.test/iwin/AL/hydro.html"},
           {"cd", al, "http://iwin.test/iwin/al/climate.html"},
           {"ap", al, "http://epa.test/oar/oaqps/greenbk/aycl.html"},
           {"si", al, "http://census.test/statab/ranks/pg20.txt"},
           {"ss", al, "http://census.test/statab/ranks/pg18.txt"},
           {"cw", {"AL", "", "IA", "19,Iowa", ""}, "http://nass.test/weather/cpcurr/ia-crop-weather"},
           {"cw", al, "http://nass.test/weather/cpcurr/al-crop-weather"},
           {"s1",
            {"AL", "", "", "06,California", ""},
            "http://lookup.test/cdrom/lookup/906005492=/906005506=/906005514=/906005522=/CMD=RET/DB=C90STF3C1/"
            "F0=FIPS.STATE/F1=STUB.GEO/FMT=HTML/LEV=STATE/SEL=06,California" +
                tables},
           {"s2",
            {"AL", "", "", "", "35401"},
            "http://lookup.test/cdrom/lookup/906003812=/906003889=/906003903=/906005246=/CMD=RET/DB=C90STF3B/F0=ZIP/"
            "FMT=HTML/LEV=ZIP/SEL=35401" +
                tables},
       }) {
    EXPECT_EQ(report_address(services, row.code, row.in), row.url) << row.code;
  }
  EXPECT_EQ(report_address(services, "zz", al), "");
}

TEST(ReportKinds, AServiceValueWithAPathIsTheWholeAddress) {
  Services services(kServices);
  services.override_with("report_air_pollution = https://epa.test/green-book\nnws_iwin = http://127.0.0.1:9/\n", "t");
  EXPECT_EQ(report_address(services, "ap", {}), "https://epa.test/green-book");
  EXPECT_EQ(report_address(services, "w", {"TX", "", "", "", ""}), "http://127.0.0.1:9/iwin/TX/allwarnings.html");
}

TEST(ReportKinds, TitlesStatusTextsAndWhatTheyAskFor) {
  const ReportInputs in{"AL", "Tuscaloosa", "", "", ""};
  struct Row {
    const char* code;
    const char* title;
    const char* status;
    BeforeFetch before;
  };
  for (const Row& row : {
           Row{"p", "Cirrodex - Public Information for AL", "Starting retrieval of Public Information...",
               BeforeFetch::Nothing},
           Row{"w", "Cirrodex - Warnings && Advisories for AL", "Starting retrieval of Warning Information...",
               BeforeFetch::Nothing},
           Row{"sw", "Cirrodex - Special Weather Statements for AL",
               "Starting retrieval of Special Weather Statements...", BeforeFetch::Nothing},
           Row{"h", "Cirrodex - Hydrological data for AL", "Starting retrieval of Hydrological Data...",
               BeforeFetch::Nothing},
           Row{"cd", "Cirrodex - Climate Data for AL", "Starting data retrieval...", BeforeFetch::Nothing},
           Row{"ap", "Cirrodex - US Air Pollution levels by State", "Starting data retrieval...", BeforeFetch::Nothing},
           Row{"si", "Cirrodex - US/State Census Median HH Income",
               "Starting retrieval of US/State Median HH Incomes...", BeforeFetch::Nothing},
           Row{"ss", "Cirrodex - US Census State Rankings", "Starting retrieval of US State Salary Rankings...",
               BeforeFetch::Nothing},
           Row{"s1", "Cirrodex - Census Detail by State", "Starting retrieval of Census Detail by US State...",
               BeforeFetch::StateList},
           Row{"s2", "Cirrodex - Census Detail by Zip", "Starting retrieval of Census Detail by US Zip...",
               BeforeFetch::ZipBox},
           Row{"cw", "Cirrodex - Crop Weather for AL", "Starting data retrieval...", BeforeFetch::StateList},
           Row{"n", "Cirrodex - Text Nowcast for Tuscaloosa, AL", "Starting retrieval of Nowcast...",
               BeforeFetch::CountyBox},
           Row{"f", "Cirrodex - Text Forecast for Tuscaloosa, AL", "Starting retrieval of Forecast...",
               BeforeFetch::CountyBox},
       }) {
    const ReportKind* kind = find_report_kind(row.code);
    ASSERT_NE(kind, nullptr) << row.code;
    EXPECT_EQ(report_title(row.code, in), row.title);
    EXPECT_EQ(kind->status_text, row.status);
    EXPECT_EQ(kind->before, row.before) << row.code;
  }
  EXPECT_EQ(report_kinds().size(), 13U);
  EXPECT_EQ(find_report_kind("x"), nullptr);
}

TEST(CensusStates, FiftyStatesAndTheDistrictByFipsCode) {
  const auto& list = census_state_list();
  ASSERT_EQ(list.size(), 52U);
  EXPECT_EQ(list.front(), "None");
  EXPECT_EQ(list[1], "01-Alabama");
  EXPECT_EQ(list[2], "02-Alaska");
  EXPECT_EQ(list[3], "04-Arizona");
  EXPECT_EQ(list[9], "11-District of Columbia");
  EXPECT_EQ(list.back(), "56-Wyoming");
  std::set<std::string> codes;
  for (std::size_t i = 1; i < list.size(); ++i) {
    ASSERT_EQ(list[i][2], '-') << list[i];
    codes.insert(list[i].substr(0, 2));
    if (i > 1) {
      EXPECT_LT(list[i - 1].substr(0, 2), list[i].substr(0, 2));  // codes ascend
      EXPECT_LT(list[i - 1].substr(3), list[i].substr(3));        // and so do the names
    }
  }
  for (const char* gap : {"03", "07", "14", "43", "52"}) EXPECT_EQ(codes.count(gap), 0U) << gap;
  EXPECT_EQ(codes.size(), 51U);

  EXPECT_EQ(census_state_selection("06-California"), "06,California");
  EXPECT_EQ(census_state_selection("None"), "No,e");
  EXPECT_EQ(census_state_name("19-Iowa"), "Iowa");
  EXPECT_EQ(census_state_name("None"), "");
  EXPECT_EQ(census_state_name("AL"), "");
}

LocalDateTime at(int hour, int minute) {
  LocalDateTime t;
  t.year = 2027;
  t.hour = hour;
  t.minute = minute;
  return t;
}

TEST(IssueFreshness, TheIssueTimeAgainstTheClockAsHhmmNumbers) {
  using K = Freshness::Kind;
  struct Row {
    const char* text;
    int hour, minute;
    K kind;
    const char* issued;
    const char* now;
  };
  for (const Row& row : {
           // 850 PM checked at 9:05 PM: 2105 - 2050 = 55.
           Row{"WARNING\r\n850 PM CDT SAT MAY 15 2027", 21, 5, K::NotCurrent, "2050", "2105"},
           // 2:50 PM checked at 3:05 PM: 1505 - 1450 = 55, though 15 minutes passed; at 2:55: 5.
           Row{"WARNING\r\n250 PM CDT SAT MAY 15 2027", 15, 5, K::NotCurrent, "1450", "1505"},
           Row{"WARNING\r\n250 PM CDT SAT MAY 15 2027", 14, 55, K::Current, "1450", "1455"},
           // Issued ahead of the clock: -30 is current, -130 is not.
           Row{"WARNING\r\n330 PM CDT SAT MAY 15 2027", 15, 0, K::Current, "1530", "1500"},
           Row{"WARNING\r\n330 PM CDT SAT MAY 15 2027", 14, 0, K::NotCurrent, "1530", "1400"},
           // The edges: 25 and -60.
           Row{"WARNING\r\n1000 AM CDT SAT MAY 15 2027", 10, 25, K::Current, "1000", "1025"},
           Row{"WARNING\r\n1000 AM CDT SAT MAY 15 2027", 10, 26, K::NotCurrent, "1000", "1026"},
           Row{"WARNING\r\n1000 AM CDT SAT MAY 15 2027", 9, 40, K::Current, "1000", "0940"},
           // PM adds 12 hours to 1 to 11; 1250 PM stays.
           Row{"WARNING\r\n1050 PM CDT SAT MAY 15 2027", 22, 55, K::Current, "2250", "2255"},
           Row{"WARNING\r\n1250 PM CDT SAT MAY 15 2027", 12, 55, K::Current, "1250", "1255"},
           // "::" before the line break changes nothing.
           Row{"ZONE::\r\n250 PM CDT SAT MAY 15 2027", 14, 55, K::Current, "1450", "1455"},
           // A leading "(" is dropped.
           Row{"TIME\r\n(850 AM CDT SAT MAY 15 2027", 8, 55, K::Current, "0850", "0855"},
           // No line break in the 25 characters: the time is read from the second one.
           Row{"  1050 AM CDT SAT MAY 15 2027", 1, 10, K::Current, "0105", "0110"},
           // The year near the start: fewer than 25 characters before it.
           Row{"\r\n915 AM 2027", 9, 20, K::Current, "0915", "0920"},
           Row{"NO YEAR HERE\r\n915 AM 2026", 9, 20, K::YearNotFound, "", ""},
           Row{"WARNING\r\nABCD PM CDT SAT MAY 15 2027", 9, 20, K::Failed, "", ""},
           Row{"WARNING\r\n(850 PM CDT SAT MAY 15 2027", 9, 20, K::Failed, "", ""},
           Row{"WARNING\r\n2561 AM CDT SAT MAY 15 2027", 9, 20, K::Failed, "", ""},
       }) {
    const Freshness f = issue_freshness(row.text, at(row.hour, row.minute));
    EXPECT_EQ(f.kind, row.kind) << row.text << " at " << row.hour << ":" << row.minute;
    EXPECT_EQ(f.issued, row.issued) << row.text;
    EXPECT_EQ(f.now, row.now) << row.text;
  }
}

TEST(ReportWindowRules, FontSizeFromTheSetting) {
  struct Row {
    const char* value;
    int points;
    bool large;
  };
  for (const Row& row : {Row{"12", 12, true}, Row{"8", 8, false}, Row{"n/a", 8, false}, Row{"0", 8, false},
                         Row{"", 8, false}, Row{"10", 10, false}, Row{"big", 8, false}})
    EXPECT_EQ(report_font_size(row.value).points, row.points) << row.value;
  EXPECT_TRUE(report_font_size("12").large);
  EXPECT_FALSE(report_font_size("10").large);
}

TEST(ReportWindowRules, TheRowsFollowTheBottomEdge) {
  struct Row {
    const char* kind;
    int text_height;
    int county, state, get_it;  // 0: not moved
  };
  for (const Row& row :
       {Row{"h", 436, 0, 0, 0}, Row{"ap", 436, 0, 0, 0}, Row{"cw", 436, 0, 0, 0}, Row{"p", 436, 0, 0, 0},
        Row{"w", 436, 0, 0, 0}, Row{"si", 436, 0, 0, 0}, Row{"s1", 350, 0, 370, 400}, Row{"s2", 350, 0, 370, 400},
        Row{"f", 350, 370, 0, 400}, Row{"n", 350, 370, 0, 400}, Row{"cd", 350, 370, 0, 400}}) {
    const ReportLayout l = report_layout(row.kind, 600, 500);
    EXPECT_EQ(l.text_width, 593) << row.kind;
    EXPECT_EQ(l.text_height, row.text_height) << row.kind;
    EXPECT_EQ(l.county_row_top.value_or(0), row.county) << row.kind;
    EXPECT_EQ(l.state_row_top.value_or(0), row.state) << row.kind;
    EXPECT_EQ(l.get_it_top.value_or(0), row.get_it) << row.kind;
  }
}

TEST(ReportWindowRules, FindDownwardsMatchesCase) {
  const std::string text = "Tornado WATCH, then a tornado warning; TORNADO.";
  EXPECT_EQ(find_downwards(text, "tornado", 0), 22U);
  EXPECT_EQ(find_downwards(text, "Tornado", 0), 0U);
  EXPECT_EQ(find_downwards(text, "Tornado", 1), std::nullopt);  // after the selection
  EXPECT_EQ(find_downwards(text, "TORNADO", 7), 39U);
  EXPECT_EQ(find_downwards(text, "", 0), std::nullopt);
  EXPECT_EQ(find_downwards(text, "x", 500), std::nullopt);
}

TEST(ReportWindowRules, PrintedAndSavedLines) {
  EXPECT_EQ(printed_report_lines("one\r\ntwo"),
            (std::vector<std::string>{"one", "two", " ", "", "[Printed from Cirrodex (by Velmoraworks).]"}));
  const auto saved = saved_report_lines("5/15/2027 2:55:00 PM", "first line\nsecond", "http://home.test/");
  ASSERT_EQ(saved.size(), 7U);
  EXPECT_EQ(saved[0], "Cirrodex text file - created: 5/15/2027 2:55:00 PM");
  EXPECT_EQ(saved[1], "");
  EXPECT_EQ(saved[2], "first line");  // the third line is the report's first
  EXPECT_EQ(saved[3], "second");
  EXPECT_EQ(saved[4], "");
  EXPECT_EQ(saved[6], "http://home.test/");
}

}  // namespace
}  // namespace cirrodex
