// The image window's logic and the catalogue's opener on fakes: do_image's
// status texts, pauses and flags for a picture, an error page, a web page
// under an image name, a transfer without its end and a hidden fetch; the
// second component's texts; closing, maximize on open, the speeds and
// saving; then menu entries, web links, the HTML forecast page commands,
// tree nodes and the Earth view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "images/catalogue_opener.h"
#include "images/image_window.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/files.h"
#include "resources/builtin.h"
#include "tests/support/fake_image_view.h"

namespace cirrodex {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return read_whole_file(std::string(CIRRODEX_TEST_DATA) + "/images/" + name).bytes.value_or("");
}

struct Rig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::MemorySettingsStore store;
  Settings settings{store, host, KeyCheck::Strict};
  fakes::FakeDataFiles files{log};
  fakes::FakeHttpTransfer ick{log, "ickHTTP2", &files};
  fakes::FakeHttpTransfer nm{log, "NMHTTP2"};
  fakes::FakeShell shell{log};
  std::string received;
  std::string automatic;
  int timeout = 240000;
  ImageWindowLogic window{{settings, host, files, ick, nm}, {received, automatic, timeout}};
  testing::FakeImageView view{log};
  Services services{*builtin_resource("SERVICES", "CONF")};
  CatalogueOpener opener{{services, host, shell, window}};
  std::vector<std::pair<std::string, std::string>> main_gets;  // path B: address, Referer
  std::vector<std::string> sounds;

  Rig() {
    window.set_view(&view);
    window.play_sound = [this](std::string_view name) { sounds.emplace_back(name); };
    opener.main_get = [this](const std::string& url, std::string_view referer) {
      main_gets.emplace_back(url, std::string(referer));
      log.add("main get: " + url);
      if (url.find("broken") != std::string::npos) throw TransferError(7, "Couldn't connect to server");
      return main_page;
    };
  }
  void fetch(const std::string& url, const std::string& title, const std::string& local) {
    window.request = {url, title, local};
    window.do_image();
  }
  std::vector<std::string> calls(const std::string& prefix = "") const {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
      if (e.rfind(prefix, 0) == 0 && e != "pause: 10") out.push_back(e);
    return out;
  }
  bool logged(const std::string& entry) const {
    return std::find(log.entries.begin(), log.entries.end(), entry) != log.entries.end();
  }
  std::string main_page;
};

TEST(DoImage, APictureIsFetchedLoadedAndShown) {
  Rig r;
  r.ick.script_body("http://img.test/rad.gif", fixture("animated.gif"));
  r.fetch("http://img.test/rad.gif", "US Radar Image - Purdue", "rad.gif");
  const std::string size = std::to_string(fixture("animated.gif").size());
  EXPECT_THAT(
      r.calls(),
      ElementsAre("ickHTTP2 get: http://img.test/rad.gif", "status: Starting download...",
                  "status: Looking up IP address...", "status: Connecting...", "status: Waiting for server response...",
                  "status: Received response...", "status: " + size + " of " + size + " bytes transferred...",
                  "status: Download complete...", "status: Image retrieved...",
                  "status: Preparing image for display...", "view: reset", "view: caption US Radar Image - Purdue",
                  "view: image 4x4 GIF", "view: show", "status: Thank you for using Cirrodex..."));
  EXPECT_EQ(r.log.with_prefix("pause: 10").size(), 4u) << "each phase text stays 10 ms";
  EXPECT_EQ(r.ick.requests().at(0).local_file, "rad.gif");
  EXPECT_EQ(r.ick.requests().at(0).timeout_ms, 240000);
  EXPECT_EQ(r.ick.requests().at(0).user_agent, "Cirrodex ickHTTP Control");
  EXPECT_EQ(r.window.upper_file_name(), "RAD.GIF");
  EXPECT_EQ(r.window.content_length(), size);
  EXPECT_EQ(r.received, "") << "cleared again at the end";
  ASSERT_NE(r.view.image(), nullptr);
  EXPECT_TRUE(r.view.image()->animated());
}

