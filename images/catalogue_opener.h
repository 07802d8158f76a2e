#pragma once
// Opening what the catalogue holds: a menu entry (an image fetched into
// the image window with its title, white sheet and after-note, or a web
// page in the browser followed by the tagged request on transfer path A
// or B), the two HTML forecast page commands, a tree node by the dispatch
// rules, and the Earth view. An entry whose picture or page has gone
// shows why instead; one that has moved opens its current address.

#include <functional>
#include <string>
#include <string_view>

#include "images/catalogue.h"
#include "images/image_window.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/shell.h"

namespace cirrodex {

struct CatalogueOpenerPorts {
  const Services& services;
  Host& host;
  Shell& shell;
  ImageWindowLogic& window;
};

class CatalogueOpener {
 public:
  explicit CatalogueOpener(CatalogueOpenerPorts ports);

  // Transfer path B: a GET on the main window's conditions component with
  // this Referer, giving the page; a failure is thrown.
  std::function<std::string(const std::string& url, std::string_view referer)> main_get;

  // The entry of a menu item's key. A failure of a path B request is
  // thrown to the caller (the program's error report), except where the
  // entry beeps instead.
  void open_menu_entry(std::string_view key);
  // Okay in the image selector. false for "Regional/State Radar": the
  // radar area dialog is the caller's.
  bool open_tree_entry(std::string_view caption, std::string_view address, bool wallpaper_pick);
  void earth_view();
  // A menu image entry: its picture (or why there is none), then its after-note.
  void open_image_entry(const MenuEntry& entry);

 private:
  void open_link(const std::string& url, std::string_view tag, LinkPath path, bool beep_on_failure);

  const Services& services_;
  Host& host_;
  Shell& shell_;
  ImageWindowLogic& window_;
};

}  // namespace cirrodex
