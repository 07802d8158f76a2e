// The image selector's tree, Find and Next, Okay and the wallpaper picks;
// the user's own cams and radar images; the radar area dialog's lists,
// codes and settings. All on fakes.
#include <gtest/gtest.h>

#include <algorithm>

#include "images/catalogue.h"
#include "images/image_selector.h"
#include "images/image_window.h"
#include "images/radar_area.h"
#include "images/user_images.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/fake_shell.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/text.h"
#include "resources/builtin.h"
#include "tests/support/fake_image_view.h"

namespace cirrodex {
namespace {

struct Rig {
  fakes::CallLog log;
  fakes::FakeHost host{log};
  fakes::MemorySettingsStore store;
  Settings settings{store, host, KeyCheck::Strict};
  fakes::FakeDataFiles files{log};
  fakes::FakeHttpTransfer ick{log, "ickHTTP2", &files};
  fakes::FakeHttpTransfer nm{log, "NMHTTP2"};
  fakes::FakeShell shell{log};
  std::string received, automatic;
  int timeout = 240000;
  ImageWindowLogic window{{settings, host, files, ick, nm}, {received, automatic, timeout}};
  testing::FakeImageView view{log};
  Services services{*builtin_resource("SERVICES", "CONF")};
  CatalogueOpener opener{{services, host, shell, window}};
  std::size_t last_found = 0;

  Rig() { window.set_view(&view); }

  // Settings present before the test; writes() are those after them.
  void preset(std::string_view key, std::string_view value) {
    store.write("Settings", key, value);
    ++presets;
  }
  std::vector<std::string> writes() const {
    return {store.writes().begin() + static_cast<std::ptrdiff_t>(presets), store.writes().end()};
  }
  std::string get(std::string_view key) { return store.read("Settings", key).value_or("n/a"); }
  std::size_t presets = 0;

  ImageSelectorHooks hooks() {
    ImageSelectorHooks h;
    h.play_sound = [this](std::string_view name) { log.add("sound: " + std::string(name)); };
    h.show_user_cams = [this] { log.add("cam window"); };
    h.show_user_radars = [this] { log.add("radar window"); };
    h.show_radar_area = [this](const std::string& mode, std::function<void(std::string)> chosen) {
      log.add("radar area: '" + mode + "'");
      radar_chosen = std::move(chosen);
    };
    return h;
  }
  ImageSelector selector() { return ImageSelector({settings, host, services, opener}, hooks(), last_found); }
  UserImageHooks user_hooks() {
    return {[this](std::string_view name) { log.add("sound: " + std::string(name)); }, [this] { log.add("rebuild"); },
            [this] { log.add("hide"); }};
  }
  std::vector<std::string> messages() const { return log.with_prefix("message: "); }
  std::function<void(std::string)> radar_chosen;
};

std::size_t position_of(const std::vector<SelectorNode>& nodes, std::string_view caption, int nth = 1) {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].caption == caption && --nth == 0) return i;
  throw std::out_of_range(std::string(caption));
}

// --- The tree -------------------------------------------------------------

TEST(CreateTree, WithoutUserEntriesItIsTheFixedNodesWithTheirAddresses) {
  Rig r;
  const std::vector<SelectorNode> nodes = CreateTree(r.settings, r.services);
  ASSERT_EQ(nodes.size(), catalogue_tree().size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].caption, catalogue_tree()[i].caption);
    EXPECT_EQ(nodes[i].depth, catalogue_tree()[i].depth);
    EXPECT_EQ(nodes[i].address, address_text(r.services, catalogue_tree()[i].address));
  }
  EXPECT_EQ(r.selector().total_label(), "Total images available above: 175");
}