TEST(DoImage, WithoutAnAnnouncedSizeTheBytesAreCountedAlone) {
  Rig r;
  fakes::FakeHttpTransfer::Reply reply;
  reply.pieces = {fixture("still.gif")};
  r.ick.script("http://img.test/s.gif", reply);
  r.fetch("http://img.test/s.gif", "t", "s.gif");
  EXPECT_TRUE(r.logged("status: " + std::to_string(fixture("still.gif").size()) + " bytes transferred..."));
}

TEST(DoImage, AnErrorPageIsAFailedGetAndTheWindowStaysAsItWas) {
  Rig r;
  r.ick.script_error("http://img.test/gone.gif", 404, "404 Not Found");
  r.fetch("http://img.test/gone.gif", "t", "gone.gif");
  EXPECT_THAT(r.calls("status: "),
              ElementsAre("status: Starting download...", "status: Looking up IP address...", "status: Connecting...",
                          "status: Waiting for server response...", "status: Received response...",
                          "status: Error:404 Not Found", "status: Error getting image...", "status: Get cancelled..."));
  EXPECT_THAT(r.calls("pause: "), ElementsAre("pause: 3000", "pause: 2500"));
  EXPECT_EQ(r.log.with_prefix("beep").size(), 2u);
  EXPECT_TRUE(r.log.with_prefix("view: ").empty());
}

TEST(DoImage, AWebPageSavedUnderAnImageNameIsNotLoaded) {
  Rig r;
  r.ick.script_body("http://img.test/rad.gif", "<html><body>Service Unavailable</body></html>\n");
  r.fetch("http://img.test/rad.gif", "t", "rad.gif");
  const std::vector<std::string> end(r.log.entries.end() - 6, r.log.entries.end());
  EXPECT_THAT(end, ElementsAre("status: Image retrieved...", "status: Preparing image for display...", "view: reset",
                               "beep", "status: Error in loading image...", "pause: 3000"));
  EXPECT_FALSE(r.view.visible);
  EXPECT_EQ(r.view.image(), nullptr);
  EXPECT_EQ(r.received, "");
}

TEST(DoImage, AHugePictureIsRefusedWithAMessage) {
  Rig r;
  r.ick.script_body("http://img.test/huge.gif", fixture("huge.gif"));
  r.fetch("http://img.test/huge.gif", "t", "huge.gif");
  EXPECT_TRUE(r.logged("message: The picture is too large to show (20000 x 20000 pixels)."));
  EXPECT_TRUE(r.logged("status: Error in loading image..."));
  EXPECT_FALSE(r.view.visible);
}

TEST(DoImage, ATransferWithoutItsEndIsNotLoaded) {
  Rig r;
  fakes::FakeHttpTransfer::Reply reply;
  reply.pieces = {fixture("still.gif")};
  reply.end = false;
  r.ick.script("http://img.test/s.gif", reply);
  r.fetch("http://img.test/s.gif", "t", "s.gif");
  const std::vector<std::string> end(r.log.entries.end() - 3, r.log.entries.end());
  EXPECT_THAT(end,
              ElementsAre("status: Image retrieved...", "status: Error retrieving image...(#E-mdi)", "pause: 2500"));
}

TEST(DoImage, AHiddenFetchLoadsWithoutShowingAndLeavesTheFlag) {
  Rig r;
  r.ick.script_body("http://img.test/w.jpg", fixture("baseline.jpg"));
  r.window.hidden_fetch = true;
  r.fetch("http://img.test/w.jpg", "t", "wptemp.jpg");
  EXPECT_EQ(r.received, "Y");
  EXPECT_FALSE(r.view.visible);
  ASSERT_NE(r.view.image(), nullptr);
  EXPECT_EQ(r.view.image()->format, ImageFormat::Jpeg);
}

