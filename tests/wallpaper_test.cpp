// The desktop wallpaper's logic on fakes: the choice of image with its
// alternation and stop rules, the download's local names, the styles, the
// bitmap made from each kind of picture (a GIF's first frame, JPEG, BMP,
// PNG), a bitmap left from an earlier run, every status text and pause of
// success and failure, and the wallpaper timer's tick with its dial-up and
// hang-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/core/wallpaper.h"
#include "images/gif_animation.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_date_format.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_wallpaper.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/files.h"
#include "tests/support/fake_image_view.h"

namespace cirrodex {
namespace {

using ::testing::ElementsAre;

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
  fakes::FakeWallpaper desktop{log};
  fakes::FakeClock clock;
  fakes::FakeDateFormat dates;
  std::string received, automatic;
  int timeout = 240000;
  ImageWindowLogic image{{settings, host, files, ick, nm}, {received, automatic, timeout}};
  testing::FakeImageView view{log};
  bool dial_stops = false, hang_up_fails = false, busy = false, closed = false;
  WallpaperLogic wallpaper{{settings, host, files, desktop, clock, dates, image, received}, hooks()};

  Rig() {
    image.set_view(&view);
    clock.set(fakes::local_time(2026, 12, 13, 14, 30, 5));
    settings.set("YesWallpaper", "y");
  }
  WallpaperHooks hooks() {
    WallpaperHooks h;
    h.dial_if_needed = [this] {
      log.add("dial if needed");
      return dial_stops;
    };
    h.abort_all_transfers = [this] { log.add("abort all transfers"); };
    h.request_hang_up = [this] {
      log.add("hang up");
      if (hang_up_fails) throw std::runtime_error("no line");
    };
    h.image_busy = [this] { return busy; };
    h.closed = [this] { return closed; };
    return h;
  }
  // Two images (the second may be missing) with their pictures on the fake server.
  void images(const std::string& first, const std::string& second = "") {
    settings.set("AutoWallpaper", first);
    if (!second.empty()) settings.set("AutoWallpaper2", second);
  }
  // The calls from the first entry equal to from on, without the view's.
  std::vector<std::string> calls_from(const std::string& from) const {
    std::vector<std::string> out;
    const auto at = std::find(log.entries.begin(), log.entries.end(), from);
    for (auto it = at; it != log.entries.end(); ++it)
      if (it->rfind("view: ", 0) != 0) out.push_back(*it);
    return out;
  }
  std::vector<std::string> fetched() const {
    std::vector<std::string> out;
    for (const HttpRequest& r : ick.requests()) out.push_back(r.url + " -> " + r.local_file);
    return out;
  }
  bool logged_status(const std::string& text) const {
    return std::find(log.entries.begin(), log.entries.end(), "status: " + text) != log.entries.end();
  }
  // The picture the desktop was given.
  Picture desktop_picture() const {
    const std::string name = desktop.current.substr(desktop.current.rfind('/') + 1);
    const PictureResult r = decode_bmp(files.content(name));
    return r.picture.value_or(Picture{});
  }
};

// --- The choice of image ---

TEST(WallpaperChoice, TwoImagesAlternateAndOtherTextIsTheAddress) {
  struct Case {
    const char *auto1, *auto2, *last;
    std::optional<std::string> address, written;
  };
  const std::string a = "http://a.test/1.jpg", b = "http://b.test/2.gif";
  const Case cases[] = {
      {a.c_str(), b.c_str(), "n/a", a, "1"},
      {a.c_str(), b.c_str(), "1", b, "2"},
      {a.c_str(), b.c_str(), "2", a, "1"},
      {a.c_str(), b.c_str(), "NONE", a, "1"},
      // Not "NONE" in capitals: taken as the address, as any other text.
      {a.c_str(), b.c_str(), "None", "None", std::nullopt},
      {a.c_str(), b.c_str(), "http://c.test/3.jpg", "http://c.test/3.jpg", std::nullopt},
      // One image: LastWallpaper is neither read nor written.
      {a.c_str(), "n/a", "1", a, std::nullopt},
      {"n/a", "n/a", "n/a", std::nullopt, std::nullopt},
      // The second without the first: nothing to fetch, the turn still passes.
      {"n/a", b.c_str(), "n/a", std::nullopt, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.auto1) + " | " + c.auto2 + " | " + c.last);
    const WallpaperChoice choice = choose_wallpaper(c.auto1, c.auto2, c.last);
    EXPECT_EQ(choice.address, c.address);
    EXPECT_EQ(choice.last, c.written);
  }
}