TEST(CreateTree, TheUsersEntriesGoInSlotOrderBeforeTheirAddRemoveNodes) {
  Rig r;
  r.preset("usercam2", "http://cams.test/b.jpg");
  r.preset("usercam1", "http://cams.test/a.jpg");
  r.preset("usercam3", "");  // deleted
  r.preset("usercam10", "http://cams.test/j.gif");
  r.preset("userrad4", "http://radar.test/four.gif");
  r.preset("userrad4n", "Four");
  r.preset("userrad7", "http://radar.test/seven.gif");  // its name is missing
  r.preset("userrad8n", "A name without an address");

  const std::vector<SelectorNode> nodes = CreateTree(r.settings, r.services);
  ASSERT_EQ(nodes.size(), 175u + 5);
  const std::size_t cams = position_of(nodes, "Your weather cams");
  const struct {
    std::size_t at;
    int depth;
    const char* caption;
    const char* address;
  } expected[] = {
      {cams + 1, 2, "http://cams.test/a.jpg", "http://cams.test/a.jpg"},
      {cams + 2, 2, "http://cams.test/b.jpg", "http://cams.test/b.jpg"},
      {cams + 3, 2, "http://cams.test/j.gif", "http://cams.test/j.gif"},
      {cams + 4, 2, "Add/Remove Your Own Weather Cams", ""},
      {nodes.size() - 4, 0, "Your Satellite/Radar Images", ""},
      {nodes.size() - 3, 1, "Four", "http://radar.test/four.gif"},
      {nodes.size() - 2, 1, "n/a", "http://radar.test/seven.gif"},
      {nodes.size() - 1, 1, "Add/Remove Your Own Radar Images", ""},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(nodes[e.at].caption, e.caption) << e.at;
    EXPECT_EQ(nodes[e.at].address, e.address) << e.caption;
    EXPECT_EQ(nodes[e.at].depth, e.depth) << e.caption;
  }
  Rig& rig = r;
  EXPECT_EQ(rig.selector().total_label(), "Total images available above: 180");
}

// --- Find and Next --------------------------------------------------------

TEST(SelectorSearch, FindMatchesWholeCaptionsWithoutRegardToCase) {
  const struct {
    const char* text;
    const char* found;  // nullptr: the message
  } cases[] = {
      {"us radar image - purdue", "US Radar Image - Purdue"},
      {"US RADAR IMAGE - PURDUE", "US Radar Image - Purdue"},
      {"Radar", nullptr},                     // part of a caption
      {"US Radar Image - Purdue ", nullptr},  // a blank more
      {"None", nullptr},                      // the first node is never found
      {"", nullptr},
      {"radar images", "Radar Images"},  // a category is a node like any other
  };
  for (const auto& c : cases) {
    Rig r;
    ImageSelector s = r.selector();
    const std::optional<std::size_t> found = s.find(c.text);
    if (c.found != nullptr) {
      ASSERT_TRUE(found) << c.text;
      EXPECT_EQ(s.nodes()[*found].caption, c.found);
      EXPECT_EQ(r.last_found, *found);
      EXPECT_TRUE(r.messages().empty());
    } else {
      EXPECT_FALSE(found) << c.text;
      EXPECT_EQ(r.last_found, 0u);
      EXPECT_EQ(r.messages(), std::vector<std::string>{"message: Sorry, \"" + std::string(c.text) +
                                                       "\" was not found. Please try to find it in the treeview."});
    }
  }
}

TEST(SelectorSearch, FindThenNextVisitsEachMatchInTreeOrderThenSaysSo) {
  Rig r;
  ImageSelector s = r.selector();
  const std::string text = "- DETAILS ABOUT THE IMAGE ABOVE";
  std::vector<std::size_t> visited;
  visited.push_back(s.find(text).value());
  visited.push_back(s.next(text).value());
  visited.push_back(s.next(text).value());
  EXPECT_EQ(visited, (std::vector<std::size_t>{position_of(s.nodes(), "- details about the image above", 1),
                                               position_of(s.nodes(), "- details about the image above", 2),
                                               position_of(s.nodes(), "- details about the image above", 3)}));
  EXPECT_FALSE(s.next(text));
  EXPECT_EQ(r.messages(), std::vector<std::string>{"message: Sorry, next \"" + text +
                                                   "\" was not found. Please try to find it in the treeview."});
  EXPECT_EQ(r.last_found, visited.back()) << "a failed Next keeps the last match";
}

