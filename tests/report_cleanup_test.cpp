// The clean-up of report pages and the county cut, byte for byte.
#include "reports/report_cleanup.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_report_window.h"
#include "reports/county_section.h"
#include "support/parser_rig.h"

namespace cirrodex {
namespace {

using testing::read_fixture;
using Calls = std::vector<std::string>;
const std::string kDeg(1, '\xB0');

TEST(Level2CharacterPass, EachRule) {
  struct Row {
    std::string in, out;
  };
  for (const Row& row : std::vector<Row>{
           {"A&nbsp;B", "A& B"},                  // the tokenizer left the ampersand
           {"20#176;F", "20" + kDeg + "F"},       // the degree sign
           {"20&#176;F", "20&" + kDeg + "F"},     // ... also after an ampersand
           {"a\r\n|\r\nb", "a |  b"},             // a table rule between two lines
           {"\r\n|\r\n\r\n|\r\n", " |   |  "},    // two CR LF pairs around each bar
           {"x<b>y</b>z", "xyz"},                 // what is left of tags goes
           {"keep < this", "keep "},              // an unclosed "<" drops the rest
           {"a<b", "a"},                          //
           {"nbsp #176 nbsp", "nbsp #176 nbsp"},  // without ";" nothing is replaced
           {"\r\n|\n", "\r\n|\n"},                // only CR LF on both sides counts
           {"", ""},
       }) {
    EXPECT_EQ(level2_character_pass(row.in), row.out) << row.in;
  }
}

TEST(Level2Cleaned, MarkupPassThenCharacterPassThenTrim) {
  struct Row {
    std::string in, out;
    bool error;
  };
  for (const Row& row : std::vector<Row>{
           {"<p>A&nbsp;B</p>", "A& B", false},
           {"  <b>x</b>  \r\n", "x", false},
           {"a &lt; b", "a &lt; b", false},  // entities stay as they are
           {"<pre>1\r\n|\r\n2</pre>", "1 |  2", false},
           // The tokenizer passes the script's text on; its "<" has no ">" after it.
           {"<script>if (a < b) x();</script>ok", "if (a", false},
           {"text <!-- unclosed", "text", true},            // the text gathered before the error
           {"\x01\x1f<i>\x7f</i>\xa0", "\x7f\xa0", false},  // codes 0 to 32 only are trimmed
       }) {
    const CleanedPage cleaned = level2_cleaned(row.in);
    EXPECT_EQ(cleaned.text, row.out) << row.in;
    EXPECT_EQ(cleaned.markup_error, row.error) << row.in;
  }
}

TEST(Level2Clean, StatusTextsAndTheMarkupErrorOnTheMainStatusLine) {
  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::FakeReportWindow window(log);
  std::string page = "<p>one</p><!-- never closed";
  level2_clean(page, window, host);
  EXPECT_EQ(page, "one");
  EXPECT_EQ(log.entries,
            (Calls{"report status: Level 2 parsing started...", "status: ERROR OCCURRED PARSING CONDITIONS. (#IKPF1)",
                   "pause: 2000", "report status: Level 2 parsing completed..."}));
}

TEST(ParseText, LineFeedsBecomeCrLfAndTheFirstAddressEndsIt) {
  struct Row {
    std::string in, out;
  };
  for (const Row& row : std::vector<Row>{
           {"ab\ncd", "ab\r\ncd"},
           {"ab\r\ncd", "ab\r\r\ncd"},
           {"table\nsee http://x/ and more", "table\r\nsee "},
           {"https://x.test/ stays", "https://x.test/ stays"},
           {"http://at.once", ""},
       }) {
    EXPECT_EQ(parse_text(row.in), row.out) << row.in;
  }
}

TEST(ParseText, ACensusTableStopsBeforeTheFooterAddress) {
  const std::string table = level2_cleaned(read_fixture("reports/census_state.html")).text;
  const std::string text = parse_text(table);
  EXPECT_EQ(text.rfind("1990 Census Lookup", 0), 0U) << text;
  EXPECT_NE(text.find("\tTotal\t29,760,021 |  P5. SEX"), std::string::npos) << text;
  const std::string footer = "Source: U.S. Bureau of the Census, ";
  ASSERT_GT(text.size(), footer.size());
  EXPECT_EQ(text.substr(text.size() - footer.size()), footer) << text;
  EXPECT_EQ(text.find("http"), std::string::npos);
}

TEST(WarningPage, ThePageOrTheNotAvailableSentence) {
  EXPECT_EQ(warning_page_text("line 1\r\nline 2", "AL"), "line 1\r\nline 2\r\n\r\n--- End of File --");
  EXPECT_EQ(warning_page_text("Warnings are not currently available for IL.", "IL"),
            " Sorry, this IL information is not currently available.\r\n--- End of File --");

  fakes::CallLog log;
  fakes::FakeReportWindow window(log);
  window.set_text("old");
  parse_warning_html("x", "TX", window);
  EXPECT_EQ(window.text(), "x\r\n\r\n--- End of File --");
  EXPECT_EQ(log.with_prefix("report status: "), (Calls{"report status: Cirrodex - parsing data...please wait...",
                                                       "report status:  Thank you for using Cirrodex..."}));
}

// --- the county cut ----------------------------------------------------------

struct CountyRig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::FakeReportWindow window{log};
  CountyRig() { window.set_visible(true); }
  std::string run(CountyMode mode, std::string& page, const std::string& county, const std::string& state) {
    window.set_county_box(county);
    log.clear();
    return extract_county_section(mode, page, state, window, host);
  }
};

TEST(CountySection, TheZonePageCutToTheCountysSection) {
  CountyRig rig;
  std::string page = level2_cleaned(read_fixture("reports/zone_al.html")).text;
  const std::string whole = page;
  const std::string section = rig.run(CountyMode::Forecast, page, "Tuscaloosa", "AL");
  const std::string expected =
      "\nTUSCALOOSA-\r\nINCLUDING THE CITY OF TUSCALOOSA\r\n502 AM CDT SAT MAY 15 2027\r\n\r\n"
      ".TODAY...PARTLY CLOUDY. HIGHS 85 TO 88. SOUTHWEST WINDS AROUND 10 MPH.\r\n"
      ".TONIGHT...A 30 PERCENT CHANCE OF THUNDERSTORMS. LOWS AROUND 66.\r\n"
      ".SUNDAY...MOSTLY CLOUDY. HIGHS 81" +
      kDeg + "F.\r\n";
  EXPECT_EQ(section, expected);
  EXPECT_EQ(rig.window.text(), expected);
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Forecast for TUSCALOOSA county, AL");
  // The page buffer keeps the whole page (cleaned once more).
  EXPECT_EQ(page, level2_cleaned(whole).text);
  EXPECT_EQ(rig.log.entries,
            (Calls{"report status: Parsing data...", "report status: parsing - looking for TUSCALOOSA county...",
                   "report status: parsing - found TUSCALOOSA county...", "report status: Level 2 parsing started...",
                   "report status: Level 2 parsing completed...", "report status: Parsing complete...",
                   "report caption: Cirrodex - Text Forecast for TUSCALOOSA county, AL"}));
}

TEST(CountySection, FromTheLineBreakBeforeTheCountyUpToTheDollars) {
  CountyRig rig;
  std::string page = "ZONE FORECASTS FOR ILLINOIS\r\nCOOKZ013-\r\nSUNNY TODAY.\r\n$$\r\nDUPAGEZ014-\r\nCLOUDY.\r\n$$";
  rig.run(CountyMode::Forecast, page, "Cook", "IL");
  EXPECT_EQ(rig.window.text(), "\nCOOKZ013-\r\nSUNNY TODAY.\r\n");
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Forecast for COOK county, IL");
  // The nowcast's title, and a section that runs to the end without "$$".
  std::string last = "NOWCAST\r\nDUPAGEZ014-\r\nRAIN ENDING.";
  rig.window.set_text("");
  rig.run(CountyMode::Nowcast, last, "dupage", "IL");
  EXPECT_EQ(rig.window.text(), "\nDUPAGEZ014-\r\nRAIN ENDING.");
  EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Nowcast for DUPAGE county, IL");
}

TEST(CountySection, TheFirstMatchAnywhereAlsoInsideAWordAndAtTheStart) {
  struct Row {
    std::string page, county, text;
  };
  for (const Row& row : std::vector<Row>{
           {"Z\r\nFLAKE RIVER-\r\nX\r\n$$\r\nLAKE-\r\nY\r\n$$", "Lake", "FLAKE RIVER-\r\nX\r\n"},
           {"LAKE-\r\nY\r\n$$", "lake", "LAKE-\r\nY\r\n"},  // a match at the first character
           {"MARION-LAMAR-\r\nSUNNY\r\n$$", "Lamar", "-LAMAR-\r\nSUNNY\r\n"},
       }) {
    CountyRig rig;
    std::string page = row.page;
    EXPECT_EQ(rig.run(CountyMode::Forecast, page, row.county, "AL"), row.text) << row.county;
  }
}

TEST(CountySection, NoCountyOrOneNotFoundShowsTheWholePage) {
  const std::string whole = "ZONE FORECASTS\r\nMARION-\r\nSUNNY.\r\n$$";
  {
    CountyRig rig;  // one character: not searched, no message
    std::string page = whole;
    rig.run(CountyMode::Forecast, page, "X", "AL");
    EXPECT_EQ(rig.window.text(), whole);
    EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Forecast for AL");
    EXPECT_TRUE(rig.log.with_prefix("report message: ").empty());
    EXPECT_TRUE(rig.log.with_prefix("report status: parsing - ").empty());
  }
  {
    CountyRig rig;  // not found, the window on the screen: it says so after the text
    std::string page = whole;
    rig.run(CountyMode::Nowcast, page, "Mobile", "AL");
    EXPECT_EQ(rig.window.text(), whole);
    EXPECT_EQ(rig.window.caption(), "Cirrodex - Text Nowcast for AL");
    EXPECT_EQ(rig.log.with_prefix("report message: "),
              Calls{"report message: Sorry, MOBILE county was not found.  Displaying state zone info..."});
  }
  {
    CountyRig rig;  // not found while the window is hidden (the warning check): no message
    rig.window.set_visible(false);
    std::string page = whole;
    rig.run(CountyMode::Forecast, page, "Mobile", "AL");
    EXPECT_EQ(rig.window.text(), whole);
    EXPECT_TRUE(rig.log.with_prefix("report message: ").empty());
  }
}

TEST(CountySection, WithoutAStateNothingIsAppended) {
  CountyRig rig;
  rig.window.set_text("kept");
  std::string page = "COOKZ013-\r\n$$";
  EXPECT_EQ(rig.run(CountyMode::Forecast, page, "Cook", ""), "");
  EXPECT_EQ(rig.window.text(), "kept");
  EXPECT_EQ(page, "COOKZ013-\r\n$$");
  EXPECT_EQ(rig.log.entries,
            (Calls{"beep",
                   "report message: Sorry, State code not found.  Please reselect a location under Locations "
                   "menu."}));
}

}  // namespace
}  // namespace cirrodex
