// The HTML forecast page: what forecast_page makes of a page of our
// conditions service and of small pages that show each replacement, when
// write_forecast_file writes, and the data files it writes through.
#include "conditions/forecast_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fakes/fake_data_files.h"
#include "platform/files.h"
#include "support/parser_rig.h"

namespace cirrodex {
namespace {

namespace fs = std::filesystem;
using testing::read_fixture;

const ForecastPageSite kSite{"http://wx.test", "http://maker.test/html/software/Cirrodex.html"};

std::string credits() {
  return "\r\n<BR>\r\n" + std::string(kForecastCredit) +
         "\r\n<A HREF=\"http://maker.test/html/software/Cirrodex.html\">Cirrodex on the web</A>!\r\n";
}

// The page without its credit lines, which every page ends with.
std::string body_of(const std::string& page) {
  const std::string tail = credits();
  if (page.size() < tail.size() || page.compare(page.size() - tail.size(), tail.size(), tail) != 0)
    return "<no credit lines>";
  return page.substr(0, page.size() - tail.size());
}

TEST(ForecastPage, APageOfTheServiceIsCutAtTheEndOfItsForecast) {
  const std::string page = read_fixture("forecast/service_page.html");
  const std::size_t end = page.find("End of Forecast");
  const std::size_t links = page.find("Other Weather Links");
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(links, std::string::npos);
  ASSERT_LT(end, links);

  const std::string out = forecast_page(page, kSite);
  // Before the mark, the closing markup, then from the links to the end less
  // the last character (the page's final line feed).
  EXPECT_EQ(body_of(out),
            page.substr(0, end) + "</TABLE><HR><CENTER><B>" + page.substr(links, page.size() - links - 1));
  EXPECT_EQ(out.find("End of Forecast"), std::string::npos);
  EXPECT_NE(out.find(".TODAY...Sunny. Highs in the upper 30s."), std::string::npos) << "today's zone forecast";
  EXPECT_NE(out.find("</body></html>\r\n<BR>\r\nFile created by Cirrodex."), std::string::npos);
}

TEST(ForecastPage, EachReplacement) {
  struct Row {
    const char* what;
    std::string_view in, out;
  };
  for (const Row& r : {
           Row{"title", "<b>Forecast and Conditions for Tuscaloosa</b>", "<b>Forecast for Tuscaloosa</b>"},
           Row{"no marks: the whole page", "<p>Sunny</p>\n", "<p>Sunny</p>\n"},
           Row{"the cut", "A End of Forecast B Other Weather Links C!",
               "A </TABLE><HR><CENTER><B>Other Weather Links C"},
           Row{"an end without links: the whole page follows", "A End of Forecast B",
               "A </TABLE><HR><CENTER><B>A End of Forecast B"},
           Row{"links before the end", "Other Weather Links A End of Forecast B.",
               "Other Weather Links A </TABLE><HR><CENTER><B>Other Weather Links A End of Forecast B"},
           Row{"ski links after a quote only", "<a href=\"/ski/x.html\">x</a> /ski/y",
               "<a href=\"http://wx.test/ski/x.html\">x</a> /ski/y"},
           Row{"graphics and MAR anywhere", "<img src=/graphics/a.gif><a href='/MAR/'>",
               "<img src=http://wx.test/graphics/a.gif><a href='http://wx.test/MAR/'>"},
           Row{"already absolute links gain the address too", "http://x.org/graphics/b.gif",
               "http://x.orghttp://wx.test/graphics/b.gif"},
           Row{"extended, also inside an address", "Extended forecast: <a href=\"/a/extended.html\">",
               "<BR>Extended forecast: <a href=\"/a/<BR>extended.html\">"},
           Row{"EXTENDED is left alone", "EXTENDED", "EXTENDED"},
       })
    EXPECT_EQ(body_of(forecast_page(r.in, kSite)), r.out) << r.what;
}

TEST(ForecastPage, WritingFollowsTheDataSourceUnlessForced) {
  struct Row {
    const char* datasource;  // nullptr: not set
    bool force, written;
  };
  for (const Row& r : {Row{"2", false, false}, Row{"2", true, true}, Row{"1", false, true}, Row{nullptr, false, true},
                       Row{"3", false, true}}) {
    testing::ParserRig rig;
    fakes::FakeDataFiles files(rig.log);
    if (r.datasource) rig.settings.set("Datasource", r.datasource);
    write_forecast_file(rig.settings, rig.host, files, "<p>Forecast and Conditions for X</p>", r.force, kSite);
    const std::string content = files.content("forecast.html");
    EXPECT_EQ(content != "<none>", r.written) << (r.datasource ? r.datasource : "unset") << " force " << r.force;
    if (r.written) {
      EXPECT_EQ(content, "<p>Forecast for X</p>" + credits());
    }
    EXPECT_EQ(rig.log.with_prefix("message: "), std::vector<std::string>{});
  }
}

TEST(ForecastPage, AFailedWriteShowsTheMessage) {
  testing::ParserRig rig;
  fakes::FakeDataFiles files(rig.log);
  files.fail_writes = true;
  write_forecast_file(rig.settings, rig.host, files, "<p>x</p>", false, kSite);
  EXPECT_EQ(rig.log.entries,
            (std::vector<std::string>{"write failed: forecast.html",
                                      "message: Uh oh, an error occurred creating the forecast file."}));
}

TEST(DataFiles, TheFolderFilesAreWrittenWholeInTheCurrentFolder) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("data-files-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  FolderDataFiles files;
  EXPECT_EQ(files.path("forecast.html"), (folder / "forecast.html").string());
  EXPECT_FALSE(files.exists("forecast.html"));
  EXPECT_TRUE(files.remove("forecast.html")) << "nothing to remove is no failure";
  ASSERT_TRUE(files.write("forecast.html", "first"));
  ASSERT_TRUE(files.write("forecast.html", "second"));
  EXPECT_TRUE(files.exists("forecast.html"));
  EXPECT_EQ(read_whole_file((folder / "forecast.html").string()).bytes, "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
  EXPECT_TRUE(files.remove("forecast.html"));
  EXPECT_FALSE(files.exists("forecast.html"));
  // A folder in the way: a file where the folder should be.
  ASSERT_TRUE(files.write("plain", "x"));
  EXPECT_FALSE(files.write("plain/forecast.html", "x"));
  fs::current_path(before);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace cirrodex