TEST(SelectorSearch, NextBeforeAnyFindStartsAtTheSecondNodeAndTheIndexOutlivesTheWindow) {
  Rig r;
  {
    ImageSelector s = r.selector();
    const std::optional<std::size_t> first = s.next("Volcano Watch...");
    ASSERT_TRUE(first);
    EXPECT_EQ(s.nodes()[*first].caption, "Volcano Watch...");
  }
  // A new window (the tree built again) goes on after the kept position.
  ImageSelector again = r.selector();
  EXPECT_FALSE(again.next("Volcano Watch..."));
  EXPECT_EQ(again.find("Volcano Watch...").value(), r.last_found);
}

TEST(SelectorSearch, EachFindGrowsTheTotalLabelByTheNodeCount) {
  Rig r;
  ImageSelector s = r.selector();
  s.find("nothing like it");
  s.find("Radar Images");
  s.next("Radar Images");
  s.find("Radar Images");
  EXPECT_EQ(s.total_label(), "Total images available above: 175 175 175 175");
  s.rebuild();
  EXPECT_EQ(s.total_label(), "Total images available above: 175");
}

// --- Clicks and Okay ------------------------------------------------------

TEST(SelectorClick, TheActionNodesOpenTheirWindowsAndOthersNothing) {
  const struct {
    const char* caption;
    const char* logged;  // nullptr: nothing
  } cases[] = {
      {"Add/Remove Your Own Weather Cams", "cam window"},
      {"Add/Remove Your Own Radar Images", "radar window"},
      {"Regional/State Radar", "radar area: ''"},
      {"US Radar Image - Purdue", nullptr},
      {"Radar Images", nullptr},
  };
  for (const auto& c : cases) {
    Rig r;
    ImageSelector s = r.selector();
    s.click(position_of(s.nodes(), c.caption));
    if (c.logged != nullptr)
      EXPECT_EQ(r.log.entries, std::vector<std::string>{c.logged}) << c.caption;
    else
      EXPECT_TRUE(r.log.entries.empty()) << c.caption;
  }
}

TEST(SelectorOkay, AnImageIsFetchedIntoTheImageWindowAndTheSoundPlays) {
  Rig r;
  ImageSelector s = r.selector();
  s.okay(position_of(s.nodes(), "U.S. Flood Threat"));
  ASSERT_EQ(r.ick.requests().size(), 1u);
  EXPECT_EQ(r.ick.requests()[0].url, r.services.url("wpc", "/qpf/94ewbg.gif"));
  EXPECT_EQ(r.window.request.title, "U.S. Flood Threat");
  EXPECT_EQ(r.log.entries.back(), "sound: sOkay");
  EXPECT_EQ(r.writes(), std::vector<std::string>{}) << "a view writes no setting";
}

TEST(SelectorOkay, NodesWithoutAnAddressOrWithoutASelectionBeepWithTheMessage) {
  for (const std::optional<std::string>& caption :
       {std::optional<std::string>("Radar Images"), std::optional<std::string>("Add/Remove Your Own Weather Cams"),
        std::optional<std::string>()}) {
    Rig r;
    ImageSelector s = r.selector();
    s.okay(caption ? std::optional(position_of(s.nodes(), *caption)) : std::nullopt);
    EXPECT_EQ(r.log.entries,
              (std::vector<std::string>{"beep", "message: " + std::string(kEmptyAddressText), "sound: sOkay"}))
        << caption.value_or("(nothing selected)");
  }
}

TEST(SelectorOkay, RegionalStateRadarOpensTheRadarAreaDialogInTheSelectorsMode) {
  for (const char* mode : {"", "w", "w2"}) {
    Rig r;
    ImageSelector s = r.selector();
    s.set_pick_mode(mode, [](std::string) {});
    s.okay(position_of(s.nodes(), "Regional/State Radar"));
    EXPECT_EQ(r.log.entries, (std::vector<std::string>{"radar area: '" + std::string(mode) + "'", "sound: sOkay"}))
        << mode;
    EXPECT_EQ(r.writes(), std::vector<std::string>{}) << "the dialog writes its own choice";
  }
}

// --- Wallpaper picks ------------------------------------------------------

struct Pick {
  const char* mode;
  const char* caption;
  const char* address_key;  // nullptr: nothing written, no caption handed back
  const char* caption_key;
  bool fetched_nothing;
  const char* opened;  // a page opened in the browser
};