TEST(DoImage, AProgressiveJpegIsPaintedPassByPass) {
  Rig r;
  r.ick.script_body("http://img.test/p.jpg", fixture("progressive.jpg"));
  r.fetch("http://img.test/p.jpg", "t", "p.jpg");
  EXPECT_GE(r.view.passes, 3);
  EXPECT_TRUE(r.view.visible);
}

TEST(DoImage, TheProxyOfTheMainWindowIsUsedOnlyWithProxyUse) {
  Rig r;
  r.window.proxy_in_use = [] {
    ProxySettings p;
    p.mode = ProxySettings::Mode::Manual;
    p.host = "proxy.test:3128";
    return p;
  };
  r.ick.script_body("http://img.test/s.gif", fixture("still.gif"));
  r.fetch("http://img.test/s.gif", "t", "s.gif");
  EXPECT_EQ(r.ick.requests().back().proxy.mode, ProxySettings::Mode::System);
  r.settings.set("ProxyUse", "y");
  r.fetch("http://img.test/s.gif", "t", "s.gif");
  EXPECT_EQ(r.ick.requests().back().proxy.host, "proxy.test:3128");
}

TEST(TaggedRequest, TheSecondComponentsTextsAndAFailureThatIsIgnored) {
  Rig r;
  r.nm.script_body("http://page.test/", "<html>hello</html>");
  r.window.tagged_request("http://page.test/", "Cirrodex_by_Velmoraworks_link");
  EXPECT_EQ(r.nm.requests().at(0).referer, "Cirrodex_by_Velmoraworks_link");
  EXPECT_THAT(r.calls("status: "),
              ElementsAre("status: Sending request...", "status: Host resolved...", "status: Connected...",
                          "status: Packet sent...", "status: Status = 200 OK", "status: 18 of 18 bytes retrieved...",
                          "status: Get Succeeded", "status: Disconnected..."));
  EXPECT_EQ(r.received, "Y");

  r.log.clear();
  r.nm.script_error("http://page.test/missing", 404, "404 Not Found");
  EXPECT_NO_THROW(r.window.tagged_request("http://page.test/missing", "tag"));
  const auto statuses = r.calls("status: ");
  EXPECT_THAT(std::vector<std::string>(statuses.end() - 4, statuses.end()),
              ElementsAre("status: Status = 404 Not Found", "status: HTTP Reply # 404", "status: Get Failed",
                          "status: Disconnected..."));
  EXPECT_TRUE(r.logged("pause: 1000"));
  EXPECT_TRUE(r.logged("pause: 1500"));

  r.log.clear();
  r.nm.script_error("http://nowhere.test/", kErrorHostNotFound, "Couldn't resolve host name");
  r.window.tagged_request("http://nowhere.test/", "tag");
  EXPECT_TRUE(r.logged("status: Invalid host..."));
}

TEST(ImageWindow, ClosingDeletesThePictureAndGivesTheWindowBack) {
  Rig r;
  r.ick.script_body("http://img.test/pcugif.gif", fixture("still.gif"));
  r.window.use_white_sheet();
  r.fetch("http://img.test/pcugif.gif", "t", "pcugif.gif");
  EXPECT_TRUE(r.view.white);
  ASSERT_TRUE(r.files.exists("pcugif.gif"));
  r.log.clear();
  r.window.close_window();
  EXPECT_THAT(r.log.entries, ElementsAre("view: hide", "view: white sheet off", "view: main window restored",
                                         "remove: pcugif.gif", "view: clear"));
  EXPECT_FALSE(r.files.exists("pcugif.gif"));
  EXPECT_EQ(r.window.request.local_file, "");
  EXPECT_EQ(r.window.upper_file_name(), "");
  EXPECT_THAT(r.sounds, ElementsAre("sOkay"));
}

TEST(ImageWindow, DuringAnAutomaticOperationClosingKeepsTheNames) {
  Rig r;
  r.window.request.local_file = "wptemp.gif";
  r.automatic = "y";
  r.window.close_window();
  EXPECT_EQ(r.window.request.local_file, "wptemp.gif");
}

