#pragma once
// The image selector with the windows it leads to: the selector itself
// (made when opened, destroyed on closing), the user's cam and radar
// windows and the radar area dialog (made at start-up, then only hidden).
// The program owns one of these and hands it the menu command and the
// Preferences dialog's two "Choose" buttons.

#include <QPointer>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/image_select_window.h"
#include "app/radar_area_window.h"
#include "app/user_image_windows.h"
#include "images/catalogue_opener.h"
#include "images/image_window.h"

namespace cirrodex {

struct ImageSelectionPorts {
  Settings& settings;
  Host& host;
  const Services& services;
  CatalogueOpener& opener;
  ImageWindowLogic& window;
  std::function<void(std::string_view name)> play_sound;  // plays only when playsounds is "y"
};

class ImageSelection {
 public:
  explicit ImageSelection(ImageSelectionPorts ports);
  ~ImageSelection();
  ImageSelection(const ImageSelection&) = delete;
  ImageSelection& operator=(const ImageSelection&) = delete;

  // Makes the start-up window of that name; false for another name.
  bool create_window(std::string_view name);

  // "Treeview  (complete list)": the selector to view a picture.
  void open_view();
  // A "Choose" button of the Preferences dialog: mode "w" or "w2"; chosen
  // receives the caption to show in that image's box.
  void open_pick(std::string mode, std::function<void(std::string caption)> chosen);
  // The radar area dialog in picture mode.
  void open_radar_area();

  // Null while closed.
  TfrmImageSelect* selector() const { return selector_.data(); }
  TDlgAddUserCam* cam_window() const { return cams_.get(); }
  TfrmUserRadar* radar_window() const { return radars_.get(); }
  TSelectState_dlg* radar_area_dialog() const { return area_.get(); }

 private:
  TfrmImageSelect& selector_made();
  void rebuild_tree();

  ImageSelectionPorts ports_;
  // The search's last match, kept for the whole run.
  std::size_t lastFound_ = 0;
  QPointer<TfrmImageSelect> selector_;
  std::unique_ptr<TDlgAddUserCam> cams_;
  std::unique_ptr<TfrmUserRadar> radars_;
  std::unique_ptr<TSelectState_dlg> area_;
};

}  // namespace cirrodex