TEST(SelectorPick, APickKeepsTheAddressAndCaptionAndHandsTheCaptionBack) {
  Rig probe;
  const Pick picks[] = {
      {"w", "U.S. Flood Threat", "AutoWallpaper", "AutoWallpaperCap", true, nullptr},
      {"w2", "U.S. Flood Threat", "AutoWallpaper2", "AutoWallpaperCap2", true, nullptr},
      {"w", "Volcano Watch...", "AutoWallpaper", "AutoWallpaperCap", true, "/data/volcano.html"},
      {"w", "None", "AutoWallpaper", "AutoWallpaperCap", true, nullptr},
      // No longer published: the message, and the earlier choice stays.
      {"w", "US Radar Image - Purdue", nullptr, nullptr, true, nullptr},
      {"w2", "Radar Images", nullptr, nullptr, true, nullptr},
  };
  for (const Pick& p : picks) {
    Rig r;
    ImageSelector s = r.selector();
    std::vector<std::string> handed;
    s.set_pick_mode(p.mode, [&](std::string caption) { handed.push_back(std::move(caption)); });
    const SelectorNode node = s.nodes()[position_of(s.nodes(), p.caption)];
    s.okay(position_of(s.nodes(), p.caption));
    EXPECT_TRUE(r.ick.requests().empty()) << p.caption;
    if (p.address_key != nullptr) {
      EXPECT_EQ(r.writes(), (std::vector<std::string>{"Settings\\" + std::string(p.address_key) + "=" + node.address,
                                                      "Settings\\" + std::string(p.caption_key) + "=" + p.caption}))
          << p.caption;
      EXPECT_EQ(handed, std::vector<std::string>{p.caption});
    } else {
      EXPECT_EQ(r.writes(), std::vector<std::string>{}) << p.caption;
      EXPECT_TRUE(handed.empty()) << p.caption;
      EXPECT_EQ(r.messages().size(), 1u) << p.caption;
    }
    const auto opened = r.log.with_prefix("open: ");
    if (p.opened != nullptr)
      EXPECT_EQ(opened, std::vector<std::string>{"open: " + r.services.url("ssec", p.opened)});
    else
      EXPECT_TRUE(opened.empty()) << p.caption;
  }
}

TEST(SelectorPick, AMovedPictureIsKeptAtItsCurrentAddress) {
  Rig r;
  ImageSelector s = r.selector();
  std::string handed;
  s.set_pick_mode("w", [&](std::string caption) { handed = std::move(caption); });
  s.okay(position_of(s.nodes(), "US RCM Radar Image - NOAA/NWS"));
  EXPECT_EQ(r.get("AutoWallpaper"), r.services.url("nws_radar", "/ridge/standard/CONUS_0.gif"));
  EXPECT_EQ(r.get("AutoWallpaperCap"), "US RCM Radar Image - NOAA/NWS");
  EXPECT_EQ(handed, "US RCM Radar Image - NOAA/NWS");
  EXPECT_TRUE(r.ick.requests().empty());
}

TEST(SelectorPick, ClosingEndsThePickMode) {
  Rig r;
  ImageSelector s = r.selector();
  int calls = 0;
  s.set_pick_mode("w2", [&](std::string) { ++calls; });
  s.closing();
  EXPECT_EQ(s.pick_mode(), "");
  EXPECT_EQ(r.log.entries, std::vector<std::string>{"sound: sOkay"});
  s.okay(position_of(s.nodes(), "U.S. Flood Threat"));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r.ick.requests().size(), 1u) << "a view again";
}

// --- The user's own images ------------------------------------------------

