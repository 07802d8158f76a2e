#pragma once
// What Okay in the image selector does with a tree node, from its caption
// and address alone, by the rules in their order: the radar area dialog,
// the empty-address message, the browser (".HTM", ".CGI" or two captions),
// the two explanatory texts, the Earth view, else an image whose window
// title is the caption and whose local file is the address's last segment.
// The order matters: an address with both ".HTM" and a marker opens the
// browser. The user's own cams and radar images follow the same rules.

#include <string>
#include <string_view>

namespace cirrodex {

enum class TreeAction {
  RadarAreaDialog,
  EmptyAddress,
  Browser,
  EnhancedInfraredText,
  Text300mb,
  EarthView,
  Image,
};

struct TreeDecision {
  TreeAction action = TreeAction::EmptyAddress;
  std::string title;       // Image: the window title
  std::string local_file;  // Image: the bare file name
};

TreeDecision decide_tree_entry(std::string_view caption, std::string_view address);

}  // namespace cirrodex
