#include "app/image_selection.h"

#include "platform/qt/single_instance.h"

namespace cirrodex {

ImageSelection::ImageSelection(ImageSelectionPorts ports) : ports_(std::move(ports)) {}

ImageSelection::~ImageSelection() { delete selector_.data(); }

bool ImageSelection::create_window(std::string_view name) {
  const UserImageHooks hooks{ports_.play_sound, [this] { rebuild_tree(); }, {}};
  if (name == "TSelectState_dlg") {
    area_ =
        std::make_unique<TSelectState_dlg>(RadarAreaPorts{ports_.settings, ports_.host, ports_.services, ports_.window},
                                           RadarAreaHooks{ports_.play_sound, {}});
    return true;
  }
  if (name == "TDlgAddUserCam") {
    cams_ = std::make_unique<TDlgAddUserCam>(ports_.settings, ports_.host, hooks);
    return true;
  }
  if (name == "TfrmUserRadar") {
    radars_ = std::make_unique<TfrmUserRadar>(ports_.settings, ports_.host, hooks);
    return true;
  }
  return false;
}

TfrmImageSelect& ImageSelection::selector_made() {
  if (!selector_) {
    ImageSelectorHooks hooks;
    hooks.play_sound = ports_.play_sound;
    hooks.show_user_cams = [this] {
      if (cams_) raise_window(cams_.get());
    };
    hooks.show_user_radars = [this] {
      if (radars_) raise_window(radars_.get());
    };
    hooks.show_radar_area = [this](const std::string& mode, std::function<void(std::string)> chosen) {
      if (!area_) return;
      if (mode.empty())
        area_->logic().open_for_picture();
      else
        area_->logic().open_for_wallpaper(mode, std::move(chosen));
      raise_window(area_.get());
    };
    selector_ = new TfrmImageSelect({ports_.settings, ports_.host, ports_.services, ports_.opener}, std::move(hooks),
                                    lastFound_);
  }
  return *selector_;
}

void ImageSelection::open_view() {
  TfrmImageSelect& selector = selector_made();
  ports_.window.hidden_fetch = false;
  raise_window(&selector);
}

void ImageSelection::open_pick(std::string mode, std::function<void(std::string caption)> chosen) {
  TfrmImageSelect& selector = selector_made();
  selector.open_pick(std::move(mode), std::move(chosen));
  raise_window(&selector);
}

void ImageSelection::open_radar_area() {
  if (!area_) return;
  area_->logic().open_for_picture();
  raise_window(area_.get());
}

void ImageSelection::rebuild_tree() {
  if (selector_) selector_->CreateTree();
}

}  // namespace cirrodex
