#include "images/image_selector.h"

#include <utility>

#include "images/catalogue.h"
#include "images/user_images.h"
#include "platform/text.h"

namespace cirrodex {

std::vector<SelectorNode> CreateTree(Settings& settings, const Services& services) {
  std::vector<SelectorNode> nodes;
  nodes.reserve(catalogue_tree().size() + 2 * static_cast<std::size_t>(kUserSlots));
  for (const CatalogueNode& fixed : catalogue_tree()) {
    if (fixed.caption == "Add/Remove Your Own Weather Cams") {
      for (int slot = 1; slot <= kUserSlots; ++slot)
        if (std::string cam = settings.get(user_cam_key(slot)); user_slot_used(cam))
          nodes.push_back({fixed.depth, cam, cam});
    } else if (fixed.caption == "Add/Remove Your Own Radar Images") {
      for (int slot = 1; slot <= kUserSlots; ++slot)
        if (std::string radar = settings.get(user_radar_key(slot)); user_slot_used(radar))
          nodes.push_back({fixed.depth, settings.get(user_radar_name_key(slot)), radar});
    }
    nodes.push_back({fixed.depth, fixed.caption, address_text(services, fixed.address)});
  }
  return nodes;
}

ImageSelector::ImageSelector(ImageSelectorPorts ports, ImageSelectorHooks hooks, std::size_t& last_found)
    : settings_(ports.settings),
      host_(ports.host),
      services_(ports.services),
      opener_(ports.opener),
      hooks_(std::move(hooks)),
      last_found_(last_found) {
  rebuild();
}

void ImageSelector::rebuild() {
  nodes_ = CreateTree(settings_, services_);
  label_ = std::string(kTotalLabel) + std::to_string(nodes_.size());
}

void ImageSelector::set_pick_mode(std::string mode, std::function<void(std::string caption)> chosen) {
  pick_mode_ = std::move(mode);
  chosen_ = std::move(chosen);
}

void ImageSelector::click(std::size_t index) {
  if (index >= nodes_.size()) return;
  const std::string& caption = nodes_[index].caption;
  if (caption == "Add/Remove Your Own Radar Images") {
    if (hooks_.show_user_radars) hooks_.show_user_radars();
  } else if (caption == "Add/Remove Your Own Weather Cams") {
    if (hooks_.show_user_cams) hooks_.show_user_cams();
  } else if (caption == "Regional/State Radar") {
    show_radar_area();
  }
}

void ImageSelector::okay(std::optional<std::size_t> selected) {
  // Nothing selected counts as a node without an address.
  const SelectorNode none;
  const SelectorNode& node = selected && *selected < nodes_.size() ? nodes_[*selected] : none;
  const bool pick = !pick_mode_.empty();
  if (pick) keep_wallpaper(node);
  if (!opener_.open_tree_entry(node.caption, node.address, pick)) show_radar_area();
  if (hooks_.play_sound) hooks_.play_sound("sOkay");
}

void ImageSelector::keep_wallpaper(const SelectorNode& node) {
  // A node without a picture keeps the earlier choice: a category or an
  // action node has no address, the radar area dialog writes its own, and
  // a picture that is no longer published would make an empty wallpaper.
  if (node.address.empty() || node.caption == "Regional/State Radar") return;
  std::string address = node.address;
  if (const CatalogueNode* fixed = find_catalogue_node(services_, node.caption, node.address)) {
    if (fixed->today.kind == Today::Kind::Gone) return;
    if (fixed->today.kind == Today::Kind::Moved) address = address_text(services_, fixed->today.moved);
  }
  const bool second = pick_mode_ == "w2";
  settings_.set(second ? "AutoWallpaper2" : "AutoWallpaper", address);
  settings_.set(second ? "AutoWallpaperCap2" : "AutoWallpaperCap", node.caption);
  if (chosen_) chosen_(node.caption);
}

void ImageSelector::show_radar_area() {
  if (hooks_.show_radar_area) hooks_.show_radar_area(pick_mode_, chosen_);
}

std::optional<std::size_t> ImageSelector::search_from(std::size_t first, const std::string& text) {
  // Whole captions only, letter case ignored; the first node ("None") is
  // never a match.
  for (std::size_t i = first < 1 ? 1 : first; i < nodes_.size(); ++i) {
    if (text::iequals(nodes_[i].caption, text)) {
      last_found_ = i;
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> ImageSelector::find(const std::string& text) {
  label_ += " " + std::to_string(nodes_.size());
  std::optional<std::size_t> found = search_from(1, text);
  if (!found)
    host_.message_box("Sorry, \"" + text + "\" was not found. Please try to find it in the treeview.",
                      MessageKind::Plain, MessageButtons::Ok);
  return found;
}

std::optional<std::size_t> ImageSelector::next(const std::string& text) {
  std::optional<std::size_t> found = search_from(last_found_ == 0 ? 1 : last_found_ + 1, text);
  if (!found)
    host_.message_box("Sorry, next \"" + text + "\" was not found. Please try to find it in the treeview.",
                      MessageKind::Plain, MessageButtons::Ok);
  return found;
}

void ImageSelector::closing() {
  pick_mode_.clear();
  chosen_ = nullptr;
  if (hooks_.play_sound) hooks_.play_sound("sOkay");
}

}  // namespace cirrodex
