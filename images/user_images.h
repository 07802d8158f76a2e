#pragma once
// The user's own web cams and satellite/radar images: ten cam slots
// (usercam1 ... usercam10, the address is also the caption) and ten radar
// slots (userrad1 ... userrad10 with their names userrad1n ...). A slot is
// free when its address reads missing or empty; new entries go into the
// lowest free slot, deleting writes the empty text. The two classes are
// the logic of the add/delete windows TDlgAddUserCam and TfrmUserRadar.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/settings.h"

namespace cirrodex {

inline constexpr int kUserSlots = 10;

// "usercam3", "userrad3", "userrad3n".
// A slot holds an image when its value is neither empty nor missing.
bool user_slot_used(const std::string& value);
std::string user_cam_key(int slot);
std::string user_radar_key(int slot);
std::string user_radar_name_key(int slot);

// What is wrong with an address typed for a user image.
enum class UserAddressCheck {
  Ok,
  TooShort,     // 11 characters or fewer
  NoExtension,  // none of the eight extensions from the second character on
};
UserAddressCheck check_user_image_address(std::string_view address);

// Used slot values, in slot order: the cams' addresses, the radars' names.
std::vector<std::string> user_cam_list(Settings& settings);
std::vector<std::string> user_radar_names(Settings& settings);

// The lowest free cam or radar slot, 1 to 10; 0 when all ten are used.
int lowest_free_cam_slot(Settings& settings);
int lowest_free_radar_slot(Settings& settings);

// What the two windows need around their logic.
struct UserImageHooks {
  std::function<void(std::string_view name)> play_sound;  // plays only when playsounds is "y"
  // Builds the image selector's tree again when the selector is open.
  std::function<void()> rebuild_tree;
  std::function<void()> hide_window;
};

inline constexpr std::string_view kCamShortMessage = "Sorry, invalid web cam URL found.";
inline constexpr std::string_view kCamLongMessage =
    "Sorry, invalid URL for a web cam image. It must end with .gif, .bmp, .jpeg or .jpg";
inline constexpr std::string_view kRadarShortMessage = "Sorry, invalid radar image URL found.";
inline constexpr std::string_view kRadarLongMessage =
    "Sorry, invalid URL for a Radar image. It must end with .gif, .bmp, .jpeg or .jpg";
inline constexpr std::string_view kRadarNameMessage =
    "Sorry, invalid name for Radar image. It must be at least 2 characters long.";
extern const std::string_view kOnlyTenCams;
extern const std::string_view kOnlyTenRadars;
inline constexpr std::string_view kCamAdded = "You may now select your web cam from the Treeview.";
inline constexpr std::string_view kRadarAdded = "You may now select your radar image from the Treeview.";

// TDlgAddUserCam's logic.
class UserCams {
 public:
  UserCams(Settings& settings, Host& host, UserImageHooks hooks);

  // The drop-down list's entries.
  std::vector<std::string> populate_cboUserCams() { return user_cam_list(settings_); }
  // "&Add Cam": true when the cam was stored (the window was hidden).
  bool add(const std::string& address);
  // "&Delete Cam" with the list's current text.
  void remove(const std::string& chosen);
  void cancel();

 private:
  Settings& settings_;
  Host& host_;
  UserImageHooks hooks_;
};

// TfrmUserRadar's logic.
class UserRadars {
 public:
  UserRadars(Settings& settings, Host& host, UserImageHooks hooks);

  std::vector<std::string> populate_cboUserRadars() { return user_radar_names(settings_); }
  // "&Add Location": true when the image was stored (the window was hidden).
  bool add(const std::string& name, const std::string& address);
  // "Delete Url" with the list's current text (a name).
  void remove(const std::string& chosen);
  void cancel();

 private:
  // A failure while building the tree only beeps: the entry is stored.
  void rebuild_tree();

  Settings& settings_;
  Host& host_;
  UserImageHooks hooks_;
};

}  // namespace cirrodex
