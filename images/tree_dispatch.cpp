#include "images/tree_dispatch.h"

#include "images/local_name.h"
#include "platform/text.h"

namespace cirrodex {

TreeDecision decide_tree_entry(std::string_view caption, std::string_view address) {
  TreeDecision d;
  const auto has = [&](std::string_view marker) { return text::find(address, marker) > 0; };
  const std::string upper = text::upper(address);
  if (caption == "Regional/State Radar") {
    d.action = TreeAction::RadarAreaDialog;
  } else if (address.empty()) {
    d.action = TreeAction::EmptyAddress;
  } else if (text::find(upper, ".HTM") > 0 || text::find(upper, ".SHTM") > 0 || caption == "Aerial Photographs..." ||
             caption == "General Star Charts" || text::find(upper, ".CGI") > 0) {
    // ".shtml" pages are pages too, although ".HTM" is not in them.
    d.action = TreeAction::Browser;
  } else if (has("details about GOES-East Infrared Enhanced") || has("details about GOES-West Infrared Enhanced") ||
             has("details about US Infrared Enhanced Sat")) {
    d.action = TreeAction::EnhancedInfraredText;
  } else if (has("about the 300mb")) {
    d.action = TreeAction::Text300mb;
  } else if (has("Earth from the Moon")) {
    d.action = TreeAction::EarthView;
  } else {
    d.action = TreeAction::Image;
    d.title = std::string(caption);
    d.local_file = local_name_for(address);
  }
  return d;
}

}  // namespace cirrodex