TEST(AutomaticWallpaper, TicksTakeTheTwoImagesInTurnAndNoneSkipsEveryOtherOne) {
  struct Case {
    const char* second;
    std::vector<std::string> fetched;  // over three ticks
    std::vector<std::string> last;     // LastWallpaper after each
  };
  const Case cases[] = {
      {"http://b.test/two.gif",
       {"http://a.test/one.jpg -> wptemp.jpg", "http://b.test/two.gif -> wptemp.gif",
        "http://a.test/one.jpg -> wptemp.jpg"},
       {"1", "2", "1"}},
      {"None", {"http://a.test/one.jpg -> wptemp.jpg", "http://a.test/one.jpg -> wptemp.jpg"}, {"1", "2", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    Rig r;
    r.images("http://a.test/one.jpg", c.second);
    r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
    r.ick.script_body("http://b.test/two.gif", fixture("still.gif"));
    std::vector<std::string> last;
    for (int tick = 0; tick < 3; ++tick) {
      r.wallpaper.automatic_wallpaper();
      last.push_back(r.settings.get("LastWallpaper"));
    }
    EXPECT_EQ(r.fetched(), c.fetched);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(r.log.with_prefix("wallpaper: ").size(), c.fetched.size());
  }
}

TEST(AutomaticWallpaper, StopsWhenSwitchedOffOrWithoutAnImage) {
  struct Case {
    const char *yes, *auto1;
  };
  for (const Case& c : {Case{"", "http://a.test/one.jpg"}, Case{"n", "http://a.test/one.jpg"}, Case{"y", "None"},
                        Case{"y", "NONE"}, Case{"y", nullptr}}) {
    SCOPED_TRACE(std::string(c.yes) + " " + (c.auto1 ? c.auto1 : "(missing)"));
    Rig r;
    r.settings.set("YesWallpaper", c.yes);
    if (c.auto1 != nullptr) r.images(c.auto1);
    r.wallpaper.automatic_wallpaper();
    EXPECT_TRUE(r.ick.requests().empty());
    EXPECT_TRUE(r.log.with_prefix("status: ").empty());
  }
}

// --- Names and styles ---

TEST(WallpaperLocalName, TheExtensionInTheAddressPicksTheName) {
  struct Case {
    const char *address, *name;
  };
  const Case cases[] = {
      {"http://h/radar.gif", "wptemp.gif"},   {"http://h/RADAR.GIF", "wptemp.gif"},
      {"http://h/sat.jpg", "wptemp.jpg"},     {"http://h/SAT.JPG", "wptemp.jpg"},
      {"http://h/map.bmp", "wptemp.bmp"},     {"http://h/MAP.BMP", "wptemp.bmp"},
      {"http://h/a.gif?x.jpg", "wptemp.gif"},  // GIF is looked for first
      {"http://h/cam.jpeg", "previous.png"},  {"http://h/radar.png", "previous.png"},
      {"http://h/radar.Gif", "previous.png"},  // only the two spellings count
  };
  for (const Case& c : cases) EXPECT_EQ(wallpaper_local_name(c.address, "previous.png"), c.name) << c.address;
}

TEST(WallpaperPlacement, FromWallpaperloc) {
  struct Case {
    const char* loc;
    WallpaperStyle style;
    int x, y;
  };
  const Case cases[] = {
      {"0", WallpaperStyle::Tile, 0, 0},
      {"1", WallpaperStyle::Centre, 0, 0},
      {"2", WallpaperStyle::SizeToFit, 0, 0},
      {"120,40", WallpaperStyle::Position, 120, 40},
      {" 7 , 8", WallpaperStyle::Position, 7, 8},
      {"3", WallpaperStyle::Centre, 0, 0},
      {"n/a", WallpaperStyle::Centre, 0, 0},
      {"", WallpaperStyle::Centre, 0, 0},
      {"x,40", WallpaperStyle::Centre, 0, 0},
      {"120,", WallpaperStyle::Centre, 0, 0},
      {"99999999999,1", WallpaperStyle::Centre, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loc);
    const WallpaperPlacement p = wallpaper_placement(c.loc);
    EXPECT_EQ(p.style, c.style);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

TEST(AutomaticWallpaper, TheDesktopGetsTheStyleOfWallpaperloc) {
  struct Case {
    const char* loc;
    std::string call;
  };
  for (const Case& c : {Case{"120,40", "position 120 40"}, Case{"3", "centre 0 0"}, Case{"0", "tile 0 0"},
                        Case{"2", "size to fit 0 0"}}) {
    Rig r;
    r.images("http://a.test/one.jpg");
    r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
    r.settings.set("Wallpaperloc", c.loc);
    r.wallpaper.automatic_wallpaper();
    EXPECT_THAT(r.log.with_prefix("wallpaper: "), ElementsAre("wallpaper: /data/cirrodex-desktop-1.bmp " + c.call))
        << c.loc;
  }
}

// --- Success and failure ---

TEST(AutomaticWallpaper, ASuccessfulRunSaysEachStepAndCleansUp) {
  Rig r;
  r.images("http://a.test/one.jpg");
  r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
  r.wallpaper.automatic_wallpaper();
  EXPECT_THAT(
      r.calls_from("status: Processing wallpaper image..."),
      ElementsAre(
          "status: Processing wallpaper image...",
          "write: cirrodex.bmp (" + std::to_string(r.files.content("cirrodex-desktop-1.bmp").size()) + " bytes)",
          "write: cirrodex-desktop-1.bmp (" + std::to_string(r.files.content("cirrodex-desktop-1.bmp").size()) +
              " bytes)",
          "remove: cirrodex.bmp", "wallpaper: /data/cirrodex-desktop-1.bmp centre 0 0", "status: Wallpaper set...",
          "pause: 500", "status: Wallpaper updated at 2:30:05 PM", "remove: wptemp.jpg"));
  // Fetched hidden: the window was never shown.
  EXPECT_FALSE(r.view.visible);
  EXPECT_FALSE(r.image.hidden_fetch);
  EXPECT_EQ(r.received, "");
  EXPECT_EQ(r.image.request.local_file, "");
  EXPECT_EQ(r.image.upper_file_name(), "");
  // The desktop has the JPEG's pixels.
  const Picture shown = r.desktop_picture();
  const ImageLoadResult jpeg = load_image(fixture("baseline.jpg"), ImageFormat::Jpeg);
  ASSERT_TRUE(jpeg.image);
  EXPECT_EQ(shown.width, jpeg.image->picture().width);
  EXPECT_EQ(shown.height, jpeg.image->picture().height);
  EXPECT_EQ(shown.pixels, jpeg.image->picture().pixels);
  EXPECT_FALSE(r.files.exists("cirrodex.bmp"));
}

TEST(AutomaticWallpaper, TheDesktopsCopyTakesTwoNamesInTurn) {
  Rig r;
  r.images("http://a.test/one.jpg");
  r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
  std::vector<std::string> set;
  for (int tick = 0; tick < 3; ++tick) {
    r.wallpaper.automatic_wallpaper();
    set.push_back(r.desktop.current);
    // Only the file the desktop shows is left.
    EXPECT_TRUE(r.files.exists(r.desktop.current.substr(6)));
    EXPECT_EQ(r.files.exists("cirrodex-desktop-1.bmp") + r.files.exists("cirrodex-desktop-2.bmp"), 1);
  }
  EXPECT_THAT(
      set, ElementsAre("/data/cirrodex-desktop-1.bmp", "/data/cirrodex-desktop-2.bmp", "/data/cirrodex-desktop-1.bmp"));
}

TEST(AutomaticWallpaper, ABitmapLeftFromAnEarlierRunIsUsedUnchanged) {
  Rig r;
  r.images("http://a.test/one.jpg");
  r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
  const std::string left = encode_bmp(Picture{2, 1, {0xFF112233u, 0xFF445566u}});
  r.files.put("cirrodex.bmp", left);
  r.wallpaper.automatic_wallpaper();
  EXPECT_EQ(r.files.content("cirrodex-desktop-1.bmp"), left);
  EXPECT_FALSE(r.files.exists("cirrodex.bmp"));
  EXPECT_TRUE(r.log.with_prefix("write: cirrodex.bmp").empty());
  EXPECT_TRUE(r.logged_status("Wallpaper updated at 2:30:05 PM"));
}

TEST(AutomaticWallpaper, FailuresSayWhatWentWrongAndKeepTheWallpaper) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> arrange;
    std::vector<std::string> tail;  // from "Processing wallpaper image..." on
  };
  const std::vector<Case> cases = {
      {"the image is not there",
       [](Rig& r) { r.images("http://a.test/gone.jpg"); },
       {"status: Processing wallpaper image...", "status: Error retrieving image for Wallpaper..."}},
      {"the desktop refuses it",
       [](Rig& r) {
         r.images("http://a.test/one.jpg");
         r.desktop.fail = true;
       },
       {"status: Processing wallpaper image...", "write: cirrodex.bmp", "write: cirrodex-desktop-1.bmp",
        "remove: cirrodex.bmp", "wallpaper refused: /data/cirrodex-desktop-1.bmp centre 0 0",
        "remove: cirrodex-desktop-1.bmp", "beep", "status: Error setting Wallpaper...", "pause: 2000",
        "remove: wptemp.jpg"}},
      {"the folder cannot be found",
       [](Rig& r) {
         r.images("http://a.test/one.jpg");
         r.files.folder.clear();
       },
       {"status: Processing wallpaper image...", "write: cirrodex.bmp", "beep",
        "status: Error - windows directory not found for Wallpaper logic.", "pause: 2500", "remove: wptemp.jpg"}},
      {"the bitmap cannot be written",
       [](Rig& r) {
         r.images("http://a.test/one.jpg");
         r.files.fail_writes = true;
       },
       {"status: Processing wallpaper image...", "write failed: cirrodex.bmp", "beep",
        "status: Error - cirrodex.bmp not found; msg#: xUnit1.", "remove: wptemp.jpg"}},
      // A ".png" address keeps the name the window had; one that says GIF
      // is decoded as a GIF by the wallpaper, after the window read it as PNG.
      {"the picture does not decode",
       [](Rig& r) {
         r.images("http://a.test/radar.png");
         r.image.request.local_file = "shot.gif.png";
       },
       {"status: Processing wallpaper image...", "status: Wallpaper image error...", "beep", "remove: shot.gif.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
    r.ick.script_body("http://a.test/radar.png", fixture("alpha.png"));
    c.arrange(r);
    r.wallpaper.automatic_wallpaper();
    std::vector<std::string> tail;
    for (const std::string& e : r.calls_from("status: Processing wallpaper image..."))
      tail.push_back(e.rfind("write: ", 0) == 0 ? e.substr(0, e.find(" (")) : e);
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(r.desktop.current, "");
    EXPECT_EQ(r.received, "");
    EXPECT_EQ(r.image.request.local_file, "");
  }
}

TEST(AutomaticWallpaper, AFailedSetKeepsThePictureTheDesktopShows) {
  Rig r;
  r.images("http://a.test/one.jpg");
  r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
  r.wallpaper.automatic_wallpaper();
  const std::string before = r.files.content("cirrodex-desktop-1.bmp");
  r.desktop.fail = true;
  r.wallpaper.automatic_wallpaper();
  EXPECT_EQ(r.desktop.current, "/data/cirrodex-desktop-1.bmp");
  EXPECT_EQ(r.files.content("cirrodex-desktop-1.bmp"), before);
  EXPECT_FALSE(r.files.exists("cirrodex-desktop-2.bmp"));
  EXPECT_EQ(r.log.with_prefix("status: Wallpaper updated at").size(), 1u) << "only the first run";
}

// --- Each kind of picture ---

TEST(DoWallpaper, EachKindOfPictureBecomesTheBitmap) {
  struct Case {
    const char *fixture, *address;
    ImageFormat format;
  };
  for (const Case& c : {Case{"small.bmp", "http://a.test/map.bmp", ImageFormat::Bmp},
                        Case{"baseline.jpg", "http://a.test/sat.jpg", ImageFormat::Jpeg},
                        Case{"still.gif", "http://a.test/rad.gif", ImageFormat::Gif}}) {
    SCOPED_TRACE(c.fixture);
    Rig r;
    r.images(c.address);
    r.ick.script_body(c.address, fixture(c.fixture));
    r.wallpaper.automatic_wallpaper();
    const ImageLoadResult expected = load_image(fixture(c.fixture), c.format);
    ASSERT_TRUE(expected.image);
    const Picture shown = r.desktop_picture();
    EXPECT_EQ(shown.pixels, picture_at_size(expected.image->picture(), shown.width, shown.height).pixels);
    EXPECT_EQ(shown.width, expected.image->picture().width);
  }
}

TEST(DoWallpaper, APngShownInTheWindowIsDecodedAsPng) {
  Rig r;
  r.ick.script_body("http://a.test/radar.png", fixture("alpha.png"));
  r.image.request = {"http://a.test/radar.png", "Radar", "radar.png"};
  r.image.do_image();
  r.wallpaper.save_as_wallpaper();
  const ImageLoadResult png = load_image(fixture("alpha.png"), ImageFormat::Png);
  ASSERT_TRUE(png.image);
  const Picture shown = r.desktop_picture();
  // Transparent parts come out on black.
  EXPECT_EQ(shown.pixels,
            picture_at_size(png.image->picture(), png.image->picture().width, png.image->picture().height).pixels);
  EXPECT_TRUE(r.logged_status("Wallpaper set..."));
}

TEST(DoWallpaper, AnAnimatedGifGivesItsFirstFrameAtTheWindowsPictureSize) {
  Rig r;
  r.ick.script_body("http://a.test/loop.gif", fixture("animated.gif"));
  r.image.request = {"http://a.test/loop.gif", "Loop", "loop.gif"};
  r.image.do_image();
  ASSERT_NE(r.view.image(), nullptr);
  // The window has played on meanwhile: the wallpaper still starts at frame one.
  const_cast<LoadedImage*>(r.view.image())->gif->advance();
  r.wallpaper.save_as_wallpaper();
  GifOpenResult first = GifAnimation::open(fixture("animated.gif"));
  ASSERT_TRUE(first.gif);
  const Picture shown = r.desktop_picture();
  EXPECT_EQ(shown.width, r.view.image()->picture().width);
  EXPECT_EQ(shown.pixels, picture_at_size(first.gif->frame(), shown.width, shown.height).pixels);
}

TEST(DoWallpaper, APictureThatDoesNotDecodeSaysSoAndSetsNothing) {
  Rig r;
  r.ick.script_body("http://a.test/sat.jpg", fixture("baseline.jpg"));
  r.image.request = {"http://a.test/sat.jpg", "Sat", "sat.jpg"};
  r.image.do_image();
  r.files.put("sat.jpg", "<html>gone</html>");  // the file changed under the window
  r.log.clear();
  r.wallpaper.save_as_wallpaper();
  EXPECT_THAT(r.log.entries, ElementsAre("status: Wallpaper image error...", "beep"));
  EXPECT_EQ(r.desktop.current, "");
}

TEST(PictureAtSize, CutsPadsWithBlackAndShowsTransparencyOnBlack) {
  const Picture p{2, 2, {0xFFFF0000u, 0x00FFFFFFu, 0x8000FF00u, 0xFF0000FFu}};
  EXPECT_EQ(picture_at_size(p, 3, 1).pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF000000u, 0xFF000000u}));
  EXPECT_EQ(picture_at_size(p, 1, 2).pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF008000u}));
  EXPECT_EQ(picture_at_size(p, 2, 2).pixels,
            (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF000000u, 0xFF008000u, 0xFF0000FFu}));
}

