// cirrodex-service --once for every report address, over a stand-in for the
// NWS text files and API on 127.0.0.1 (report_server.py over samples whose
// times are a few minutes ago), and with the NWS unreachable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/curl_http.h"
#include "platform/text.h"
#include "support/local_server.h"
#include "support/report_samples.h"
#include "support/service_child.h"

namespace cirrodex::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class ServiceOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("service-once-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    write_nws_upstream(root_ / "www", floor<seconds>(system_clock::now()) - minutes(3), hours(-5));
    ASSERT_TRUE(upstream_.start({(root_ / "www").string()})) << upstream_.why();
    const std::string here = "http://127.0.0.1:" + std::to_string(upstream_.port());
    config("online", "nws_text_products = " + here + "\nnws_api = " + here + "\n");
    // Nothing listens on port 9 of this machine.
    config("offline", "nws_text_products = http://127.0.0.1:9\nnws_api = http://127.0.0.1:9\n");
  }
  void TearDown() override {
    upstream_.stop();
    fs::remove_all(root_);
  }
  void config(const std::string& name, const std::string& services) {
    fs::create_directories(root_ / name / "cirrodex");
    std::ofstream(root_ / name / "cirrodex" / "services.conf") << services;
  }
  OnceResult once(const std::string& config_name, const std::string& path) {
    return service_once(CIRRODEX_SERVICE_BINARY, (root_ / config_name).string(), path);
  }

  fs::path root_;
  LocalServer upstream_{CIRRODEX_REPORT_SERVER};
};

TEST_F(ServiceOnceTest, EveryReportAddress) {
  struct Case {
    const char* path;
    int exit_code;
    const char* holds;
  };
  const Case cases[] = {
      {"/iwin/AL/zone.html", 0, "\r\nALZ023-024-"},
      {"/iwin/AL/shortterm.html", 0, "A LINE OF STRONG THUNDERSTORMS"},
      {"/iwin/AL/allwarnings.html", 0, "\r\nTORNADO WARNING\r\n"},
      {"/iwin/AL/special.html", 0, "\r\nSPECIAL WEATHER STATEMENT\r\n"},
      {"/iwin/AL/public.html", 0, "...SEVERE WEATHER AWARENESS WEEK..."},
      {"/iwin/AL/hydro.html", 0, "Hydrological Products are not currently available."},
      {"/iwin/al/climate.html", 0, "Climate Reports are not currently available."},
      {"/iwin/GA/allwarnings.html", 0, "Warnings are not currently available."},
      {"/iwin/GA/special.html", 0, "Special Weather Statements are not currently available."},
      {"/statab/ranks/pg20.txt", 0, "is no longer published."},
      {"/statab/ranks/pg18.txt", 0, "is no longer published."},
      {"/cdrom/lookup/906003812=/CMD=RET/DB=C90STF3B/F0=ZIP/FMT=HTML/LEV=ZIP/SEL=35401/T=P1", 0,
       "is no longer published."},
      {"/cdrom/lookup/906005492=/CMD=RET/DB=C90STF3C1/LEV=STATE/SEL=36,New%20York/T=P1", 0, "https://data.census.gov"},
      {"/weather/cpcurr/al-crop-weather", 0, "https://www.nass.usda.gov/"},
      {"/iwin/ZZ/zone.html", 1, "HTTP/1.1 404 Not Found\n"},
      // Texas has no alert document upstream.
      {"/iwin/TX/allwarnings.html", 1, "HTTP/1.1 502 Bad Gateway\n"},
  };
  for (const Case& c : cases) {
    const OnceResult r = once("online", c.path);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.path << "\n" << r.out;
    EXPECT_NE(r.out.find(c.holds), std::string::npos) << c.path << "\n" << r.out;
  }
  EXPECT_EQ(once("online", "/iwin/AL/allwarnings.html").out.find("SEVERE THUNDERSTORM WARNING"), std::string::npos)
      << "the expired warning";
  // Every request upstream names the program.
  CurlHttpTransfer reader(nullptr);
  struct Body final : HttpEvents {
    std::string text;
    void on_transfer(std::int64_t, std::string_view piece) override { text.append(piece); }
  } seen;
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(upstream_.port()) + "/_requests";
  reader.get(request, seen);
  const auto lines = text::lines(seen.text);
  EXPECT_GT(lines.size(), 100U);
  for (const std::string_view line : lines) EXPECT_NE(line.find("\tCirrodex/"), std::string_view::npos) << line;
}

TEST_F(ServiceOnceTest, OfflineTheFailuresAreHonest) {
  for (const char* path : {"/iwin/AL/zone.html", "/iwin/AL/allwarnings.html", "/iwin/AL/public.html"}) {
    const OnceResult r = once("offline", path);
    EXPECT_EQ(r.exit_code, 1) << path;
    EXPECT_TRUE(r.out.starts_with("HTTP/1.1 502 Bad Gateway\n")) << path << "\n" << r.out;
    EXPECT_NE(r.out.find("127.0.0.1:9"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace cirrodex::testing
