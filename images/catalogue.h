#pragma once
// The image and link catalogue: the menu entries (images with their window
// titles, local file names, after-notes and white sheets; web links with
// their tags and transfer paths) and the selector's tree of 175 fixed
// nodes, as data. Hosts are names in the services file; paths are those of
// the products as they were published. Many of those addresses are gone:
// an entry then carries what it opens today, the same product's current
// address from the same publisher, or, where none exists, a note that the
// program shows instead of a broken picture (docs/IMAGES.md lists them).

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace cirrodex {

// A service of the services file and a path on its host. Without a
// service the path is the address text itself: a marker, "None", or
// kGoneAddress for an entry whose address nobody knows any more.
struct CatalogueAddress {
  std::string service;
  std::string path;
};

// The address text: the service's host with the path, or the literal.
std::string address_text(const Services& services, const CatalogueAddress& address);

// What an entry opens today.
struct Today {
  enum class Kind { Same, Moved, Gone };
  Kind kind = Kind::Same;
  CatalogueAddress moved;  // Moved: the product's current address
  std::string note;        // Gone: why there is nothing to show
};

// The address of an entry that was published somewhere no record keeps.
inline constexpr std::string_view kGoneAddress = "(gone)";

enum class MenuEntryKind { Image, Link };
enum class LinkPath { A, B };  // the image window's NMHTTP2, the main window's ipwHTTP1

struct MenuEntry {
  std::string key;  // the menu item's place: "Forecasts > US Allergy Forecasts > US Mold Spores Forecast"
  MenuEntryKind kind = MenuEntryKind::Image;
  std::string title;  // an image's window title
  CatalogueAddress address;
  std::string local_file;  // an image's; empty: the last segment of the address
  std::string after_note;
  bool white_sheet = false;
  LinkPath path = LinkPath::A;   // a link's tagged request
  std::string tag;               // its Referer
  bool beep_on_failure = false;  // a failure of the path B request beeps instead of reaching the error report
  Today today;
};

const std::vector<MenuEntry>& menu_entries();
// The entry of a menu item's key; nullptr for none.
const MenuEntry* menu_entry(std::string_view key);

struct CatalogueNode {
  int depth = 0;  // 0 for the top level
  std::string caption;
  CatalogueAddress address;  // both empty for categories and the action nodes
  Today today;
};

// The fixed nodes in tree order (the user's own cams and radar images go
// in before the two Add/Remove nodes).
const std::vector<CatalogueNode>& catalogue_tree();

// The tree node with this caption and address text (the user's entries
// are none of them): nullptr when there is none.
const CatalogueNode* find_catalogue_node(const Services& services, std::string_view caption, std::string_view address);

// The link tags: the Referer of the request that follows a browser launch.
inline constexpr std::string_view kLinkTag = "Cirrodex_by_Velmoraworks_link";
inline constexpr std::string_view kSkiTag = "Cirrodex_by_Velmoraworks-ski_reports_link";
inline constexpr std::string_view kPlainTag = "Cirrodex_by_Velmoraworks";

// The markers among the tree's addresses.
inline constexpr std::string_view kEastEnhancedMarker = "- details about GOES-East Infrared Enhanced";
inline constexpr std::string_view kWestEnhancedMarker = "- details about GOES-West Infrared Enhanced";
inline constexpr std::string_view kUsEnhancedMarker = "- details about US Infrared Enhanced Sat";
inline constexpr std::string_view k300mbMarker = "about the 300mb Wind Speeds";
inline constexpr std::string_view kEarthMarker = "Earth from the Moon (now)";

// The two explanatory texts.
extern const std::string_view kEnhancedInfraredText;
extern const std::string_view k300mbText;

// "Error - url value is empty.  Please e-mail me with the selection you made so I can fix it."
extern const std::string_view kEmptyAddressText;

// The message shown for an entry that has gone: its title, then the note.
std::string gone_message(std::string_view title, std::string_view note, bool page);

}  // namespace cirrodex