TEST(ImageWindow, MaximizeOnOpenIsReadWhenShownAndWrittenWhenChosen) {
  const struct {
    const char* value;
    bool maximized;
  } cases[] = {{"y", true}, {"", false}, {"n", false}, {"Y", false}};
  for (const auto& c : cases) {
    Rig r;
    r.settings.set("MaxOpenImage", c.value);
    r.window.on_show();
    const std::string yes = c.maximized ? "yes" : "no";
    EXPECT_THAT(r.log.entries, ElementsAre("view: check maximize " + yes, "view: maximized " + yes)) << c.value;
  }
  Rig r;
  r.window.choose_maximize_on_open(true);
  EXPECT_EQ(r.store.read("Settings", "MaxOpenImage"), "y");
  r.window.choose_maximize_on_open(false);
  EXPECT_EQ(r.store.read("Settings", "MaxOpenImage"), "");
}

TEST(ImageWindow, TheSpeedChangesAnAnimationAndOnlyTheMarkOtherwise) {
  Rig r;
  r.ick.script_body("http://img.test/a.gif", fixture("animated.gif"));
  r.ick.script_body("http://img.test/b.jpg", fixture("baseline.jpg"));
  r.fetch("http://img.test/a.gif", "t", "a.gif");
  r.log.clear();
  r.window.choose_speed(800);
  EXPECT_THAT(r.log.entries, ElementsAre("view: check speed 800", "view: speed 800"));
  r.fetch("http://img.test/b.jpg", "t", "b.jpg");
  r.log.clear();
  r.window.choose_speed(50);
  EXPECT_THAT(r.log.entries, ElementsAre("view: check speed 50"));
}

class Saving : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("saving-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(Saving, APictureKeepsItsFormatUnlessTheNameSaysGif) {
  Rig r;
  r.ick.script_body("http://img.test/photo.jpg", fixture("baseline.jpg"));
  r.fetch("http://img.test/photo.jpg", "t", "photo.jpg");

  r.log.clear();
  r.window.save_as(path("photo.bmp"));
  EXPECT_EQ(read_whole_file(path("photo.bmp")).bytes, fixture("baseline.jpg")) << "JPEG data under a .bmp name";
  EXPECT_THAT(r.log.with_prefix("message: "), ElementsAre("message: photo.bmp saved..."));

  r.window.save_as(path("PHOTO.GIF"));
  EXPECT_EQ(read_whole_file(path("PHOTO.GIF")).bytes, fixture("baseline.jpg")) << "only a lower-case .gif encodes";

  r.log.clear();
  r.window.save_as(path("photo.gif"));
  const auto gif = read_whole_file(path("photo.gif")).bytes;
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->substr(0, 6), "GIF89a");
  EXPECT_THAT(r.log.entries,
              ElementsAre("view: busy on", "view: image 16x8 GIF", "view: busy off", "message: photo.gif saved..."))
      << "the window shows the GIF it wrote, and says so once";

  r.window.save_as(path("again.bmp"));
  EXPECT_EQ(read_whole_file(path("again.bmp")).bytes, gif) << "the picture is a GIF now";
}

TEST_F(Saving, AFailureBeepsAndSaysSo) {
  Rig r;
  r.window.save_as(path("nothing.bmp"));
  EXPECT_THAT(r.log.entries, ElementsAre("beep", "message: Error saving image file..."));
  r.ick.script_body("http://img.test/s.gif", fixture("still.gif"));
  r.fetch("http://img.test/s.gif", "t", "s.gif");
  r.log.clear();
  r.window.save_as(path("no/such/folder/s.bmp"));
  EXPECT_THAT(r.log.entries, ElementsAre("beep", "message: Error saving image file..."));
}

