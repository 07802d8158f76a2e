// The image and link catalogue as data: the tree's 175 fixed nodes with
// their captions and markers, every menu entry the menus name, hosts that
// the services file knows, the dispatch rules in their order, local file
// names whatever an address holds, and the Earth view's page.
#include <gtest/gtest.h>

#include <set>

#include "app/core/main_menus.h"
#include "images/catalogue.h"
#include "images/earth_view.h"
#include "images/image_file.h"
#include "images/local_name.h"
#include "images/tree_dispatch.h"
#include "resources/builtin.h"

namespace cirrodex {
namespace {

const Services& shipped() {
  static const Services services(*builtin_resource("SERVICES", "CONF"));
  return services;
}

const CatalogueNode& node_named(std::string_view caption, int nth = 1) {
  for (const CatalogueNode& n : catalogue_tree())
    if (n.caption == caption && --nth == 0) return n;
  throw std::out_of_range(std::string(caption));
}

TEST(CatalogueTree, HoldsTheFixedNodesInTheirOrder) {
  const auto& nodes = catalogue_tree();
  EXPECT_EQ(nodes.size(), 175u);
  EXPECT_EQ(nodes.front().caption, "None");
  EXPECT_EQ(nodes.back().caption, "Add/Remove Your Own Radar Images");
  // A sample: position, depth and caption exactly, inner spaces included.
  const struct {
    std::size_t at;
    int depth;
    const char* caption;
  } sample[] = {{0, 0, "None"},
                {1, 0, "Aerial Photographs..."},
                {4, 0, "Radar Images"},
                {5, 1, "North America Surface Temperature Contour - Unisys"},
                {6, 1, "Regional/State Radar"},
                {13, 1, "US RCM Radar Image - NOAA/NWS"},
                {14, 1, "US Central Plains - RCM Radar Image - Unisys"},
                {29, 0, "Satellite Images"}};
  for (const auto& s : sample) {
    ASSERT_LT(s.at, nodes.size());
    EXPECT_EQ(nodes[s.at].caption, s.caption) << s.at;
    EXPECT_EQ(nodes[s.at].depth, s.depth) << s.caption;
  }
  for (const char* caption :
       {"GMS-5   more ->", "SOHO EIT He  II (red)", "Constant Height plot -  3,000 ft.",
        "US Infrared Sat. Image - Last 12 hrs.  (Animated)", "GOES-8 Color Infrared (Nevada Lower region)",
        "Canada - Ontario, Niagra Falls - Sheraton", "- how to read Upper Air plot.", "Antartic Composite - UW-M (3h)"})
    EXPECT_NO_THROW(node_named(caption)) << caption;
  EXPECT_EQ(node_named("GMS-5 - Australia - UOW").depth, 2);
  EXPECT_EQ(node_named("Add/Remove Your Own Weather Cams").depth, 2);
  EXPECT_EQ(node_named("Air Turbulence (U.S.)").depth, 2);
}

TEST(CatalogueTree, CategoriesAndActionNodesHaveNoAddressAndMarkersAreLiteral) {
  for (const char* caption : {"Radar Images", "Satellite Images", "GOES 8/9/10 Satellite Images", "Pilot Reports",
                              "Weather Cams", "Your weather cams", "Regional/State Radar",
                              "Add/Remove Your Own Weather Cams", "Add/Remove Your Own Radar Images"})
    EXPECT_EQ(address_text(shipped(), node_named(caption).address), "") << caption;
  EXPECT_EQ(address_text(shipped(), node_named("None").address), "None");
  EXPECT_EQ(address_text(shipped(), node_named("- details about the image above", 1).address),
            "- details about GOES-East Infrared Enhanced");
  EXPECT_EQ(address_text(shipped(), node_named("- details about the image above", 2).address),
            "- details about GOES-West Infrared Enhanced");
  EXPECT_EQ(address_text(shipped(), node_named("- details about the image above", 3).address),
            "- details about US Infrared Enhanced Sat");
  EXPECT_EQ(address_text(shipped(), node_named("- about the 300mb Wind Speeds").address),
            "about the 300mb Wind Speeds");
  EXPECT_EQ(address_text(shipped(), node_named("View the Earth from the Moon (now)").address),
            "Earth from the Moon (now)");
  // Families by their rule, on their hosts.
  EXPECT_EQ(address_text(shipped(), node_named("US Southwest - RCM Radar Image - Unisys").address),
            "http://weather.unisys.com/radar/rad_sw.gif");
  EXPECT_EQ(address_text(shipped(), node_named("GOES-8 Color Infrared (Wyoming region)").address),
            "http://www.rap.ucar.edu/weather/satellite/latest_COD_ir.jpg");
  EXPECT_EQ(address_text(shipped(), node_named("UK Satellite Infrared - Nottingham University").address),
            "ftp://ftp.nottingham.ac.uk/pub/sat-images/D2.JPG");
}

// Every entry's hosts are in the shipped services file, an entry that has
// gone says why, and each picture's name tells its decoder.
TEST(Catalogue, HostsAreServicesAndEveryPictureCanBeDecodedByItsName) {
  std::size_t gone = 0;
  const auto check = [&](const std::string& what, const CatalogueAddress& a, const Today& today, bool image) {
    if (!a.service.empty()) {
      EXPECT_TRUE(shipped().has(a.service)) << what << ": " << a.service;
    }
    if (today.kind == Today::Kind::Gone) {
      ++gone;
      EXPECT_FALSE(today.note.empty()) << what;
      return;
    }
    const CatalogueAddress& now = today.kind == Today::Kind::Moved ? today.moved : a;
    if (today.kind == Today::Kind::Moved) {
      EXPECT_TRUE(shipped().has(now.service)) << what;
    }
    if (image) {
      EXPECT_NE(format_for_name(local_name_for(now.path)), ImageFormat::Unknown) << what << ": " << now.path;
    }
  };
  for (const CatalogueNode& n : catalogue_tree()) {
    if (n.address.service.empty()) continue;
    const bool page = decide_tree_entry(n.caption, address_text(shipped(), n.address)).action == TreeAction::Browser;
    check(n.caption, n.address, n.today, !page);
  }
  for (const MenuEntry& e : menu_entries()) check(e.key, e.address, e.today, e.kind == MenuEntryKind::Image);
  EXPECT_GT(gone, 0u);
}

TEST(Catalogue, EveryImageAndLinkItemOfTheMenusHasItsEntry) {
  std::set<std::string> keys;
  for (const MenuDef& menu : main_menus())
    for_each_item(menu.items, [&](const MenuItem& item) {
      if (item.kind != ItemKind::Catalogue) return;
      keys.insert(item.target);
      EXPECT_NE(menu_entry(item.target), nullptr) << item.target;
    });
  EXPECT_EQ(keys.size(), menu_entries().size()) << "no entry without its menu item";
  EXPECT_EQ(keys.size(), 64u);
}

TEST(CatalogueMenus, TitlesLocalFilesAndNotesAreTheEntries) {
  const MenuEntry* africa = menu_entry("Forecasts > &5 - 10-day Precipitation Outlook > &1 - Africa");
  ASSERT_NE(africa, nullptr);
  EXPECT_EQ(africa->title, "Cirrodex - 10-Day Precipitation Outlook for Africa");
  EXPECT_EQ(local_name_for(africa->address.path), "prec10.gif");
  const MenuEntry* canada = menu_entry("Forecasts > &4 - 10-day Temperature Outlook > &3 - Canada && Alaska");
  ASSERT_NE(canada, nullptr);
  EXPECT_EQ(canada->title, "Cirrodex - 10-Day Outlook for Canada && Alaska");
  EXPECT_EQ(menu_entry("Forecasts > &4 - 10-day Temperature Outlook > &8 - Mid-East")->title,
            "Cirrodex - 10-Day Outlook for MidEast");
  const MenuEntry* months = menu_entry("Forecasts > &7 - 12-month US Temperature Outlook");
  EXPECT_EQ(months->after_note, "Note: The letters above the purple bars indicate the respective months.");
  const MenuEntry* people = menu_entry("Reports > Other > Current US Population...");
  EXPECT_TRUE(people->white_sheet);
  EXPECT_EQ(people->local_file, "pcugif.gif");
  EXPECT_EQ(menu_entry("Forecasts > US Fire/Danger Potential")->local_file, "exp_fp_f.gif");
  const MenuEntry* radar = menu_entry("Images > Mini-Radar (6 hr. loop)");
  EXPECT_EQ(radar->title, "US Radar (6-hour Animation) - IWIN");
  EXPECT_EQ(address_text(shipped(), radar->address), "http://iwin.nws.noaa.gov/iwin/graphicsversion/p2loop.gif");
  const MenuEntry* ski = menu_entry("Reports > Ski Reports...");
  EXPECT_EQ(ski->tag, "Cirrodex_by_Velmoraworks-ski_reports_link");
  EXPECT_EQ(ski->path, LinkPath::A);
  const MenuEntry* arkansas = menu_entry("Reports > &Travel Info > &Road Conditions > Arkansas");
  EXPECT_EQ(arkansas->tag, "Cirrodex_by_Velmoraworks");
  EXPECT_EQ(arkansas->path, LinkPath::B);
  EXPECT_TRUE(arkansas->beep_on_failure);
}

TEST(TreeDispatch, TheRulesApplyInTheirOrder) {
  const struct {
    const char* caption;
    const char* address;
    TreeAction action;
    const char* local_file;
  } cases[] = {
      {"Satellite Images", "", TreeAction::EmptyAddress, ""},
      {"Regional/State Radar", "", TreeAction::RadarAreaDialog, ""},
      {"Regional/State Radar", "http://x/a.gif", TreeAction::RadarAreaDialog, ""},
      {"Volcano Watch...", "http://host/data/volcano.html", TreeAction::Browser, ""},
      {"x", "http://host/page.shtml", TreeAction::Browser, ""},
      {"x", "http://host/MAIN.HTM", TreeAction::Browser, ""},
      {"x", "http://host/cgi-bin/wx/offshore.Cgi", TreeAction::Browser, ""},
      {"Aerial Photographs...", "http://terraserver/", TreeAction::Browser, ""},
      {"General Star Charts", "http://host/Services/StarMap/", TreeAction::Browser, ""},
      {"x", "- details about GOES-East Infrared Enhanced", TreeAction::EnhancedInfraredText, ""},
      {"x", "- details about GOES-West Infrared Enhanced", TreeAction::EnhancedInfraredText, ""},
      {"x", "- details about US Infrared Enhanced Sat", TreeAction::EnhancedInfraredText, ""},
      {"x", "details about us infrared enhanced sat", TreeAction::Image, "details about us infrared enhanced sat"},
      {"x", "about the 300mb Wind Speeds", TreeAction::Text300mb, ""},
      {"x", "Earth from the Moon (now)", TreeAction::EarthView, ""},
      // ".HTM" before the markers.
      {"x", "page.htm - details about US Infrared Enhanced Sat", TreeAction::Browser, ""},
      {"x", "http://a/Earth from the Moon.html", TreeAction::Browser, ""},
      {"US Radar Image - Purdue", "http://wxp.atms.purdue.edu/radar/rad.gif", TreeAction::Image, "rad.gif"},
      {"x", "http://host/archdat/atlantic/tropics/ir/LATEST.jpg", TreeAction::Image, "LATEST.jpg"},
      {"GOES-8 US Gulf Coast - NASA/GSFC", "http://goes/goese/autogvar/goes8/gulf_coast/color/latest.color.jpg",
       TreeAction::Image, "latest.color.jpg"},
      {"x", "ftp://ftp.host/pub/sat-images/D2.JPG", TreeAction::Image, "D2.JPG"},
  };
  for (const auto& c : cases) {
    const TreeDecision d = decide_tree_entry(c.caption, c.address);
    EXPECT_EQ(d.action, c.action) << c.address;
    EXPECT_EQ(d.local_file, c.local_file) << c.address;
    if (c.action == TreeAction::Image) {
      EXPECT_EQ(d.title, c.caption) << "the caption, with no product prefix";
    }
  }
}

TEST(LocalNames, AreAlwaysOneBareNameInTheDataFolder) {
  const std::string long_stem(400, 'a');
  const struct {
    std::string address;
    std::string name;
  } cases[] = {
      {"http://host/a/b/rad.gif", "rad.gif"},
      {"http://host/a\\b\\c.jpg", "c.jpg"},
      {"C:radar.gif", "radar.gif"},
      {"http://host/x/../..", "image"},
      {"http://host/x/..", "image"},
      {"http://host/x/.", "image"},
      {"http://host/dir/", "image"},
      {"", "image"},
      {std::string("http://host/ev\0il.gif", 22), "evil.gif"},
      {"http://host/a\tb\nc.gif", "abc.gif"},
      {"http://host/" + long_stem + ".gif", std::string(kMaxLocalName - 4, 'a') + ".gif"},
      {"http://host/Cirrodex.log", "image-Cirrodex.log"},
      {"http://host/FORECAST.HTML", "image-FORECAST.HTML"},
      {"http://host/cgi-bin/pcugifd.pl?1", "pcugifd.pl?1"},
  };
  for (const auto& c : cases) {
    const std::string name = local_name_for(c.address);
    EXPECT_EQ(name, c.name) << c.address;
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('\0'), std::string::npos);
    EXPECT_LE(name.size(), kMaxLocalName);
    EXPECT_NE(name, "..");
  }
}

std::string earth_page(const std::string& heading, const std::string& picture) {
  std::string page = "<html><b>" + heading + "</h2>";  // the heading window starts at the 10th character
  page.resize(5999, ' ');
  page += "<p>" + picture + "</p>";
  return page;
}

TEST(EarthView, TheHeadingAndPictureComeFromTheirWindows) {
  const EarthViewPage p =
      read_earth_view_page(earth_page("View from Moon: Thu Dec 11 2026", "<img src=\"/earthview/cache/abc123.jpg\">"));
  EXPECT_EQ(p.heading, "View from Moon: Thu Dec 11 2026");
  EXPECT_EQ(p.picture_path, "/earthview/cache/abc123.jpg");

  EXPECT_EQ(read_earth_view_page(earth_page("Something else", "<img src=\"/earthview/cache/a.jpg\">")).heading,
            "View of Earth from Moon");
  EXPECT_FALSE(read_earth_view_page(earth_page("View from Moon: x", "<img src=\"/other/a.jpg\">")).picture_path);
  // Without ".jpg" after the marker, 26 characters from just past the quote.
  EXPECT_EQ(read_earth_view_page(earth_page("x", "<img src=\"/earthview/cache/0123456789abcdef.gif\">")).picture_path,
            "/earthview/cache/012345678");
  // The picture must sit in its window of 2500 characters from the 6000th.
  std::string late = earth_page("x", "");
  late.resize(8600, ' ');
  late += "<img src=\"/earthview/cache/late.jpg\">";
  EXPECT_FALSE(read_earth_view_page(late).picture_path);
}

}  // namespace
}  // namespace cirrodex