TEST(UserImageAddress, LengthThenOneOfTheEightExtensionsFromTheSecondCharacter) {
  const struct {
    const char* address;
    UserAddressCheck check;
  } cases[] = {
      {"http://a.gif", UserAddressCheck::Ok},  // 12 characters
      {"http://a.gi", UserAddressCheck::TooShort},
      {"h.jpgxxxxxx", UserAddressCheck::TooShort},  // 11 characters, whatever they hold
      {"", UserAddressCheck::TooShort},
      {"http://x.test/cam.jpg", UserAddressCheck::Ok},
      {"http://x.test/cam.JPG", UserAddressCheck::Ok},
      {"http://x.test/cam.jpeg", UserAddressCheck::Ok},
      {"http://x.test/cam.JPEG", UserAddressCheck::Ok},
      {"http://x.test/cam.gif", UserAddressCheck::Ok},
      {"http://x.test/cam.GIF", UserAddressCheck::Ok},
      {"http://x.test/cam.bmp", UserAddressCheck::Ok},
      {"http://x.test/cam.BMP", UserAddressCheck::Ok},
      {"http://x.test/cam.Jpg", UserAddressCheck::NoExtension},  // mixed case
      {"http://x.test/cam.Gif", UserAddressCheck::NoExtension},
      {"http://x.test/cam.png", UserAddressCheck::NoExtension},
      {"http://x.test/cam.jpg?t=123", UserAddressCheck::Ok},  // anywhere, not only at the end
      {".gif://x.test/cam", UserAddressCheck::NoExtension},   // at the first character only
      {".gif://x.test/cam.gif", UserAddressCheck::Ok},
      {"http://x.test/page.html?img.gif", UserAddressCheck::Ok},
  };
  for (const auto& c : cases) EXPECT_EQ(check_user_image_address(c.address), c.check) << c.address;
}

TEST(UserCams, AnAddIsRefusedWithTheShortOrLongMessage) {
  const struct {
    const char* address;
    std::vector<std::string> log;
  } cases[] = {
      {"http://a.gi", {"message: " + std::string(kCamShortMessage), "rebuild"}},
      {"http://x.test/cam.Jpg", {"beep", "message: " + std::string(kCamLongMessage), "rebuild"}},
  };
  for (const auto& c : cases) {
    Rig r;
    UserCams cams(r.settings, r.host, r.user_hooks());
    EXPECT_FALSE(cams.add(c.address));
    EXPECT_EQ(r.log.entries, c.log) << c.address;
    EXPECT_EQ(r.writes(), std::vector<std::string>{});
  }
}

TEST(UserCams, SlotsFillLowestFirstAroundGaps) {
  Rig r;
  r.preset("usercam1", "http://x.test/1.gif");
  r.preset("usercam2", "http://x.test/2.gif");
  r.preset("usercam3", "");
  r.preset("usercam4", "http://x.test/4.gif");
  UserCams cams(r.settings, r.host, r.user_hooks());
  EXPECT_TRUE(cams.add("http://x.test/new.jpg"));
  EXPECT_TRUE(cams.add("http://x.test/next.jpg"));
  EXPECT_EQ(r.writes(), (std::vector<std::string>{"Settings\\usercam3=http://x.test/new.jpg",
                                                  "Settings\\usercam5=http://x.test/next.jpg"}));
  EXPECT_EQ(r.log.entries,
            (std::vector<std::string>{"hide", "message: " + std::string(kCamAdded), "sound: sOkay", "rebuild", "hide",
                                      "message: " + std::string(kCamAdded), "sound: sOkay", "rebuild"}));
  EXPECT_EQ(cams.populate_cboUserCams(),
            (std::vector<std::string>{"http://x.test/1.gif", "http://x.test/2.gif", "http://x.test/new.jpg",
                                      "http://x.test/4.gif", "http://x.test/next.jpg"}));
}

TEST(UserCams, TheEleventhIsRefusedUntilOneIsDeleted) {
  Rig r;
  UserCams cams(r.settings, r.host, r.user_hooks());
  for (int n = 1; n <= 10; ++n) ASSERT_TRUE(cams.add("http://x.test/" + std::to_string(n) + ".gif"));
  r.log.clear();
  EXPECT_FALSE(cams.add("http://x.test/eleven.gif"));
  EXPECT_EQ(r.log.entries, (std::vector<std::string>{"beep", "message: " + std::string(kOnlyTenCams), "rebuild"}));
  // A line feed, then a carriage return.
  EXPECT_EQ(kOnlyTenCams, std::string("Sorry, only ten user Cams are allowed.  Please select one of your existing ") +
                              '\n' + '\r' + "cams to delete and press the Delete button.");

  cams.remove("http://x.test/4.gif");
  EXPECT_EQ(r.get("usercam4"), "");
  EXPECT_TRUE(cams.add("http://x.test/eleven.gif"));
  EXPECT_EQ(r.get("usercam4"), "http://x.test/eleven.gif");
}