TEST(ImageWindow, OnlyAWeatherBankTitleAfterItsFirstCharacterIsCaptured) {
  EXPECT_TRUE(ImageWindowLogic::needs_window_capture("Alabama Radar - Courtesy of WeatherBank, Inc."));
  EXPECT_TRUE(ImageWindowLogic::needs_window_capture("Cirrodex - USA 4-day Jet Stream forecast - WeatherBank."));
  EXPECT_FALSE(ImageWindowLogic::needs_window_capture("WeatherBank radar"));
  EXPECT_FALSE(ImageWindowLogic::needs_window_capture("weatherbank radar"));
}

TEST(ImageWindow, AbortingAbortsTheSecondComponentAndDeletesThePicture) {
  Rig r;
  r.files.put("rad.gif", "x");
  r.window.request.local_file = "rad.gif";
  r.nm.after_piece = [&](std::size_t) { r.window.abort_second_component(); };
  r.nm.script_body("http://page.test/", "abc", 3);
  r.window.tagged_request("http://page.test/", "tag");
  EXPECT_TRUE(r.logged("pause: 500"));
  EXPECT_TRUE(r.logged("status: Get Failed"));
  r.window.remove_image_file();
  EXPECT_FALSE(r.files.exists("rad.gif"));
}

TEST(ImageWindow, AfterTheProgramClosesATransferEndsQuietly) {
  Rig r;
  r.ick.after_piece = [&](std::size_t) { r.window.close_program(); };
  r.ick.script_body("http://img.test/s.gif", fixture("still.gif"), 2);
  r.fetch("http://img.test/s.gif", "t", "s.gif");
  EXPECT_FALSE(r.logged("status: Error getting image..."));
  EXPECT_FALSE(r.view.visible);
  r.log.clear();
  r.window.do_image();
  EXPECT_TRUE(r.log.entries.empty()) << "nothing starts after the exit";
}

// --- the catalogue ------------------------------------------------------------

TEST(OpenMenuEntry, AnImageOfTodayOpensItsCurrentAddress) {
  Rig r;
  r.ick.script_body("https://radar.weather.gov/ridge/standard/CONUS_loop.gif", fixture("animated.gif"));
  r.opener.open_menu_entry("Images > Mini-Radar (6 hr. loop)");
  ASSERT_EQ(r.ick.requests().size(), 1u);
  EXPECT_EQ(r.ick.requests()[0].local_file, "CONUS_loop.gif");
  EXPECT_EQ(r.view.caption, "US Radar (6-hour Animation) - IWIN");
  EXPECT_TRUE(r.view.visible);

  r.ick.script_body("https://www.cpc.ncep.noaa.gov/products/analysis_monitoring/regional_monitoring/palmer.gif",
                    fixture("still.gif"));
  r.opener.open_menu_entry("Reports > US Drought Severity Index");
  EXPECT_EQ(r.ick.requests().back().local_file, "palmer.gif");
  EXPECT_EQ(r.view.caption, "Cirrodex - US Drought Severity Index - NOAA");
}

TEST(OpenMenuEntry, AGonePictureSaysWhyAndFetchesNothing) {
  Rig r;
  r.opener.open_menu_entry("Forecasts > US Allergy Forecasts > US Mold Spores Forecast");
  EXPECT_TRUE(r.ick.requests().empty());
  EXPECT_THAT(r.log.entries,
              ElementsAre("message: Cirrodex - US Mold Spores forecast image\r\n\r\nSorry, this picture is no longer "
                          "published. The Weather Channel no longer publishes its maps as pictures at fixed "
                          "addresses."));
}

TEST(OpenMenuEntry, TheWhiteSheetComesBeforeTheFetchAndTheNoteAfterItEvenWhenItFailed) {
  Rig r;
  MenuEntry e;
  e.title = "Cirrodex - Current US Population";
  e.address = {"cpc", "/cgi-bin/pcugifd.pl?1"};
  e.local_file = "pcugif.gif";
  e.white_sheet = true;
  e.after_note = "Note: a note.";
  r.opener.open_image_entry(e);
  EXPECT_EQ(r.log.entries.front(), "view: white sheet on");
  EXPECT_EQ(r.log.entries[1], "ickHTTP2 get: https://www.cpc.ncep.noaa.gov/cgi-bin/pcugifd.pl?1");
  EXPECT_EQ(r.ick.requests()[0].local_file, "pcugif.gif");
  EXPECT_TRUE(r.logged("status: Get cancelled..."));
  EXPECT_EQ(r.log.entries.back(), "message: Note: a note.");
}

