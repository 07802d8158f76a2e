#include "images/user_images.h"

#include <array>
#include <exception>

namespace cirrodex {

namespace {

int lowest_free(Settings& settings, std::string (*key)(int)) {
  for (int slot = 1; slot <= kUserSlots; ++slot)
    if (!user_slot_used(settings.get(key(slot)))) return slot;
  return 0;
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

const std::string_view kOnlyTenCams =
    "Sorry, only ten user Cams are allowed.  Please select one of your existing \n\r"
    "cams to delete and press the Delete button.";
const std::string_view kOnlyTenRadars =
    "Sorry, only ten User Radars are allowed.  Please select one of your existing \n\r"
    "radars to delete and press the Delete button.";

bool user_slot_used(const std::string& value) { return !value.empty() && value != kMissing; }

std::string user_cam_key(int slot) { return "usercam" + std::to_string(slot); }
std::string user_radar_key(int slot) { return "userrad" + std::to_string(slot); }
std::string user_radar_name_key(int slot) { return user_radar_key(slot) + "n"; }

UserAddressCheck check_user_image_address(std::string_view address) {
  if (address.size() <= 11) return UserAddressCheck::TooShort;
  // Case-sensitive, anywhere after the first character: "cam.jpg?t=1"
  // passes, ".Jpg" does not.
  static constexpr std::array<std::string_view, 8> kExtensions = {".jpg", ".JPG", ".jpeg", ".JPEG",
                                                                  ".gif", ".GIF", ".bmp",  ".BMP"};
  const std::string_view after_first = address.substr(1);
  for (const std::string_view ext : kExtensions)
    if (after_first.find(ext) != std::string_view::npos) return UserAddressCheck::Ok;
  return UserAddressCheck::NoExtension;
}

std::vector<std::string> user_cam_list(Settings& settings) {
  std::vector<std::string> list;
  for (int slot = 1; slot <= kUserSlots; ++slot)
    if (std::string value = settings.get(user_cam_key(slot)); user_slot_used(value)) list.push_back(std::move(value));
  return list;
}

std::vector<std::string> user_radar_names(Settings& settings) {
  std::vector<std::string> list;
  for (int slot = 1; slot <= kUserSlots; ++slot)
    if (std::string value = settings.get(user_radar_name_key(slot)); user_slot_used(value))
      list.push_back(std::move(value));
  return list;
}

int lowest_free_cam_slot(Settings& settings) { return lowest_free(settings, user_cam_key); }
int lowest_free_radar_slot(Settings& settings) { return lowest_free(settings, user_radar_key); }

UserCams::UserCams(Settings& settings, Host& host, UserImageHooks hooks)
    : settings_(settings), host_(host), hooks_(std::move(hooks)) {}

bool UserCams::add(const std::string& address) {
  switch (check_user_image_address(address)) {
    case UserAddressCheck::TooShort:
      host_.message_box(std::string(kCamShortMessage), MessageKind::Plain, MessageButtons::Ok);
      call(hooks_.rebuild_tree);
      return false;
    case UserAddressCheck::NoExtension:
      host_.beep();
      host_.message_box(std::string(kCamLongMessage), MessageKind::Plain, MessageButtons::Ok);
      call(hooks_.rebuild_tree);
      return false;
    case UserAddressCheck::Ok:
      break;
  }
  const int slot = lowest_free_cam_slot(settings_);
  if (slot == 0) {
    host_.beep();
    host_.message_box(std::string(kOnlyTenCams), MessageKind::Plain, MessageButtons::Ok);
    call(hooks_.rebuild_tree);
    return false;
  }
  settings_.set(user_cam_key(slot), address);
  call(hooks_.hide_window);
  host_.message_box(std::string(kCamAdded), MessageKind::Plain, MessageButtons::Ok);
  if (hooks_.play_sound) hooks_.play_sound("sOkay");
  call(hooks_.rebuild_tree);
  return true;
}

void UserCams::remove(const std::string& chosen) {
  for (int slot = 1; slot <= kUserSlots; ++slot) {
    if (settings_.get(user_cam_key(slot)) == chosen) {
      settings_.set(user_cam_key(slot), "");
      break;
    }
  }
  call(hooks_.rebuild_tree);
  host_.beep();
}

void UserCams::cancel() {
  if (hooks_.play_sound) hooks_.play_sound("sCancel");
  call(hooks_.hide_window);
}

UserRadars::UserRadars(Settings& settings, Host& host, UserImageHooks hooks)
    : settings_(settings), host_(host), hooks_(std::move(hooks)) {}

bool UserRadars::add(const std::string& name, const std::string& address) {
  switch (check_user_image_address(address)) {
    case UserAddressCheck::TooShort:
      host_.message_box(std::string(kRadarShortMessage), MessageKind::Plain, MessageButtons::Ok);
      return false;
    case UserAddressCheck::NoExtension:
      host_.beep();
      host_.message_box(std::string(kRadarLongMessage), MessageKind::Plain, MessageButtons::Ok);
      return false;
    case UserAddressCheck::Ok:
      break;
  }
  if (name.size() < 2) {
    host_.message_box(std::string(kRadarNameMessage), MessageKind::Plain, MessageButtons::Ok);
    return false;
  }
  const int slot = lowest_free_radar_slot(settings_);
  if (slot == 0) {
    host_.beep();
    host_.message_box(std::string(kOnlyTenRadars), MessageKind::Plain, MessageButtons::Ok);
    return false;
  }
  settings_.set(user_radar_key(slot), address);
  settings_.set(user_radar_name_key(slot), name);
  call(hooks_.hide_window);
  host_.message_box(std::string(kRadarAdded), MessageKind::Plain, MessageButtons::Ok);
  rebuild_tree();
  if (hooks_.play_sound) hooks_.play_sound("sOkay");
  return true;
}

void UserRadars::remove(const std::string& chosen) {
  for (int slot = 1; slot <= kUserSlots; ++slot) {
    if (settings_.get(user_radar_name_key(slot)) == chosen) {
      settings_.set(user_radar_key(slot), "");
      settings_.set(user_radar_name_key(slot), "");
      break;
    }
  }
  rebuild_tree();
  host_.beep();
}

void UserRadars::cancel() {
  if (hooks_.play_sound) hooks_.play_sound("sCancel");
  call(hooks_.hide_window);
}

void UserRadars::rebuild_tree() {
  if (!hooks_.rebuild_tree) return;
  try {
    hooks_.rebuild_tree();
  } catch (const std::exception&) {
    host_.beep();
  }
}

}  // namespace cirrodex