TEST(UserCams, DeleteClearsTheFirstEqualSlotAndAlwaysBeeps) {
  const struct {
    const char* chosen;
    std::vector<std::string> writes;
  } cases[] = {
      {"http://x.test/same.gif", {"Settings\\usercam2="}},  // the lower of two
      {"http://X.test/same.gif", {}},                       // case-sensitive
      {"", {"Settings\\usercam3="}},                        // nothing chosen: the empty slot again
  };
  for (const auto& c : cases) {
    Rig r;
    r.preset("usercam2", "http://x.test/same.gif");
    r.preset("usercam3", "");
    r.preset("usercam5", "http://x.test/same.gif");
    UserCams cams(r.settings, r.host, r.user_hooks());
    cams.remove(c.chosen);
    EXPECT_EQ(r.writes(), c.writes) << c.chosen;
    EXPECT_EQ(r.log.entries, (std::vector<std::string>{"rebuild", "beep"})) << c.chosen;
  }
}

TEST(UserRadars, AddChecksTheAddressThenTheNameAndRebuildsOnlyWhenStored) {
  const struct {
    const char* name;
    const char* address;
    std::vector<std::string> log;
  } cases[] = {
      {"My radar", "http://a.gi", {"message: " + std::string(kRadarShortMessage)}},
      {"My radar", "http://x.test/r.Gif", {"beep", "message: " + std::string(kRadarLongMessage)}},
      {"M", "http://x.test/r.gif", {"message: " + std::string(kRadarNameMessage)}},
      {"", "http://x", {"message: " + std::string(kRadarShortMessage)}},
      {"Mi", "http://x.test/r.gif", {"hide", "message: " + std::string(kRadarAdded), "rebuild", "sound: sOkay"}},
  };
  for (const auto& c : cases) {
    Rig r;
    UserRadars radars(r.settings, r.host, r.user_hooks());
    const bool stored = radars.add(c.name, c.address);
    EXPECT_EQ(r.log.entries, c.log) << c.name << " " << c.address;
    EXPECT_EQ(stored, !r.writes().empty());
  }
}

TEST(UserRadars, AllTenUsedThenDeleteByNameFreesTheLowerSlotFirst) {
  Rig r;
  UserRadars radars(r.settings, r.host, r.user_hooks());
  for (int n = 1; n <= 10; ++n)
    ASSERT_TRUE(radars.add(n == 3 || n == 8 ? "Twin" : "Radar " + std::to_string(n),
                           "http://x.test/" + std::to_string(n) + ".gif"));
  r.log.clear();
  EXPECT_FALSE(radars.add("Eleven", "http://x.test/11.gif"));
  EXPECT_EQ(r.log.entries, (std::vector<std::string>{"beep", "message: " + std::string(kOnlyTenRadars)}));
  EXPECT_EQ(kOnlyTenRadars,
            std::string("Sorry, only ten User Radars are allowed.  Please select one of your existing ") + '\n' + '\r' +
                "radars to delete and press the Delete button.");

  r.log.clear();
  radars.remove("Twin");
  EXPECT_EQ(r.get("userrad3"), "");
  EXPECT_EQ(r.get("userrad3n"), "");
  EXPECT_EQ(r.get("userrad8n"), "Twin");
  EXPECT_EQ(r.log.entries, (std::vector<std::string>{"rebuild", "beep"}));
  EXPECT_TRUE(radars.add("Eleven", "http://x.test/11.gif"));
  EXPECT_EQ(r.get("userrad3"), "http://x.test/11.gif");
  EXPECT_EQ(r.get("userrad3n"), "Eleven");
  radars.remove("Twin");
  EXPECT_EQ(r.get("userrad8"), "");
}