TEST(OpenMenuEntry, WebLinksOpenTheBrowserThenSendTheirTaggedRequest) {
  Rig r;
  r.opener.open_menu_entry("Reports > Ski Reports...");
  EXPECT_EQ(r.log.entries.at(0), "open: https://www.onthesnow.com/ski-reports");
  EXPECT_EQ(r.log.entries.at(1), "NMHTTP2 get: https://www.onthesnow.com/ski-reports");
  EXPECT_EQ(r.nm.requests().at(0).referer, "Cirrodex_by_Velmoraworks-ski_reports_link");

  r.opener.open_menu_entry("Reports > Lightning Network...");
  ASSERT_EQ(r.main_gets.size(), 1u);
  EXPECT_EQ(r.main_gets[0].second, "Cirrodex_by_Velmoraworks_link");
}

TEST(OpenMenuEntry, APathBFailureReachesTheCallerExceptForArkansasWhichBeeps) {
  Rig r;
  r.services.override_with("lightning_network = http://broken.test\nroad_arkansas = http://broken.test\n", "test");
  EXPECT_THROW(r.opener.open_menu_entry("Reports > Lightning Network..."), TransferError);
  r.log.clear();
  EXPECT_NO_THROW(r.opener.open_menu_entry("Reports > &Travel Info > &Road Conditions > Arkansas"));
  EXPECT_THAT(r.log.entries, ElementsAre("open: http://broken.test/", "main get: http://broken.test/", "beep"));
}

TEST(OpenTreeEntry, EachRuleDoesItsOneThing) {
  Rig r;
  EXPECT_FALSE(r.opener.open_tree_entry("Regional/State Radar", "", false)) << "the radar area dialog is the caller's";
  r.opener.open_tree_entry("Satellite Images", "", false);
  EXPECT_THAT(r.log.entries, ElementsAre("beep",
                                         "message: Error - url value is empty.  Please e-mail me with the "
                                         "selection you made so I can fix it."));
  r.log.clear();
  r.opener.open_tree_entry("Volcano Watch...", "https://www.ssec.wisc.edu/data/volcano.html", false);
  EXPECT_THAT(r.log.entries, ElementsAre("open: https://www.ssec.wisc.edu/data/volcano.html"));
  EXPECT_EQ(r.window.request.address, "") << "a page clears the current address";
  r.log.clear();
  r.opener.open_tree_entry("- details about the image above", "- details about US Infrared Enhanced Sat", false);
  ASSERT_EQ(r.log.entries.size(), 1u);
  EXPECT_EQ(r.log.entries[0].rfind("message: This is an infrared image enhanced", 0), 0u);
  r.log.clear();
  r.opener.open_tree_entry("- about the 300mb Wind Speeds", "about the 300mb Wind Speeds", false);
  EXPECT_EQ(r.log.entries.at(0).rfind("message: About box: 300 mb Wind Speeds\r\nThis is a contour plot", 0), 0u);
}

