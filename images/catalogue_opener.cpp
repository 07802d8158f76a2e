#include "images/catalogue_opener.h"

#include <exception>

#include "images/earth_view.h"
#include "images/local_name.h"
#include "images/tree_dispatch.h"
#include "platform/text.h"

namespace cirrodex {

CatalogueOpener::CatalogueOpener(CatalogueOpenerPorts ports)
    : services_(ports.services), host_(ports.host), shell_(ports.shell), window_(ports.window) {}

void CatalogueOpener::open_menu_entry(std::string_view key) {
  const MenuEntry* entry = menu_entry(key);
  if (entry == nullptr) return;
  switch (entry->kind) {
    case MenuEntryKind::Image:
      open_image_entry(*entry);
      break;
    case MenuEntryKind::Link:
      open_link(address_text(services_, entry->address), entry->tag, entry->path, entry->beep_on_failure);
      break;
  }
}

void CatalogueOpener::open_image_entry(const MenuEntry& entry) {
  if (entry.today.kind == Today::Kind::Gone) {
    host_.message_box(gone_message(entry.title, entry.today.note, false), MessageKind::Information, MessageButtons::Ok);
    return;
  }
  const bool moved = entry.today.kind == Today::Kind::Moved;
  const CatalogueAddress& at = moved ? entry.today.moved : entry.address;
  // A product that moved may have changed its picture type too: its name
  // comes from where it is now.
  const std::string local =
      !moved && !entry.local_file.empty() ? safe_local_name(entry.local_file) : local_name_for(at.path);
  window_.request = {address_text(services_, at), entry.title, local};
  if (entry.white_sheet) window_.use_white_sheet();
  window_.do_image();
  if (!entry.after_note.empty()) host_.message_box(entry.after_note, MessageKind::Information, MessageButtons::Ok);
}

void CatalogueOpener::open_link(const std::string& url, std::string_view tag, LinkPath path, bool beep_on_failure) {
  // The browser shows the page; the request that follows only tells the
  // page who sent the visitor.
  shell_.open_address(url);
  if (path == LinkPath::A) {
    window_.tagged_request(url, tag);
    return;
  }
  if (!main_get) return;
  if (!beep_on_failure) {
    main_get(url, tag);
    return;
  }
  try {
    main_get(url, tag);
  } catch (const std::exception&) {
    host_.beep();
  }
}

bool CatalogueOpener::open_tree_entry(std::string_view caption, std::string_view address, bool wallpaper_pick) {
  window_.request.address = std::string(address);
  const TreeDecision d = decide_tree_entry(caption, address);
  const CatalogueNode* node = find_catalogue_node(services_, caption, address);
  const Today today = node != nullptr ? node->today : Today{};
  const auto show_gone = [&](bool page) {
    host_.message_box(gone_message(caption, today.note, page), MessageKind::Information, MessageButtons::Ok);
  };
  switch (d.action) {
    case TreeAction::RadarAreaDialog:
      return false;
    case TreeAction::EmptyAddress:
      host_.beep();
      host_.message_box(std::string(kEmptyAddressText), MessageKind::Plain, MessageButtons::Ok);
      break;
    case TreeAction::Browser:
      if (today.kind == Today::Kind::Gone)
        show_gone(true);
      else
        shell_.open_address(today.kind == Today::Kind::Moved ? address_text(services_, today.moved)
                                                             : std::string(address));
      window_.request.address.clear();
      break;
    case TreeAction::EnhancedInfraredText:
      host_.message_box(std::string(kEnhancedInfraredText), MessageKind::Plain, MessageButtons::Ok);
      break;
    case TreeAction::Text300mb:
      host_.message_box(std::string(k300mbText), MessageKind::Plain, MessageButtons::Ok);
      break;
    case TreeAction::EarthView:
      earth_view();
      break;
    case TreeAction::Image: {
      if (today.kind == Today::Kind::Gone) {
        show_gone(false);
        break;
      }
      window_.request.title = d.title;
      window_.request.local_file = d.local_file;
      if (today.kind == Today::Kind::Moved) {
        window_.request.address = address_text(services_, today.moved);
        window_.request.local_file = local_name_for(window_.request.address);
      }
      if (!wallpaper_pick) window_.do_image();
      break;
    }
  }
  return true;
}

void CatalogueOpener::earth_view() {
  // A failure of the page's fetch is not caught here.
  const std::string page = main_get ? main_get(services_.url("fourmilab", kEarthViewPath), kPlainTag) : std::string();
  const EarthViewPage read = read_earth_view_page(page);
  if (!read.picture_path) {
    host_.beep();
    host_.show_status("Error retrieving html data.  Please try again later.");
  } else {
    window_.request = {services_.url("fourmilab", *read.picture_path),
                       "Cirrodex - " + read.heading + std::string(kEarthViewCredit), "temp.jpg"};
    window_.do_image();
  }
  host_.show_status("Thank you for using Cirrodex...");
  window_.clear_received_flag();
}

}  // namespace cirrodex
