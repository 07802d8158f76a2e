#pragma once
// The image selector's logic (TfrmImageSelect): the tree with the user's
// own cams and radar images, a click on the action nodes, Okay through the
// tree dispatch, the exact-caption Find and Next, and the wallpaper pick
// modes "w" and "w2" that keep the choice instead of showing it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/catalogue_opener.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace cirrodex {

struct SelectorNode {
  int depth = 0;
  std::string caption;
  std::string address;
};

// The fixed nodes with their address texts, the user's cams in slot order
// before "Add/Remove Your Own Weather Cams" and their radar images before
// "Add/Remove Your Own Radar Images".
std::vector<SelectorNode> CreateTree(Settings& settings, const Services& services);

inline constexpr std::string_view kTotalLabel = "Total images available above: ";

struct ImageSelectorPorts {
  Settings& settings;
  Host& host;
  const Services& services;
  CatalogueOpener& opener;
};

struct ImageSelectorHooks {
  std::function<void(std::string_view name)> play_sound;  // plays only when playsounds is "y"
  std::function<void()> show_user_cams;
  std::function<void()> show_user_radars;
  // The radar area dialog: picture mode for an empty pick mode, else
  // wallpaper mode for that image, handing its caption to chosen.
  std::function<void(const std::string& pick_mode, std::function<void(std::string caption)> chosen)> show_radar_area;
};

class ImageSelector {
 public:
  // last_found: the last match's tree position, kept by the caller for
  // the whole run (the window and this logic live only while it is open).
  ImageSelector(ImageSelectorPorts ports, ImageSelectorHooks hooks, std::size_t& last_found);

  // The tree built again from the fixed nodes and the settings.
  void rebuild();
  const std::vector<SelectorNode>& nodes() const { return nodes_; }
  const std::string& total_label() const { return label_; }

  // "" (view), "w" or "w2"; chosen receives the caption of a pick.
  void set_pick_mode(std::string mode, std::function<void(std::string caption)> chosen);
  const std::string& pick_mode() const { return pick_mode_; }

  // A single click on a node.
  void click(std::size_t index);
  // Okay on the selected node (none: nothing selected), after the window
  // was hidden and before it closes.
  void okay(std::optional<std::size_t> selected);
  // Find and Next: the node to select, or none after the message.
  std::optional<std::size_t> find(const std::string& text);
  std::optional<std::size_t> next(const std::string& text);
  // The window closes: the pick mode ends.
  void closing();
  Host& host() { return host_; }

 private:
  std::optional<std::size_t> search_from(std::size_t first, const std::string& text);
  void keep_wallpaper(const SelectorNode& node);
  void show_radar_area();

  Settings& settings_;
  Host& host_;
  const Services& services_;
  CatalogueOpener& opener_;
  ImageSelectorHooks hooks_;
  std::size_t& last_found_;
  std::vector<SelectorNode> nodes_;
  std::string label_;
  std::string pick_mode_;
  std::function<void(std::string)> chosen_;
};

}  // namespace cirrodex