TEST(UserRadars, TheListShowsNamesAndANamelessSlotIsNotInIt) {
  Rig r;
  r.preset("userrad1", "http://x.test/1.gif");
  r.preset("userrad1n", "One");
  r.preset("userrad2", "http://x.test/2.gif");  // no name
  r.preset("userrad5", "http://x.test/5.gif");
  r.preset("userrad5n", "Five");
  UserRadars radars(r.settings, r.host, r.user_hooks());
  EXPECT_EQ(radars.populate_cboUserRadars(), (std::vector<std::string>{"One", "Five"}));
  EXPECT_EQ(lowest_free_radar_slot(r.settings), 3);
}

TEST(UserRadars, AFailedRebuildOnlyBeeps) {
  Rig r;
  UserImageHooks hooks = r.user_hooks();
  hooks.rebuild_tree = [] { throw std::runtime_error("tree"); };
  UserRadars radars(r.settings, r.host, hooks);
  EXPECT_TRUE(radars.add("Mine", "http://x.test/r.gif"));
  EXPECT_EQ(r.log.entries,
            (std::vector<std::string>{"hide", "message: " + std::string(kRadarAdded), "beep", "sound: sOkay"}));
}

TEST(UserImages, CancelPlaysItsSoundAndStoresNothing) {
  Rig r;
  UserCams cams(r.settings, r.host, r.user_hooks());
  UserRadars radars(r.settings, r.host, r.user_hooks());
  cams.cancel();
  radars.cancel();
  EXPECT_EQ(r.log.entries, (std::vector<std::string>{"sound: sCancel", "hide", "sound: sCancel", "hide"}));
  EXPECT_TRUE(r.writes().empty());
}

// --- The radar area dialog ------------------------------------------------

TEST(RadarAreaLists, SortedWithoutRegardToCaseEachEntryWithAPicture) {
  for (const auto* list : {&radar_state_list(), &radar_region_list()}) {
    EXPECT_TRUE(std::is_sorted(list->begin(), list->end(),
                               [](const std::string& a, const std::string& b) { return text::icompare(a, b) < 0; }));
    for (const std::string& entry : *list) {
      if (entry == "None") continue;
      ASSERT_GE(entry.size(), 4u);
      EXPECT_EQ(entry[2], '-') << entry;
      const std::optional<std::string> address =
          radar_area_address(Services(*builtin_resource("SERVICES", "CONF")), entry.substr(0, 2));
      ASSERT_TRUE(address) << entry;
      EXPECT_EQ(address->rfind("https://radar.weather.gov/ridge/standard/", 0), 0u) << *address;
    }
  }
  EXPECT_EQ(radar_state_list().size(), 53u);
  EXPECT_EQ(radar_region_list().size(), 8u);
  EXPECT_EQ(radar_region_list().front(), "None");
  EXPECT_EQ(radar_state_list().front(), "AL-Alabama");
  EXPECT_EQ(radar_state_list().back(), "WY-Wyoming");
}

TEST(RadarAreaLists, NeighboursShareAPictureAndSplitStatesDoNot) {
  const Services services(*builtin_resource("SERVICES", "CONF"));
  EXPECT_EQ(radar_area_address(services, "DC"), radar_area_address(services, "DC"));
  EXPECT_NE(radar_area_address(services, "CN"), radar_area_address(services, "CS"));
  EXPECT_NE(radar_area_address(services, "NT"), radar_area_address(services, "WT"));
  EXPECT_EQ(radar_area_address(services, "US"), services.url("nws_radar", "/ridge/standard/CONUS_0.gif"));
  EXPECT_FALSE(radar_area_address(services, "XX"));
  EXPECT_FALSE(radar_area_address(services, "No"));
}

struct RadarRig : Rig {
  RadarArea area{
      {settings, host, services, window},
      {[this](std::string_view name) { log.add("sound: " + std::string(name)); }, [this] { log.add("hide"); }}};
};