// --- The timer ---

TEST(WallpaperTimer, DialsFetchesAndHangsUpWhenAsked) {
  struct Case {
    const char* name;
    bool dial_stops, hang_up, hang_up_fails;
    std::vector<std::string> calls;  // dial-up, fetch, hang-up and their texts
  };
  const std::vector<Case> cases = {
      {"no dial-up entry", true, true, false, {"dial if needed"}},
      {"the line stays up", false, false, false, {"dial if needed", "ickHTTP2 get: http://a.test/one.jpg"}},
      {"hang up",
       false,
       true,
       false,
       {"dial if needed", "ickHTTP2 get: http://a.test/one.jpg", "pause: 200", "abort all transfers", "hang up"}},
      {"the hang-up fails",
       false,
       true,
       true,
       {"dial if needed", "ickHTTP2 get: http://a.test/one.jpg", "pause: 200", "abort all transfers", "hang up",
        "status: Error occurred hanging up conn.", "beep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.images("http://a.test/one.jpg");
    r.ick.script_body("http://a.test/one.jpg", fixture("baseline.jpg"));
    r.dial_stops = c.dial_stops;
    r.hang_up_fails = c.hang_up_fails;
    r.settings.set("hangup", c.hang_up ? "y" : "");
    r.wallpaper.timer_tick();
    std::vector<std::string> calls;
    const auto after_wallpaper = std::find(r.log.entries.begin(), r.log.entries.end(), "pause: 500");
    for (auto it = r.log.entries.begin(); it != r.log.entries.end(); ++it) {
      const bool mine =
          *it == "dial if needed" || it->rfind("ickHTTP2", 0) == 0 || *it == "abort all transfers" || *it == "hang up";
      if (mine || (after_wallpaper != r.log.entries.end() && it > after_wallpaper && it->rfind("status: W", 0) != 0 &&
                   it->rfind("remove: ", 0) != 0))
        calls.push_back(*it);
    }
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(WallpaperTimer, ATickWhileThePictureOfTheUserDownloadsIsSkipped) {
  Rig r;
  r.images("http://a.test/one.jpg");
  r.image.request = {"http://a.test/users.jpg", "Users", "users.jpg"};
  r.busy = true;
  r.wallpaper.timer_tick();
  EXPECT_TRUE(r.ick.requests().empty());
  EXPECT_EQ(r.image.request.local_file, "users.jpg") << "the user's request is left alone";
  EXPECT_TRUE(r.logged_status("Still getting an image... (wallpaper skipped)"));
  r.log.clear();
  r.settings.set("YesWallpaper", "");
  r.wallpaper.timer_tick();
  EXPECT_EQ(r.log.entries, std::vector<std::string>{"dial if needed"}) << "switched off: nothing to skip";
}

TEST(WallpaperTimer, NothingRunsOnceTheProgramIsEnding) {
  Rig r;
  r.images("http://a.test/one.jpg");
  r.closed = true;
  r.wallpaper.timer_tick();
  EXPECT_TRUE(r.log.entries.empty());
}

}  // namespace
}  // namespace cirrodex