TEST(OpenTreeEntry, AnImageOpensUnderItsCaptionAtItsCurrentAddress) {
  Rig r;
  r.ick.script_body("https://radar.weather.gov/ridge/standard/CONUS-LARGE_0.gif", fixture("still.gif"));
  r.opener.open_tree_entry("U.S. Radar Plot - NOAA/NWS", "http://iwin.nws.noaa.gov/iwin/radar/now.gif", false);
  EXPECT_EQ(r.ick.requests().at(0).local_file, "CONUS-LARGE_0.gif");
  EXPECT_EQ(r.view.caption, "U.S. Radar Plot - NOAA/NWS");

  // A user's own entry follows the rules as it is.
  r.ick.script_body("http://cam.test/cams/now.jpg", fixture("baseline.jpg"));
  r.opener.open_tree_entry("My cam", "http://cam.test/cams/now.jpg", false);
  EXPECT_EQ(r.ick.requests().back().local_file, "now.jpg");
  r.log.clear();
  r.opener.open_tree_entry("My page", "http://cam.test/cams/Index.Html", false);
  EXPECT_THAT(r.log.entries, ElementsAre("open: http://cam.test/cams/Index.Html"));

  // In a wallpaper pick nothing is fetched.
  r.opener.open_tree_entry("My cam", "http://cam.test/cams/other.jpg", true);
  EXPECT_EQ(r.ick.requests().size(), 2u);
  EXPECT_EQ(r.window.request.address, "http://cam.test/cams/other.jpg");
  EXPECT_EQ(r.window.request.local_file, "other.jpg");
}

TEST(OpenTreeEntry, AGoneEntrySaysWhyInsteadOfABrokenPictureOrPage) {
  Rig r;
  r.opener.open_tree_entry("US Radar Image - Yahoo", "(gone)", false);
  EXPECT_THAT(r.log.entries, ElementsAre("message: US Radar Image - Yahoo\r\n\r\nSorry, this picture is no longer "
                                         "published. Yahoo Weather no longer publishes radar or satellite pictures."));
  r.log.clear();
  r.opener.open_tree_entry("Aerial Photographs...", "http://terraserver.microsoft.com/", false);
  EXPECT_THAT(r.log.entries, ElementsAre("message: Aerial Photographs...\r\n\r\nSorry, this page is no longer "
                                         "published. Microsoft's TerraServer aerial photographs closed in 2012."));
  EXPECT_TRUE(r.ick.requests().empty());
}

TEST(EarthView, ThePageGivesTheTitleAndThePicture) {
  Rig r;
  std::string page = "<html><b>View from Moon: now</h2>";
  page.resize(5999, ' ');
  page += "<p><img src=\"/earthview/cache/moon42.jpg\">";
  r.main_page = page;
  r.ick.script_body("https://www.fourmilab.ch/earthview/cache/moon42.jpg", fixture("baseline.jpg"));
  r.opener.open_tree_entry("View the Earth from the Moon (now)", "Earth from the Moon (now)", false);
  EXPECT_EQ(r.main_gets.at(0).first, "https://www.fourmilab.ch/cgi-bin/uncgi/Earth/action?opt=-m");
  EXPECT_EQ(r.ick.requests().at(0).local_file, "temp.jpg");
  EXPECT_EQ(r.view.caption, "Cirrodex - View from Moon: now - Earth and Moon Viewer by John Walker, www.fourmilab.ch");
  EXPECT_EQ(r.log.entries.back(), "status: Thank you for using Cirrodex...");

  r.log.clear();
  r.main_page = "<html>no picture today</html>";
  r.opener.earth_view();
  EXPECT_THAT(r.calls(), ElementsAre("main get: https://www.fourmilab.ch/cgi-bin/uncgi/Earth/action?opt=-m", "beep",
                                     "status: Error retrieving html data.  Please try again later.",
                                     "status: Thank you for using Cirrodex..."));
}

// Every fixed node and every menu entry does exactly one thing: its picture
// is fetched from a host of the services file and shows under its title, its
// page opens in the browser, or a message says why (an explanatory text, an
// empty address, a picture or page that has gone). Nothing is left that
// would fetch a dead address into a broken picture.
enum class Outcome { Picture, Page, Message, RadarDialog, EarthView };

std::string picture_for(const std::string& local_file) {
  switch (format_for_name(local_file)) {
    case ImageFormat::Gif:
      return fixture("still.gif");
    case ImageFormat::Jpeg:
      return fixture("baseline.jpg");
    case ImageFormat::Png:
      return fixture("alpha.png");
    default:
      return fixture("small.bmp");
  }
}

bool has_web_scheme(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("ftp://", 0) == 0;
}