TEST(RadarArea, PictureModeFetchesTheChoiceUnderItsName) {
  const struct {
    const char* state;
    const char* region;
    const char* code;
    const char* title;
    const char* pref;
  } cases[] = {
      {"DC-Maryland", "None", "DC", "Cirrodex - Maryland", "s"},
      {"WT-Texas - West", "R3-US North Central", "WT", "Cirrodex - Texas - West", "s"},  // the state wins
      {"None", "R3-US North Central", "R3", "Cirrodex - US North Central", "r"},
      {"", "US-United States", "US", "Cirrodex - United States", "r"},
  };
  for (const auto& c : cases) {
    RadarRig r;
    r.area.open_for_picture();
    ASSERT_TRUE(r.area.ok(c.state, c.region)) << c.code;
    ASSERT_EQ(r.ick.requests().size(), 1u);
    EXPECT_EQ(r.ick.requests()[0].url, *radar_area_address(r.services, c.code));
    EXPECT_EQ(r.window.request.title, c.title + std::string(kRadarCredit));
    EXPECT_EQ(r.window.request.local_file, c.code + std::string("_radar.GIF"));
    EXPECT_EQ(r.get("wbankpref"), c.pref);
    EXPECT_EQ(r.get("wbanktxt"), c.pref == std::string("s") ? c.state : c.region);
    EXPECT_EQ(r.log.entries.front(), "hide");
    EXPECT_EQ(r.log.entries.back(), "sound: sOkay");
  }
}

TEST(RadarArea, NoneTwiceOrAnUnknownTypedTextKeepsTheDialogAndWritesNothing) {
  const struct {
    const char* state;
    const char* region;
    const char* message;
  } cases[] = {
      {"None", "None", kRadarNoneMessage.data()},
      {"", "None", kRadarNoneMessage.data()},
      {"Texas", "None", "Sorry, \"Texas\" is not in the list. Please select a valid location."},
      {"None", "r3-US North Central",
       "Sorry, \"r3-US North Central\" is not in the list. Please select a valid "
       "location."},
  };
  for (const auto& c : cases) {
    RadarRig r;
    EXPECT_FALSE(r.area.ok(c.state, c.region));
    EXPECT_EQ(r.log.entries, (std::vector<std::string>{"beep", "message: " + std::string(c.message)}));
    EXPECT_TRUE(r.writes().empty());
  }
}

TEST(RadarArea, WallpaperModeKeepsTheAddressAndCaptionForTheImageOfThePick) {
  const struct {
    const char* mode;
    const char* address_key;
    const char* caption_key;
  } cases[] = {{"w", "AutoWallpaper", "AutoWallpaperCap"}, {"w2", "AutoWallpaper2", "AutoWallpaperCap2"}};
  for (const auto& c : cases) {
    RadarRig r;
    std::string handed;
    r.area.open_for_wallpaper(c.mode, [&](std::string caption) { handed = std::move(caption); });
    ASSERT_TRUE(r.area.ok("WT-Texas - West", "None"));
    EXPECT_TRUE(r.ick.requests().empty());
    EXPECT_EQ(r.get(c.address_key), *radar_area_address(r.services, "WT"));
    EXPECT_EQ(r.get(c.caption_key), "Regional/State Radar=WT");
    EXPECT_EQ(handed, "Regional/State Radar=WT");
    EXPECT_FALSE(r.area.wallpaper_mode()) << "the flag is cleared";
    // The next OK shows the picture.
    ASSERT_TRUE(r.area.ok("AL-Alabama", "None"));
    EXPECT_EQ(r.ick.requests().size(), 1u);
  }
}

TEST(RadarArea, TheLastChoiceGoesBackIntoItsList) {
  RadarRig r;
  EXPECT_FALSE(r.area.shown_texts().state);
  EXPECT_FALSE(r.area.shown_texts().region);
  ASSERT_TRUE(r.area.ok("None", "R3-US North Central"));
  EXPECT_EQ(r.area.shown_texts().region, "R3-US North Central");
  EXPECT_FALSE(r.area.shown_texts().state);
  ASSERT_TRUE(r.area.ok("CT-Rhode Island", "None"));
  EXPECT_EQ(r.area.shown_texts().state, "CT-Rhode Island");
  EXPECT_FALSE(r.area.shown_texts().region);
}

TEST(RadarArea, CancelPlaysItsSoundAndHides) {
  RadarRig r;
  r.area.cancel();
  EXPECT_EQ(r.log.entries, (std::vector<std::string>{"sound: sCancel", "hide"}));
}

}  // namespace
}  // namespace cirrodex