// Opens once to learn what is fetched, then again with a picture there.
Outcome open_and_judge(const std::string& what, const std::string& title, const std::function<bool(Rig&)>& open) {
  Rig probe;
  if (!open(probe)) return Outcome::RadarDialog;
  if (!probe.main_gets.empty() && probe.main_gets[0].first.find("/Earth/action") != std::string::npos)
    return Outcome::EarthView;
  const auto opened = probe.log.with_prefix("open: ");
  const auto messages = probe.log.with_prefix("message: ");
  if (probe.ick.requests().empty()) {
    EXPECT_EQ(opened.size() + messages.size(), 1u) << what << ": one page or one message";
    if (!opened.empty()) {
      EXPECT_TRUE(has_web_scheme(opened[0].substr(6))) << what << ": " << opened[0];
      return Outcome::Page;
    }
    return Outcome::Message;
  }
  EXPECT_TRUE(opened.empty()) << what;
  const HttpRequest asked = probe.ick.requests()[0];
  EXPECT_TRUE(has_web_scheme(asked.url)) << what << ": " << asked.url;
  EXPECT_EQ(asked.url.find("(gone)"), std::string::npos) << what;
  EXPECT_NE(format_for_name(asked.local_file), ImageFormat::Unknown) << what << ": " << asked.local_file;

  Rig r;
  r.ick.script_body(asked.url, picture_for(asked.local_file));
  open(r);
  EXPECT_TRUE(r.view.visible) << what;
  EXPECT_NE(r.view.image(), nullptr) << what;
  EXPECT_EQ(r.view.caption, title) << what;
  EXPECT_TRUE(r.logged("status: Thank you for using Cirrodex...")) << what;
  EXPECT_FALSE(r.logged("status: Error in loading image...")) << what;
  return Outcome::Picture;
}

TEST(Catalogue, EveryEntryOpensItsPictureOrPageOrSaysWhy) {
  const Services services{*builtin_resource("SERVICES", "CONF")};
  std::map<Outcome, int> tree, menus;
  for (const CatalogueNode& node : catalogue_tree()) {
    // "None" is the wallpaper pick's choice that turns the automatic
    // wallpaper off; Okay on it elsewhere asks for "None" like any address
    // and the transfer's error says so.
    if (node.caption == "None") continue;
    const std::string address = address_text(services, node.address);
    const Outcome o = open_and_judge(node.caption, node.caption,
                                     [&](Rig& r) { return r.opener.open_tree_entry(node.caption, address, false); });
    ++tree[o];
    if (node.today.kind == Today::Kind::Gone) {
      EXPECT_EQ(o, Outcome::Message) << node.caption << " has gone and says so";
    }
  }
  for (const MenuEntry& e : menu_entries()) {
    const Outcome o = open_and_judge(e.key, e.title, [&](Rig& r) { return r.opener.open_menu_entry(e.key), true; });
    ++menus[o];
    if (e.kind == MenuEntryKind::Image && e.today.kind != Today::Kind::Gone) {
      EXPECT_EQ(o, Outcome::Picture) << e.key;
    }
    if (e.kind != MenuEntryKind::Image && e.today.kind != Today::Kind::Gone) {
      EXPECT_EQ(o, Outcome::Page) << e.key;
    }
  }
  EXPECT_EQ(tree[Outcome::RadarDialog], 1);
  EXPECT_EQ(tree[Outcome::EarthView], 1);
  EXPECT_GT(tree[Outcome::Picture], 0);
  EXPECT_GT(tree[Outcome::Page], 0);
  EXPECT_GT(menus[Outcome::Picture], 0);
  EXPECT_GT(menus[Outcome::Page], 0);
  std::printf("tree: %d pictures, %d pages, %d messages; menus: %d pictures, %d pages, %d messages\n",
              tree[Outcome::Picture], tree[Outcome::Page], tree[Outcome::Message], menus[Outcome::Picture],
              menus[Outcome::Page], menus[Outcome::Message]);
}

}  // namespace
}  // namespace cirrodex
